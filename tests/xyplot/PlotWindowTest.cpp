// The plot window as a user drives it: in-place editing, drops, nudges, the clipboard, exports
// and printing, offscreen.
#include "XyPlotFixture.h"

#include "support/TestEnvironment.h"
#include "platform/TestAlertResponder.h"
#include "language/StringHelpers.h"
#include "platform/UndoManager.h"
#include "platform/Document.h"
#include "platform/window/DocumentWindow.h"
#include "xyplot/PlotArray.h"
#include "xyplot/PlotArrow.h"
#include "xyplot/PlotAxisLabels.h"
#include "xyplot/PlotDataExport.h"
#include "xyplot/PlotFontObject.h"
#include "xyplot/PlotLabels.h"
#include "xyplot/PlotNotifications.h"
#include "xyplot/PlotText.h"
#include "platform/window/ToolbarCustomizeDialog.h"
#include "xyplot/window/EditPlotDataText.h"
#include "xyplot/window/AddDataSetPanel.h"
#include "xyplot/window/InspectorController.h"
#include "xyplot/window/PlotDocument.h"
#include "xyplot/window/PlotPopupEditView.h"
#include "xyplot/window/PlotShapes.h"
#include "xyplot/window/PlotView.h"
#include "xyplot/window/PlotWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QListWidget>
#include <QMenu>
#include <QToolBar>
#include <QFile>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

namespace {

// Drives a plot document and its window offscreen with made-up clicks, keys, drops and commands,
// then reads the result from the plot, the undo manager and the recorded alerts. SetUp() shows a
// fresh document and keeps plain pointers to its view, plot and undo manager, which are valid
// until TearDown() closes the window and deletes the document. Work queued by a change runs in
// settle(), so tests call it before they look at anything updated later. Undo history is emptied
// after the preparation, which lets a test read canUndo() and the action name as the effect of its
// own steps. Answers and save paths are queued before the call that asks for them.
class PlotWindowTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The defaults are registered once, before the first document is made, because windows and
        // plots read them as they are built.
        QVariantMap registration;
        PlotDefaults::setDefaults(registration);
        UserDefaults::standard().registerDefaults(registration);
    }

    void SetUp() override
    {
        // The alert record is shared by all tests; left over messages would spoil the counts that
        // tests check.
        alerts().clear();
        // A sheet would otherwise wait for a user who is not there.
        alerts().setAnswerSheetsAtOnce(true);
        doc = new PlotDocument;
        PlotDocument::showWindowFor(doc);
        window = doc->window();
        window->resize(700, 560);
        // Clicks and painting need a window that is on screen. A failure here ends SetUp(), and
        // the test body is not run.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        settle();
        view = doc->plotView();
        plot = doc->plotObjects();
        undo = doc->undoManager();
        // Showing the window may leave undo actions. Emptied here, canUndo() tells whether the
        // test itself changed anything.
        undo->removeAllActions();
    }

    void TearDown() override
    {
        // Some tests close the window themselves. The guarded pointer is then null and there is
        // nothing left to close.
        if (window)
            window->closeWithoutAsking();
        // Lets the close finish while the document still exists, since queued calls may use it.
        // Deleting first would leave them without it.
        settle();
        delete doc;
        alerts().setAnswerSheetsAtOnce(false);
    }

    static TestAlertResponder &alerts() { return TestEnvironment::alerts(); }

    /// Lets queued calls, the undo group of the last pass and the window's set-up run.
    static void settle()
    {
        // Several passes, because a queued call may queue another one that a single pass would
        // leave waiting.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // The kind must be that of an axis title, as the cast is not checked and a missing element
    // would be dereferenced.
    PlotLabels &title(int kind) { return *static_cast<PlotLabels *>(plot->findPlotElement(kind)); }
    /// The widget point of a view point.
    QPoint at(const QPointF &viewPoint) const { return view->widgetPoint(viewPoint).toPoint(); }
    // Paints at once instead of queuing an update, so the cached picture and the refresh state can
    // be checked on the next line.
    void render() { view->repaint(); }
    /// A double click as the window system delivers it: press, release, double click, release.
    void doubleClick(const QPointF &viewPoint)
    {
        QTest::mouseClick(view, Qt::LeftButton, {}, at(viewPoint));
        QTest::mouseDClick(view, Qt::LeftButton, {}, at(viewPoint));
        QTest::mouseRelease(view, Qt::LeftButton, {}, at(viewPoint));
    }

    std::shared_ptr<PlotText> addLabel(const QString &text, const QPointF &viewPoint)
    {
        // The place is given in view points and converted to data values, which is what the plot
        // stores. Settling first closes the undo group of the addition, so that clearing the
        // history really removes it.
        std::shared_ptr<PlotText> label = plot->addPlotTextObj_at(text, plot->pixToPt(viewPoint));
        settle();
        undo->removeAllActions();
        return label;
    }

    std::shared_ptr<PlotArrow> addShape(const QPointF &start, const QPointF &head)
    {
        std::shared_ptr<PlotArrow> shape = PlotArrow::scriptAddArrow(*plot, {});
        // Here the ends are view points as they stand, unlike startPt() of a label's data place.
        // The shape is first added with default ends and then moved.
        shape->setEndPoints({start, head});
        settle();
        undo->removeAllActions();
        return shape;
    }

    QString pdfText(const QString &path)
    {
        QProcess pdftotext;
        // Needs the pdftotext program on the machine. "-raw" keeps the text in the order it was
        // drawn, and the final "-" sends it to standard output rather than to a file.
        pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), path, QStringLiteral("-")});
        EXPECT_TRUE(pdftotext.waitForFinished(30000));
        return QString::fromUtf8(pdftotext.readAllStandardOutput());
    }

    PlotDocument *doc = nullptr;
    // Becomes null by itself when the window is destroyed, which TearDown() relies on.
    QPointer<PlotWindow> window;
    PlotView *view = nullptr;
    PlotHeader *plot = nullptr;
    UndoManager *undo = nullptr;
};

} // namespace

TEST_F(PlotWindowTest, DoubleClickTitleTypeReturnIsOneUndoableTextChange)
{
    PlotLabels &x = title(PlotObject::XAxisTitleKind);
    // Set up before the double click, since the tab request is sent while the editor opens.
    QSignalSpy tabs(view, &PlotView::inspectorTabRequested);
    doubleClick(x.bounds().center());
    PlotPopupEditView *editor = view->currentPopupView();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(tabs.last().at(0).toInt(), 0);
    // The x title's editor spans the plot rectangle less 10 on each side.
    EXPECT_NEAR(editor->width(), plot->plotRect().width() - 20, 1);
    // A title is edited in place without becoming the plot's selected object.
    EXPECT_EQ(plot->selectedObject(), nullptr);

    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Time (s)"));
    // Return ends the editing and stores the text; it does not add a line to it.
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    EXPECT_EQ(view->currentPopupView(), nullptr);
    EXPECT_EQ(x.label(), QStringLiteral("Time (s)"));
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Plot Text Change"));

    // Eight characters were typed, yet one undo brings back the old title and empties the history.
    // The editor must therefore store its text as one action on closing, not one for each key.
    undo->undo();
    EXPECT_EQ(x.label(), QStringLiteral("X Axis"));
    EXPECT_FALSE(undo->canUndo());
}

TEST_F(PlotWindowTest, EditorClosedWithoutChangeLeavesLabelAndHistory)
{
    PlotLabels &y = title(PlotObject::YAxisTitleKind);
    view->startPopupEditing(&y);
    ASSERT_NE(view->currentPopupView(), nullptr);
    // A click elsewhere in the view closes the editor as Return does. As the text is the same, no
    // undo action may be left behind.
    QTest::mouseClick(view, Qt::LeftButton, {}, at(plot->plotRect().center()));
    settle();
    EXPECT_EQ(view->currentPopupView(), nullptr);
    EXPECT_EQ(y.label(), QStringLiteral("Y Axis"));
    EXPECT_FALSE(undo->canUndo());
    // Objects that cannot be edited in place are ignored.
    view->startPopupEditing(plot->findPlotElement(PlotObject::FrameKind));
    EXPECT_EQ(view->currentPopupView(), nullptr);
}

TEST_F(PlotWindowTest, FreeLabelEditorPlacementAndDefaultStyleAfterEmptying)
{
    // An empty label in the middle (too small to click: the inspector starts its editing); then
    // one in the top right corner, whose editor stays inside the view.
    std::shared_ptr<PlotText> middle = addLabel(QString(), plot->plotRect().center());
    // An inspector would select the label and then start editing; the two calls do the same.
    view->selectObject(middle.get(), 1);
    view->startEditingSelection();
    PlotPopupEditView *editor = view->currentPopupView();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->textObject(), middle.get());
    // The editor is 150 wider than the label and begins 75 to its left, so it stays centred on the
    // label.
    EXPECT_NEAR(editor->width(), middle->bounds().width() + 150, 1);
    EXPECT_NEAR(editor->x(), middle->bounds().x() - 75, 1);

    QTest::keyClicks(editor, QStringLiteral("ab"));
    // Emptying a text document can drop its formats. The text typed afterwards has to be centred
    // and in the label's font again, which the two checks on the block and its fragment show.
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, QStringLiteral("cd"));
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("cd"));
    const QTextBlock block = editor->document()->firstBlock();
    EXPECT_EQ(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(block.begin().fragment().charFormat().font().family(), middle->getFont().family());
    // Closing the editor from code stores its text too.
    view->removePopupField();
    EXPECT_EQ(middle->label(), QStringLiteral("cd"));

    // View points count y upwards, so a height less 5 is near the top. An editor centred on this
    // label would stick out on the right, and it has to be moved inside.
    std::shared_ptr<PlotText> corner = addLabel(QStringLiteral("corner"), QPointF(view->width() - 5, view->height() - 5));
    view->startPopupEditing(corner.get());
    editor = view->currentPopupView();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(view->rect().contains(editor->geometry())) << editor->geometry().x() << "," << editor->geometry().y();
    view->removePopupField();
}

TEST_F(PlotWindowTest, PdfExportAndPrintShowTheTickLabels)
{
    // A plot with nothing but its basic objects shows just its background, so a data set is needed
    // for titles and tick labels to appear.
    plot->addDataSet(QVariantMap());
    settle();
    ASSERT_TRUE(plot->beyondBasic());
    QTemporaryDir dir;
    const QString exported = dir.filePath(QStringLiteral("plot.pdf"));
    // Answers the save panel that saveGraphics() opens; it has to be queued first.
    alerts().queueSavePath(exported);
    doc->saveGraphics();
    ASSERT_TRUE(QFile::exists(exported));
    const AxisProps x = plot->xAxisProps();
    const QString text = pdfText(exported);
    EXPECT_TRUE(text.contains(QStringLiteral("X Axis"))) << text.toStdString();
    // The tick labels at the axis ends are in the text.
    EXPECT_TRUE(text.contains(QString::asprintf("%g", x.dmin)) && text.contains(QString::asprintf("%g", x.dmax)))
        << x.dmin << " " << x.dmax << "\n" << text.toStdString();

    const QString printed = dir.filePath(QStringLiteral("printed.pdf"));
    ASSERT_TRUE(doc->print(printed));
    const QString printedText = pdfText(printed);
    EXPECT_TRUE(printedText.contains(QStringLiteral("X Axis"))) << printedText.toStdString();

    // A path that cannot be written is an alert, not a file.
    alerts().clear();
    // The folder "missing" does not exist, so the file cannot be created. The earlier alerts were
    // cleared to make this one the first.
    alerts().queueSavePath(dir.filePath(QStringLiteral("missing/plot.pdf")));
    doc->saveGraphics();
    ASSERT_EQ(alerts().messages().size(), 1);
    EXPECT_EQ(alerts().messages().first(), QStringLiteral("PDF file export error"));
    EXPECT_TRUE(alerts().records().last().alert.informativeText.startsWith(QStringLiteral("Cannot save file '")))
        << alerts().records().last().alert.informativeText.toStdString();
}

TEST_F(PlotWindowTest, RefusedDropsAreReportedAsRefused)
{
    const QPointF inside = plot->plotRect().center();
    struct Case
    {
        const char *name;
        std::function<void(QMimeData &)> fill;
        // Null where the test does not look at the alerts and checks just the refusal and the
        // number of objects.
        const char *alert;
    };
    QTemporaryDir dir;
    const QString table = dir.filePath(QStringLiteral("table.txt"));
    {
        // The inner block closes the file, so its contents are on disk before it is dropped.
        QFile file(table);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("1\t2\n3\t4\n");
    }
    const Case cases[] = {
        {"two lines of text", [](QMimeData &d) { d.setText(QStringLiteral("not\na table")); },
         "The dragged text does not appear to contain a table of data."},
        {"an empty line", [](QMimeData &d) { d.setText(QString()); },
         "The dragged text does not appear to contain a table of data."},
        {"a missing file", [&](QMimeData &d) { d.setUrls({QUrl::fromLocalFile(dir.filePath(QStringLiteral("gone.txt")))}); },
         "The selected file does not have a valid Brixholt table."},
        {"a shape block that is no shape", [](QMimeData &d) { d.setData(PlotShapes::pasteboardType(), "#setShape\t2\n"); },
         nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        alerts().clear();
        const int objects = plot->numObjects();
        QMimeData data;
        c.fill(data);
        // The two flags tell whether the drag began in this view and whether it moves its object.
        // Both are false for a drag from elsewhere.
        EXPECT_FALSE(view->performDrop(data, inside, false, false));
        settle();
        // A refused drop must not leave a half-made object behind, even when reading had already
        // begun.
        EXPECT_EQ(plot->numObjects(), objects);
        if (c.alert) {
            ASSERT_EQ(alerts().messages().size(), 1);
            EXPECT_EQ(alerts().messages().first(), QString::fromUtf8(c.alert));
        }
    }
    // A dropped table file is plotted.
    QMimeData file;
    file.setUrls({QUrl::fromLocalFile(table)});
    // The count is taken after the refused drops, so the one set added comes from the file.
    const int before = plot->numDataObjects();
    view->performDrop(file, inside, false, false);
    settle();
    EXPECT_EQ(plot->numDataObjects(), before + 1);
}

TEST_F(PlotWindowTest, DragOperations)
{
    QMimeData pdf;
    pdf.setData(QStringLiteral("application/pdf"), "%PDF");
    QMimeData text;
    text.setText(QStringLiteral("label"));
    QMimeData label;
    label.setData(PlotText::PasteboardType, "#setText\tA\n");
    struct Case
    {
        const char *name;
        const QMimeData *data;
        bool fromThisView;
        bool sourceAllowsMove;
        Qt::DropAction expected;
    };
    // Moving needs both a label drag from this view and a source that allows it; with either
    // missing the label is copied. Plain text and the plot's own PDF dragged from this view are
    // ignored, or the plot would take in pieces of itself.
    const Case cases[] = {
        {"PDF from elsewhere", &pdf, false, true, Qt::IgnoreAction},
        {"the plot's own drag", &pdf, true, true, Qt::IgnoreAction},
        {"text from this view", &text, true, true, Qt::IgnoreAction},
        {"text from elsewhere", &text, false, true, Qt::CopyAction},
        {"label within the view", &label, true, true, Qt::MoveAction},
        {"label copied within the view", &label, true, false, Qt::CopyAction},
        {"label from another view", &label, false, true, Qt::CopyAction},
    };
    for (const Case &c : cases)
        EXPECT_EQ(view->dragOperation(*c.data, c.fromThisView, c.sourceAllowsMove), c.expected) << c.name;
}

TEST_F(PlotWindowTest, SingleLineDropsRenameAddOrRefuse)
{
    plot->addDataSet(QVariantMap());
    settle();
    render();
    PlotLabels &y = title(PlotObject::YAxisTitleKind);
    QMimeData line;
    line.setText(QStringLiteral("Stress"));
    // The tick labels' band grows with the random placeholder data's label widths; the margin's
    // outer edge is the title's whatever the labels.
    const QPointF yBand(plot->viewBounds().x() + 2, plot->plotRect().center().y());
    // Makes sure that the point hits the title before the drop, so that a failure below is about
    // the drop and not about the layout.
    ASSERT_EQ(view->objectAtPt(yBand), &y);
    // A single line dropped on a title becomes its text. Dropped inside the plot, further down,
    // the same line becomes a new label.
    EXPECT_TRUE(view->performDrop(line, yBand, false, false));
    EXPECT_EQ(y.label(), QStringLiteral("Stress"));

    const int objects = plot->numObjects();
    // The placeholder data set's points are made at random, so the drop goes to the first spot
    // near the plot's corner that no curve passes.
    const QRectF r = plot->plotRect();
    QPointF inside;
    // Steps of 15 from the top right corner towards the middle, stopping at the first spot where
    // the frame is what lies under the point. A null point means not found yet, and so ends both
    // loops once it is set.
    for (double dx = 20; dx < r.width() / 2 && inside.isNull(); dx += 15)
        for (double dy = 20; dy < r.height() / 2 && inside.isNull(); dy += 15)
            if (const PlotObject *o = view->objectAtPt(QPointF(r.right() - dx, r.y() + dy));
                o && o->ptag() == PlotObject::FrameKind)
                inside = QPointF(r.right() - dx, r.y() + dy);
    ASSERT_FALSE(inside.isNull());
    EXPECT_TRUE(view->performDrop(line, inside, false, false));
    ASSERT_EQ(plot->numObjects(), objects + 1);
    auto *added = dynamic_cast<PlotText *>(plot->lastObject());
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->label(), QStringLiteral("Stress"));
    // The label's anchor lies on the drop point itself.
    EXPECT_NEAR(plot->ptToPix(added->pt()).x(), inside.x(), 0.01);

    alerts().clear();
    // The corner of the view lies outside the plot and away from its titles. A line has no meaning
    // there, so the drop is refused with one alert.
    EXPECT_FALSE(view->performDrop(line, QPointF(view->width() - 2, view->height() - 2), false, false));
    ASSERT_EQ(alerts().records().size(), 1);
    EXPECT_EQ(alerts().records().first().alert.informativeText,
              QStringLiteral("See help for required format of dragged data."));
}

TEST_F(PlotWindowTest, LabelDragMovesWithinTheViewAndCopiesOtherwise)
{
    const QPointF start = plot->plotRect().center();
    std::shared_ptr<PlotText> label = addLabel(QStringLiteral("Peak"), start);
    // Grabbed 3 to the right of the anchor and 2 above it, so that a move that put the anchor
    // under the mouse would be noticed.
    const QPointF grab = plot->ptToPix(label->pt()) + QPointF(3, 2);
    QMimeData data;
    // The result tells which part was grabbed. It is 0 for a label here, and 2 for a shape grabbed
    // at its middle in the tests below.
    ASSERT_EQ(label->beginDrag(grab, data), 0);
    // The dropped data describes the label but is not the label; a move needs the object itself,
    // which is named here.
    view->setDragObject(label.get());
    const QPointF drop = start + QPointF(-40, 30);
    EXPECT_TRUE(view->performDrop(data, drop, true, true));
    // The anchor keeps its offset from the mouse.
    EXPECT_NEAR(plot->ptToPix(label->pt()).x(), drop.x() - 3, 0.01);
    EXPECT_NEAR(plot->ptToPix(label->pt()).y(), drop.y() - 2, 0.01);
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Text Drag"));

    const int objects = plot->numObjects();
    const QPointF moved = label->pt();
    // The same data without a move makes a second label. Its anchor goes to the drop point without
    // the grab offset, the first label stays, and the copy becomes the selection.
    EXPECT_TRUE(view->performDrop(data, start, true, false));
    EXPECT_EQ(label->pt(), moved);
    ASSERT_EQ(plot->numObjects(), objects + 1);
    auto *copy = dynamic_cast<PlotText *>(plot->lastObject());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->label(), QStringLiteral("Peak"));
    EXPECT_NEAR(plot->ptToPix(copy->pt()).x(), start.x(), 0.01);
    EXPECT_EQ(plot->selectedObject(), copy);
}

TEST_F(PlotWindowTest, StyledShapesComeBackWholeFromTheClipboardADropAndTheFile)
{
    // Each kind in a style of its own: widths that are another kind's defaults, a white
    // arrowhead, a see-through fill, ends that eight digits do not give back. Axes of fixed
    // limits keep the shapes where they were put, well inside the plot.
    for (int kind : {PlotObject::XAxisScaleKind, PlotObject::YAxisScaleKind})
        static_cast<PlotAxisLabels *>(plot->findPlotElement(kind))->setAutomatic(false);
    const QRectF r = plot->plotRect();
    std::vector<std::shared_ptr<PlotArrow>> shapes;
    // Relies on the shape kinds being consecutive numbers from Arrow to Line.
    for (int kind = PlotArrow::Arrow; kind <= PlotArrow::Line; ++kind) {
        std::shared_ptr<PlotArrow> s = PlotArrow::scriptAddShape(*plot, kind, {});
        // The ends differ a little from kind to kind, so a shape read back as its neighbour would
        // not match.
        s->setEndPoints({r.center() - QPointF(40.37 + kind, 30.11), r.center() + QPointF(33.3, 20.7 + kind)});
        s->setObjLineWidth(kind % 2 ? 0.2f : 0.35f);
        s->setSymbolLineWidth(0.15f);
        s->setSymbolSize(2.5f);
        s->setColor(QColor(Qt::red));
        s->setLineType(PlotArray::DashedLine);
        s->setSymbolLineColor(QColor(Qt::blue));
        QColor fill(Qt::white);
        fill.setAlphaF(0.75f);
        s->setSymbolFillColor(fill);
        s->setPlotName(QStringLiteral("shape %1").arg(kind));
        shapes.push_back(s);
    }
    settle();
    // The place is optional, since a shape dropped on another plot keeps its style but not its
    // position. A failed assertion leaves just this function, and the loop goes on with the next
    // shape.
    auto expectSame = [](const PlotArrow &a, const PlotArrow *b, bool samePlace) {
        ASSERT_NE(b, nullptr);
        SCOPED_TRACE(a.plotName().toStdString());
        EXPECT_EQ(b->shapeType(), a.shapeType());
        EXPECT_EQ(b->plotName(), a.plotName());
        EXPECT_EQ(b->objLineWidth(), a.objLineWidth());
        EXPECT_EQ(b->symbolLineWidth(), a.symbolLineWidth());
        EXPECT_EQ(b->symbolSize(), a.symbolSize());
        EXPECT_EQ(b->lineType(), a.lineType());
        EXPECT_EQ(b->color(), a.color());
        EXPECT_EQ(b->symbolLineColor(), a.symbolLineColor());
        EXPECT_EQ(b->symbolFillColor(), a.symbolFillColor());
        EXPECT_FLOAT_EQ(float(b->transparency()), float(a.transparency()));
        if (!samePlace)
            return;
        ASSERT_EQ(b->count(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            // Compared as floats: the text form has to give back the coordinates to float
            // precision, not to the last digit of a double.
            EXPECT_EQ(float(b->xData()[i]), float(a.xData()[i]));
            EXPECT_EQ(float(b->yData()[i]), float(a.yData()[i]));
        }
    };

    // Copied and pasted in the same plot: in the same place, in the same style.
    for (const auto &s : shapes) {
        view->selectObject(s.get(), 1);
        doc->copy();
        doc->paste();
        settle();
        expectSame(*s, dynamic_cast<PlotArrow *>(plot->lastObject()), true);
        EXPECT_EQ(undo->undoActionName(), QStringLiteral("Add Arrow"));
        // Removes the pasted shape, so that the plot holds the original shapes alone when the file
        // is saved below.
        undo->undo();
    }

    // Dropped on another plot: where it was dropped, in its style.
    auto *other = new PlotDocument;
    PlotDocument::showWindowFor(other);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(other->window()));
    settle();
    for (const auto &s : shapes) {
        QMimeData data;
        // Half way between the two ends grabs the shape as a whole instead of one end.
        ASSERT_EQ(s->beginDrag((s->startPt() + s->headPt()) / 2, data), 2);
        EXPECT_TRUE(other->plotView()->performDrop(data, other->plotObjects()->plotRect().center(), false, false));
        expectSame(*s, dynamic_cast<PlotArrow *>(other->plotObjects()->lastObject()), false);
    }
    // The same order as in TearDown(): close the window, let queued calls run, then delete the
    // document.
    other->window()->closeWithoutAsking();
    settle();
    delete other;

    // Saved and opened again: every shape as it was.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shapes.wzltj"));
    ASSERT_TRUE(doc->saveAs(path).isNull());
    PlotDocument reopened;
    ASSERT_TRUE(reopened.readFromFile(path, PlotDocument::TypeName).isNull());
    const auto &objects = reopened.plotObjects()->objects();
    // The basic objects come first and the shapes follow in the order they were added, so the loop
    // can pair them by index.
    ASSERT_EQ(objects.size(), PlotHeader::numBasic + shapes.size());
    for (std::size_t i = 0; i < shapes.size(); ++i)
        expectSame(*shapes[i], dynamic_cast<PlotArrow *>(objects[PlotHeader::numBasic + i].get()), true);
}

TEST_F(PlotWindowTest, DroppedShapeMovesOnlyTheShapeDropped)
{
    const QRectF r = plot->plotRect();
    std::shared_ptr<PlotArrow> a = addShape(r.center() - QPointF(60, 40), r.center() - QPointF(20, 0));
    std::shared_ptr<PlotArrow> b = addShape(r.center() + QPointF(20, 0), r.center() + QPointF(60, 40));
    // The second shape is there to be left alone. It is also the plot's last object, which a
    // search by position could pick by mistake.
    const QPointF bStart = b->startPt();
    const QPointF aStart = a->startPt();

    QMimeData data;
    const QPointF grab = (a->startPt() + a->headPt()) / 2;
    ASSERT_EQ(a->beginDrag(grab, data), 2);
    view->setDragObject(a.get());
    // The drop is 10 right and 5 down from the grab point, and both ends of the shape move by that
    // much.
    EXPECT_TRUE(view->performDrop(data, grab + QPointF(10, -5), true, true));
    EXPECT_NEAR(a->startPt().x(), aStart.x() + 10, 0.01);
    EXPECT_NEAR(a->startPt().y(), aStart.y() - 5, 0.01);
    EXPECT_EQ(b->startPt(), bStart);
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Drag Arrow"));

    // The dragged shape left the plot meanwhile: nothing else moves in its place.
    plot->removeRestorePlotElement(a);
    EXPECT_FALSE(view->performDrop(data, grab, true, true));
    EXPECT_EQ(b->startPt(), bStart);

    // A copy from another view becomes a new shape centred on the drop point.
    const int objects = plot->numObjects();
    // From another view the same data needs no drag object. It describes the whole shape, which is
    // built anew with its middle on the drop point.
    EXPECT_TRUE(view->performDrop(data, r.center(), false, false));
    ASSERT_EQ(plot->numObjects(), objects + 1);
    auto *copy = dynamic_cast<PlotArrow *>(plot->lastObject());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, b.get());
    const QPointF middle = (copy->startPt() + copy->headPt()) / 2;
    EXPECT_NEAR(middle.x(), r.center().x(), 0.01);
    EXPECT_NEAR(middle.y(), r.center().y(), 0.01);
    EXPECT_EQ(b->startPt(), bStart);
}

TEST_F(PlotWindowTest, ArrowKeysNudgeLabelsAndShapesOnly)
{
    std::shared_ptr<PlotText> label = addLabel(QStringLiteral("L"), plot->plotRect().center());
    view->selectObject(label.get(), 1);
    // Key presses reach the view's nudging while the view has the focus.
    view->setFocus();
    const QPointF before = plot->ptToPix(label->pt());
    QTest::keyClick(view, Qt::Key_Right);
    QTest::keyClick(view, Qt::Key_Up);
    const QPointF after = plot->ptToPix(label->pt());
    EXPECT_NEAR(after.x() - before.x(), 1, 0.01);
    // Up raises y by one, because view points count upwards from the bottom.
    EXPECT_NEAR(after.y() - before.y(), 1, 0.01);
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Nudge Object"));

    std::shared_ptr<PlotArrow> shape = addShape(QPointF(100, 100), QPointF(150, 140));
    view->selectObject(shape.get(), 1);
    const double startX = shape->startPt().x();
    QTest::keyClick(view, Qt::Key_Left);
    // A shape is nudged as the label was, by one view point for each key press.
    EXPECT_NEAR(shape->startPt().x(), startX - 1, 0.01);

    plot->addDataSet(QVariantMap());
    settle();
    PlotArray *dataSet = plot->dataSets().front();
    view->selectObject(dataSet, 1);
    // A data set's position is its data. A nudge would falsify the values, so the key must leave
    // the x range exactly as it was.
    const double x0 = dataSet->plotRange().xmin;
    QTest::keyClick(view, Qt::Key_Right);
    EXPECT_EQ(dataSet->plotRange().xmin, x0);
}

TEST_F(PlotWindowTest, ClipboardCommands)
{
    // Delete without a selection changes nothing.
    const int objects = plot->numObjects();
    // There is no selection yet, so neither the objects nor the undo history may change.
    doc->deleteSelection();
    EXPECT_EQ(plot->numObjects(), objects);
    EXPECT_FALSE(undo->canUndo());

    // One line pasted is a label in the middle of the plot.
    QMimeData line;
    line.setText(QStringLiteral("Note"));
    doc->pasteFrom(line);
    ASSERT_EQ(plot->numObjects(), objects + 1);
    auto *note = dynamic_cast<PlotText *>(plot->lastObject());
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->label(), QStringLiteral("Note"));
    EXPECT_NEAR(plot->ptToPix(note->pt()).x(), plot->plotRect().center().x(), 0.01);

    // A label copied from another plot whose anchor lies outside this one lands in the middle.
    PlotText far(QStringLiteral("Far"));
    // Far outside the axes of this plot in both directions. Pasted at its own place the label
    // would not be visible, so the middle of the plot is used.
    far.setPt(QPointF(1e6, -1e6));
    QMimeData copied;
    far.copyObject(copied);
    doc->pasteFrom(copied);
    auto *pasted = dynamic_cast<PlotText *>(plot->lastObject());
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->label(), QStringLiteral("Far"));
    EXPECT_NEAR(plot->ptToPix(pasted->pt()).y(), plot->plotRect().center().y(), 0.01);
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Add Text"));

    // The add data set sheet's look at a table on the clipboard adds nothing and renames nothing.
    QApplication::clipboard()->setText(QStringLiteral("1\t2\n2\t3\n"));
    {
        // The sheet reads the clipboard as it is built, to decide whether the table choice can be
        // offered. The block destroys it before the plot is counted, so anything it left behind
        // would show.
        AddDataSetPanel sheet(*plot);
        EXPECT_TRUE(sheet.dataType()->button(1)->isEnabled());
    }
    // "Note" and "Far" are the two additions.
    EXPECT_EQ(plot->numObjects(), objects + 2);
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Add Text"));

    // A label's text holding a tab is pasted whole, as the file keeps it.
    settle();
    PlotText tabbed(QStringLiteral("a\tb"));
    QMimeData tabbedData;
    tabbed.copyObject(tabbedData);
    // Tabs split the cells of a table, so the text of a label has to be written in a way that
    // keeps its own tab from splitting it.
    doc->pasteFrom(tabbedData);
    ASSERT_NE(dynamic_cast<PlotText *>(plot->lastObject()), nullptr);
    EXPECT_EQ(static_cast<PlotText *>(plot->lastObject())->label(), QStringLiteral("a\tb"));
    settle();
    // Takes the tabbed label away again, which leaves "Far" as the latest addition for the cut
    // below.
    undo->undo();

    // Cut removes the selection as one named step that undo restores.
    settle();
    view->selectObject(pasted, 1);
    doc->cut();
    EXPECT_FALSE(plot->contains(pasted));
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Plot Text Delete"));
    // Undo brings back the same object, not a copy, which is why the old pointer can be looked
    // for.
    undo->undo();
    EXPECT_TRUE(plot->contains(pasted));

    // Several lines that are no table: the informational alert and the script error.
    alerts().clear();
    QMimeData lines;
    // A single line would have become a label. With two lines a table is expected, and "c" has no
    // second column and no number.
    lines.setText(QStringLiteral("a b\nc"));
    doc->pasteFrom(lines);
    ASSERT_EQ(alerts().messages().size(), 1);
    EXPECT_EQ(alerts().messages().first(), QStringLiteral("The current pasteboard does not appear to contain a table of data."));
    // The failure is also left on the document, where a script that asked for the paste can find
    // the code and the reason.
    EXPECT_EQ(doc->lastErrorCode(), -1708);
    EXPECT_TRUE(doc->lastErrorMessage().startsWith(QStringLiteral("The plot table formatting is invalid: ")));
}

TEST_F(PlotWindowTest, DataExport)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data.txt"));
    // Without data sets nothing is written: the call fails, one alert says why, and no empty file
    // is created.
    EXPECT_FALSE(doc->writeData(path));
    ASSERT_EQ(alerts().records().size(), 1);
    EXPECT_EQ(alerts().records().first().alert.message, QStringLiteral("Data export error"));
    EXPECT_EQ(alerts().records().first().alert.informativeText, QStringLiteral("No data are available for exporting."));
    EXPECT_FALSE(QFile::exists(path));

    // The x values are 1, 2 and 2, 3. Merged they give three rows, for x = 1, 2 and 3.
    plot->beginArrayX({1, 2}, {10, 20});
    plot->beginArrayX({2, 3}, {200, 300});
    ASSERT_TRUE(doc->writeData(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList rows = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // Rows of equal x merge: the shared x = 2 row holds both data sets' values.
    ASSERT_GE(rows.size(), 5);
    EXPECT_EQ(rows.at(0), QStringLiteral("#setXTitle\t\"X Axis\""));
    // Data rows begin with a digit and command rows with '#', so this leaves the numbers.
    const QStringList data = rows.filter(QRegularExpression(QStringLiteral("^[0-9]")));
    ASSERT_EQ(data.size(), 3) << rows.join(u'|').toStdString();
    // The middle row is 2, 20 and 200. The other two rows have a value from one set only.
    EXPECT_EQ(zvq_notWhiteArgs(data.at(1)).size(), 3);
}

TEST_F(PlotWindowTest, SizeInTheUsersUnits)
{
    struct Case
    {
        int units;
        const char *shown;
        const char *live;
    };
    // 720 points at 72 to the inch are 10 inches, 25.4 centimetres, 254 millimetres or 720 points.
    // The number of decimals falls as the unit gets smaller, and the live format follows it for
    // width and height but keeps two decimals for the ratio.
    const Case cases[] = {{0, "10.00", "%.2f X %.2f (%.2f)"},
                          {1, "25.40", "%.2f X %.2f (%.2f)"},
                          {2, "254.0", "%.1f X %.1f (%.2f)"},
                          {3, "720", "%.0f X %.0f (%.2f)"}};
    for (const Case &c : cases) {
        UserDefaults::standard().setValue(QStringLiteral("Dimension units"), c.units);
        // The units are remembered after the first use, so a changed setting takes effect after
        // this reset.
        PlotDocument::resetDisplayUnits();
        EXPECT_EQ(PlotDocument::formatSize(720), QString::fromUtf8(c.shown)) << c.units;
        EXPECT_EQ(PlotDocument::liveFormat(), QString::fromUtf8(c.live)) << c.units;
    }
    // Back to the first unit, in the setting and in the remembered value, because both outlive
    // this test.
    UserDefaults::standard().setValue(QStringLiteral("Dimension units"), 0);
    PlotDocument::resetDisplayUnits();
}

TEST_F(PlotWindowTest, PlotDragFilesAreNumberedInTheScratchFolder)
{
    // The drag files are written into this folder, so it has to exist first.
    PlotDefaults::createWorkingDirectory();
    const QString first = view->writeDragPdf();
    const QString second = view->writeDragPdf();
    ASSERT_FALSE(first.isNull());
    ASSERT_FALSE(second.isNull());
    EXPECT_TRUE(first.startsWith(PlotDefaults::workingDirectory()));
    // Takes the digits between the last '-' and the '.', so "plot-3.pdf" gives 3 and the next file
    // must end in "plot-4.pdf". The test does not expect to start at a given number, as earlier
    // drags may have left files.
    const int n = first.section(u'-', -1).section(u'.', 0, 0).toInt();
    EXPECT_TRUE(second.endsWith(QStringLiteral("plot-%1.pdf").arg(n + 1))) << second.toStdString();
    EXPECT_TRUE(QFile(second).size() > 0);
}

TEST_F(PlotWindowTest, CachedPictureUntilItsPlotChangesAndSuspension)
{
    render();
    ASSERT_TRUE(view->hasCachedPicture());
    // A notification for another plot's object leaves the picture alone.
    PlotText stranger(QStringLiteral("elsewhere"));
    // Notifications go to everyone who listens. The view has to look at whose object sent it, or
    // any open plot would make the others draw again.
    NotificationCenter::defaultCenter().post(Wz::TextColorChanged, &stranger);
    EXPECT_TRUE(view->hasCachedPicture());
    title(PlotObject::XAxisTitleKind).setLabel(QStringLiteral("Length"));
    // The notification is sent by hand after the label is set, and the cached picture must be gone
    // afterwards.
    title(PlotObject::XAxisTitleKind).post(Wz::AxisTitleChanged);
    EXPECT_FALSE(view->hasCachedPicture());

    QSignalSpy refreshes(view, &PlotView::inspectorRefreshRequested);
    plot->addDataSet(QVariantMap());
    settle();
    view->suspendDrawing();
    // Changes made while drawing is suspended are not recorded for undo.
    EXPECT_FALSE(undo->isUndoRegistrationEnabled());
    // Marks the view as out of date. Painting while suspended has to leave that mark, so that the
    // refresh is made up for after resuming.
    view->setRefreshed(false);
    render();
    EXPECT_FALSE(view->refreshed());
    view->resumeDrawing();
    // Drops whatever was sent before, so the count covers the paints that follow. The first one
    // asks the inspector to refresh once, and the second asks for nothing more.
    refreshes.clear();
    render();
    EXPECT_TRUE(view->refreshed());
    EXPECT_EQ(refreshes.size(), 1);
    render();
    EXPECT_EQ(refreshes.size(), 1);
}

TEST_F(PlotWindowTest, CursorReadoutAndSelectionClicks)
{
    const QPointF centre = plot->plotRect().center();
    QTest::mouseMove(view, at(centre));
    // The mouse sits on a whole pixel, not exactly on the centre. The expected values are worked
    // out from that rounded pixel, as those the readout gets.
    const QPointF data = plot->pixToPt(view->viewPoint(at(centre)));
    EXPECT_EQ(doc->showXLoc()->text(), QString::asprintf("x: %g", data.x()));
    EXPECT_EQ(doc->showYLoc()->text(), QString::asprintf("y: %g", data.y()));

    // A single click on a title selects nothing; a click on a label selects it.
    std::shared_ptr<PlotText> label = addLabel(QStringLiteral("Mark"), centre);
    // Selected beforehand, so that the click on the title has a selection to clear.
    view->selectObject(label.get(), 1);
    QTest::mouseClick(view, Qt::LeftButton, {}, at(title(PlotObject::XAxisTitleKind).bounds().center()));
    EXPECT_EQ(plot->selectedObject(), nullptr);
    // One click on a title does not open its editor; that takes a double click.
    EXPECT_EQ(view->currentPopupView(), nullptr);
    QTest::mouseClick(view, Qt::LeftButton, {}, at(centre));
    EXPECT_EQ(plot->selectedObject(), label.get());
}

TEST_F(PlotWindowTest, DraggingAShapeEndMovesThatEndAlone)
{
    std::shared_ptr<PlotArrow> shape = addShape(QPointF(200, 200), QPointF(300, 260));
    render();
    const QPointF start = shape->startPt();
    const QPointF head = shape->headPt();
    QTest::mousePress(view, Qt::LeftButton, {}, at(head));
    // Two moves on the way, so that a drag adding the full distance again at each step would end
    // too far out.
    QTest::mouseMove(view, at(head + QPointF(20, 10)));
    QTest::mouseMove(view, at(head + QPointF(40, 30)));
    QTest::mouseRelease(view, Qt::LeftButton, {}, at(head + QPointF(40, 30)));
    // The mouse works in whole pixels, hence a tolerance of 1. The other end is not moved at all
    // and gets the tight one.
    EXPECT_NEAR(shape->headPt().x(), head.x() + 40, 1);
    EXPECT_NEAR(shape->headPt().y(), head.y() + 30, 1);
    EXPECT_NEAR(shape->startPt().x(), start.x(), 0.01);
    EXPECT_EQ(plot->selectedObject(), shape.get());
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Orient Arrow"));
}

TEST_F(PlotWindowTest, FontPanelChangesTheRequestedObjectsFont)
{
    PlotLabels &x = title(PlotObject::XAxisTitleKind);
    const QFont before = x.font();
    // Asks for the panel on behalf of the title, which makes it the object that the next font
    // change goes to.
    x.getFontPanel();
    QFontDialog *panel = window->fontPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    // Showing the object's font in the panel changes nothing, also where the platform shows
    // another family for a font it lacks.
    EXPECT_EQ(x.font(), before);
    EXPECT_FALSE(undo->canUndo());
    QFont serif(QStringLiteral("DejaVu Serif"));
    serif.setPointSizeF(24);
    // Hands the font over as a choice in the panel would, without depending on how the dialog
    // behaves on the platform.
    doc->changeWzFont(serif);
    EXPECT_EQ(x.font().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_FLOAT_EQ(x.fontSize(), 24);
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Plot Font Change"));
    undo->undo();
    EXPECT_NE(x.font().family(), QStringLiteral("DejaVu Serif"));
    panel->hide();
}

TEST_F(PlotWindowTest, APlotOfBasicObjectsShowsOnlyItsBackground)
{
    // The size readout of the window's last resize is no part of the plot.
    if (auto *live = view->findChild<QLabel *>(QStringLiteral("liveSize")))
        live->hide();
    // Counts the pixels that are not pure white in a picture of the view, including its child
    // widgets. That is why the size readout is hidden first.
    auto inkedPixels = [this] {
        const QImage image = view->grab().toImage();
        int inked = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                inked += image.pixel(x, y) != qRgb(255, 255, 255);
        return inked;
    };
    // The axes and titles exist as objects from the start but must not be drawn yet. A data set
    // brings them out, well over a thousand pixels with the curve.
    EXPECT_EQ(inkedPixels(), 0);
    plot->addDataSet(QVariantMap());
    settle();
    EXPECT_GT(inkedPixels(), 1000);
}

TEST(EditPlotDataTextTest, StyledTextArrivesAndLeavesAsPlainText)
{
    EditPlotDataText editor;
    // Made with new because the clipboard takes over the data and deletes it.
    auto *styled = new QMimeData;
    styled->setHtml(QStringLiteral("<b>1</b>\t<i>2</i>"));
    styled->setText(QStringLiteral("1\t2"));
    QGuiApplication::clipboard()->setMimeData(styled);
    editor.paste();
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("1\t2"));
    editor.selectAll();
    editor.copy();
    // Rich text would bring fonts and colours into other programs, so plain text must be the one
    // format offered.
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->formats(), QStringList{QStringLiteral("text/plain")});

    auto *htmlOnly = new QMimeData;
    // Everything in the editor is still selected, so a paste that took this text would replace
    // "1", tab, "2" and show at once. Data with styled text alone has to be ignored.
    htmlOnly->setHtml(QStringLiteral("<b>3</b>"));
    QGuiApplication::clipboard()->setMimeData(htmlOnly);
    editor.paste();
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("1\t2"));
}

TEST_F(PlotWindowTest, PlotFilesSaveSafelyAndReopen)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("plot.wzltj");
    QVariantMap info;
    // Two sets with an error column each, to see that both columns stay with their own set through
    // the export and the file.
    ASSERT_TRUE(doc->readTable("#setName\tA\t#WzYError\tB\t#WzYError\n1\t2\t0.5\t3\t0.25\n", info));
    addLabel("hello", QPointF(200, 200));
    EXPECT_TRUE(doc->saveAs(path).isNull());
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // Kept as bytes, so that the file can be compared with what the reopened document would write.
    const QByteArray first = saved.readAll();
    saved.close();

    // The export keeps each set's error column beside its own y column.
    EXPECT_TRUE(PlotDataExport::exportData(*plot).contains("\n1\t2\t0.5\t3\t0.25\n"))
        << PlotDataExport::exportData(*plot).toStdString();

    PlotDocument reopened;
    EXPECT_TRUE(reopened.readFromFile(path, PlotDocument::TypeName).isNull());
    EXPECT_EQ(reopened.plotObjects()->numDataObjects(), 2);
    // An opened plot numbers its objects as a new one does.
    for (int i = 0; i < reopened.plotObjects()->numObjects(); ++i)
        EXPECT_EQ(reopened.plotObjects()->objects()[std::size_t(i)]->objId(), i);
    // Saved before any window showed it, it keeps everything, the plot size it was read with too.
    EXPECT_EQ(reopened.dataOfTypeForTest().toStdString(), first.toStdString());
    // Saved again without a window, it writes what it read.
    const QString again = dir.filePath("again.wzltj");
    EXPECT_TRUE(reopened.saveAs(again).isNull());
    PlotDocument third;
    EXPECT_TRUE(third.readFromFile(again, PlotDocument::TypeName).isNull());
    // A second round trip, to show that nothing drifts when a file is read and written repeatedly.
    EXPECT_EQ(third.dataOfTypeForTest().toStdString(), reopened.dataOfTypeForTest().toStdString());

    // A write that cannot be made is reported.
    EXPECT_FALSE(doc->saveTo(dir.filePath("missing/plot.wzltj"), PlotDocument::TypeName).isNull());

    // An archived plot file of the old kind cannot be read, and says so.
    const QString old = dir.filePath("old.wzplt");
    QFile archive(old);
    ASSERT_TRUE(archive.open(QIODevice::WriteOnly));
    archive.write("\x04\x0bstreamtyped\x81\xe8\x03");
    archive.close();
    PlotDocument legacy;
    EXPECT_TRUE(legacy.readFromFile(old, PlotDocument::TypeName).contains("cannot be read here"));

    // Reverted in its window, the plot takes the size it was saved with again.
    const QSize savedSize = view->size();
    // Width and height change by different amounts and in different directions, so a revert that
    // swapped them or restored one alone would fail.
    window->resize(window->width() + 37, window->height() - 23);
    settle();
    ASSERT_NE(view->size(), savedSize);
    EXPECT_TRUE(doc->revert().isNull());
    settle();
    EXPECT_EQ(view->size(), savedSize);
    // The plot pointer taken in SetUp() is still used here: reverting refills the same plot rather
    // than making another.
    EXPECT_EQ(plot->numDataObjects(), 2);
}

TEST_F(PlotWindowTest, TheInspectorFollowsThePlotAndTheSheetAddsADataSet)
{
    doc->openInspector();
    settle();
    InspectorController *inspector = InspectorController::shared();
    ASSERT_TRUE(inspector);
    EXPECT_EQ(inspector->currentHeader(), plot);
    // Opening the inspector fills its fields from the plot. That must not count as an edit.
    EXPECT_FALSE(undo->canUndo());

    doc->addDataSet();
    auto *sheet = window->findChild<AddDataSetPanel *>();
    ASSERT_TRUE(sheet);
    // The inspector is hidden while the sheet is open, but it is the same object that returns
    // later, with its state.
    EXPECT_FALSE(inspector->isVisible());
    EXPECT_EQ(InspectorController::shared(), inspector);
    // The sheet proposes a name. It is read before the click, because the sheet may be gone
    // afterwards.
    const QString name = sheet->arrayName()->text();
    sheet->okClick();
    settle();
    ASSERT_EQ(plot->dataSets().size(), 1u);
    EXPECT_EQ(plot->dataSets().front()->plotName(), name);
    // The new set is selected, and the inspector shows it.
    EXPECT_EQ(inspector->currentObject(), plot->dataSets().front());
    EXPECT_EQ(inspector->arrayControls().name->text(), name);

    // An edited table is asked about before the view selects another data set; Cancel keeps
    // the selection and the edit.
    PlotArray *first = plot->dataSets().front();
    plot->addDataSet(QVariantMap());
    settle();
    PlotArray *second = plot->dataSets().back();
    view->selectObject(second, 1);
    settle();
    view->selectObject(first, 1);
    settle();
    // The data tab's data set menu follows the data set selected in the plot.
    EXPECT_EQ(inspector->dataControls().transformArray->currentData().toInt(), first->objId());
    inspector->panelTabs()->setCurrentIndex(InspectorController::TableTab);
    inspector->editPlotTable()->appendPlainText(QStringLiteral("9\t9"));
    ASSERT_TRUE(inspector->tableChanged());
    // Queued before the selection changes, as the question is asked in the middle of
    // selectObject().
    alerts().queueAnswer(1002);
    view->selectObject(second, 1);
    settle();
    // The selection goes back to the set whose table is being edited. Moving on would refill the
    // table and lose the typed row.
    EXPECT_EQ(plot->selectedObject(), first);
    EXPECT_TRUE(inspector->tableChanged());
    EXPECT_EQ(alerts().messages().back(), "The text for the current data set has been changed.");

    // Replot reads the table into the data set: one that does not read keeps the edit.
    inspector->editPlotTable()->setPlainText(QStringLiteral("#setName\tedited\n"));
    EXPECT_FALSE(inspector->changePlotArray());
    EXPECT_EQ(doc->lastErrorCode(), -1708);
    EXPECT_TRUE(doc->lastErrorMessage().startsWith("Plot formatting error: "));
    EXPECT_EQ(inspector->editPlotTable()->toPlainText(), "#setName\tedited\n");
    EXPECT_EQ(first->count(), 2u);
    inspector->editPlotTable()->setPlainText(QStringLiteral("#setName\tedited\n1\t5\n2\t6\n3\t7\n"));
    EXPECT_TRUE(inspector->changePlotArray());
    settle();
    // Taken from the selection, because a replot puts a new data set in place of the old one and
    // the earlier pointer must not be used for it.
    auto *replotted = static_cast<PlotArray *>(plot->selectedObject());
    ASSERT_TRUE(replotted);
    EXPECT_EQ(replotted->plotName(), "edited");
    EXPECT_EQ(replotted->yData().values(), (std::vector<double>{5, 6, 7}));
    // With the table read into the set there is no edit left to replot.
    EXPECT_FALSE(inspector->replotData()->isEnabled());

    // Deleting the inspector also clears the shared pointer, so that a later request makes a new
    // one instead of using a dead one.
    delete inspector;
    EXPECT_FALSE(InspectorController::shared());
}

TEST_F(PlotWindowTest, TheInspectorHidesForOtherWindowsAndGoesWithTheLastPlotWindow)
{
    doc->openInspector();
    settle();
    InspectorController *inspector = InspectorController::shared();
    ASSERT_TRUE(inspector && inspector->isVisible());

    // A commands window becoming main hides it; a plot's own sheet or panel does not.
    Document commands;
    DocumentWindow commandsWindow(&commands);
    // The window's change to main is reported directly, since an offscreen platform need not move
    // the focus between windows.
    inspector->mainWindowChanged(window);
    EXPECT_TRUE(inspector->isVisible());
    inspector->mainWindowChanged(&commandsWindow);
    EXPECT_FALSE(inspector->isVisible());
    EXPECT_EQ(InspectorController::shared(), inspector);
    // Shown again, so that the next part starts with a visible inspector.
    doc->openInspector();
    settle();

    // Closing one of two plot windows keeps it; closing the last releases it.
    auto *second = new PlotDocument;
    PlotDocument::showWindowFor(second);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(second->window()));
    second->window()->closeWithoutAsking();
    settle();
    EXPECT_EQ(InspectorController::shared(), inspector);
    delete second;
    // Changes the expression away from its default. The check on the new inspector below would
    // otherwise pass even if the old one had been kept.
    inspector->dataControls().functionExpr->setText(QStringLiteral("x"));
    inspector->plotExpression();
    // This is the fixture's own window and the last one open. TearDown() then finds its pointer
    // null and just deletes the document.
    window->closeWithoutAsking();
    settle();
    EXPECT_FALSE(InspectorController::shared());

    // Opening a plot again makes a new one with the expression plot defaults.
    auto *third = new PlotDocument;
    PlotDocument::showWindowFor(third);
    third->openInspector();
    settle();
    InspectorController *fresh = InspectorController::shared();
    ASSERT_TRUE(fresh);
    // The inspector was released with the last window, so this is a new one and the "x" typed
    // before is gone.
    EXPECT_EQ(fresh->dataControls().functionExpr->text(), "x*cos(2*x)");
    EXPECT_EQ(fresh->dataControls().functionPts->text(), "200");
    third->window()->closeWithoutAsking();
    settle();
    EXPECT_FALSE(InspectorController::shared());
    delete third;
}

TEST_F(PlotWindowTest, APlotWithTheInspectorShownIsIdleWhenNothingChanges)
{
    plot->addDataSet(QVariantMap());
    doc->openInspector();
    // Opening and first painting take time of their own. They are over before the measuring
    // starts.
    settle();
    QTest::qWait(200);
    // Idle: the process takes a small part of one core over a second, also after the inspector closed.
    for (int round = 0; round < 2; ++round) {
        // Less than a fifth of one core over 1000 ms. A view and an inspector that kept asking
        // each other to refresh would go far beyond that. The second round measures after the
        // inspector has been hidden.
        EXPECT_LT(TestEnvironment::cpuShareOfEventLoop(1000), 0.2) << "round " << round;
        InspectorController::hideInspector();
    }
}

TEST_F(PlotWindowTest, ClicksShowTheTabOfTheClickedObject)
{
    plot->addDataSet(QVariantMap());
    std::shared_ptr<PlotText> label = addLabel(QStringLiteral("Mark"), plot->plotRect().center() + QPointF(0, 60));
    doc->openInspector();
    settle();
    render();
    InspectorController *inspector = InspectorController::shared();
    ASSERT_TRUE(inspector);
    QTabWidget *tabs = inspector->panelTabs();

    const QRectF r = plot->plotRect();
    const auto *yScale = plot->findPlotElement(PlotObject::YAxisScaleKind);
    const QPointF onYScale(r.left() - 4, r.center().y());
    // The tick labels lie 4 to the left of the plot. This confirms that the point hits the y
    // scale, so a wrong tab below is not due to a missed click.
    ASSERT_EQ(view->objectAtPt(onYScale), yScale);
    QTest::mouseClick(view, Qt::LeftButton, {}, at(onYScale));
    settle();
    EXPECT_EQ(tabs->currentIndex(), InspectorController::YAxisTab);

    QTest::mouseClick(view, Qt::LeftButton, {}, at(label->bounds().center()));
    settle();
    EXPECT_EQ(tabs->currentIndex(), InspectorController::ObjectTab);
    EXPECT_EQ(inspector->currentObject(), label.get());

    // A data set keeps the data and table tabs; a double click on the x title opens its editor
    // on the x axis tab.
    PlotArray *set = plot->dataSets().front();
    // The data tab is chosen first, to see that selecting a data set does not switch away from a
    // tab that already suits it.
    tabs->setCurrentIndex(InspectorController::DataTab);
    view->selectObject(set, 1);
    settle();
    EXPECT_EQ(tabs->currentIndex(), InspectorController::DataTab);
    EXPECT_EQ(inspector->currentObject(), set);
    doubleClick(title(PlotObject::XAxisTitleKind).bounds().center());
    settle();
    EXPECT_NE(view->currentPopupView(), nullptr);
    EXPECT_EQ(tabs->currentIndex(), InspectorController::XAxisTab);
    // The title is being edited, not selected, so the inspector lets go of the data set it showed.
    EXPECT_EQ(inspector->currentObject(), nullptr);
}

TEST_F(PlotWindowTest, DrawingResumedRefillsTheInspectorWhichReadsNothingWhileSuspended)
{
    plot->addDataSet(QVariantMap());
    doc->openInspector();
    settle();
    InspectorController *inspector = InspectorController::shared();
    ASSERT_TRUE(inspector);
    PlotArray *set = plot->dataSets().front();
    view->selectObject(set, 1);
    settle();
    inspector->panelTabs()->setCurrentIndex(InspectorController::TableTab);
    const QString before = inspector->editPlotTable()->toPlainText();

    // A worker adds points while drawing is suspended: the inspector reads none of them.
    view->suspendDrawing();
    set->setPlotName(QStringLiteral("filling"));
    // The point (100, 200) is easy to find in the table text later, and the table must not show it
    // yet.
    set->addPoints(PlotValueList{100}, PlotValueList{200});
    settle();
    EXPECT_NE(inspector->arrayControls().name->text(), "filling");
    EXPECT_EQ(inspector->editPlotTable()->toPlainText(), before);
    view->resumeDrawing();
    // Resuming does not refill the inspector by itself: the next paint sends the refresh request,
    // so the view is painted before the fields are read.
    render();
    settle();
    EXPECT_EQ(inspector->arrayControls().name->text(), "filling");
    EXPECT_TRUE(inspector->editPlotTable()->toPlainText().contains(QStringLiteral("100\t200")));
}

TEST_F(PlotWindowTest, TitlesFollowTypingInTheInspectorAndChangeWhenTheFieldIsLeft)
{
    plot->addDataSet(QVariantMap());
    doc->openInspector();
    settle();
    InspectorController *inspector = InspectorController::shared();
    ASSERT_TRUE(inspector);
    undo->removeAllActions();
    PlotLabels &y = title(PlotObject::YAxisTitleKind);
    QLineEdit *field = inspector->axisControls(1).title;
    render();
    // A picture must be cached first, or its absence after the typing would prove nothing.
    ASSERT_TRUE(view->hasCachedPicture());
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("Stress"));
    // While typing goes on, the shown text and the stored one differ: currentLabel() follows the
    // keys and label() keeps the old title. Return stores the text as a single undo action.
    EXPECT_EQ(y.currentLabel(), QStringLiteral("Stress"));
    EXPECT_EQ(y.label(), QStringLiteral("Y Axis"));
    EXPECT_FALSE(view->hasCachedPicture());
    EXPECT_FALSE(undo->canUndo());
    QTest::keyClick(field, Qt::Key_Return);
    settle();
    EXPECT_EQ(y.label(), QStringLiteral("Stress"));
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Plot Text Change"));

    // The free label's field does the same.
    std::shared_ptr<PlotText> label = addLabel(QStringLiteral("Mark"), plot->plotRect().center());
    QTest::mouseClick(view, Qt::LeftButton, {}, at(label->bounds().center()));
    settle();
    ASSERT_EQ(inspector->currentObject(), label.get());
    inspector->labelText()->selectAll();
    QTest::keyClicks(inspector->labelText(), QStringLiteral("Peak"));
    EXPECT_EQ(label->currentLabel(), QStringLiteral("Peak"));
    EXPECT_EQ(label->label(), QStringLiteral("Mark"));
}

TEST_F(PlotWindowTest, TheInspectorsFontButtonChangesTheSelectedLabelsFontInOneUndoStep)
{
    std::shared_ptr<PlotText> label = addLabel(QStringLiteral("Mark"), plot->plotRect().center());
    // The label is selected before the inspector opens, which then has to pick up the existing
    // selection.
    QTest::mouseClick(view, Qt::LeftButton, {}, at(label->bounds().center()));
    doc->openInspector();
    settle();
    InspectorController *inspector = InspectorController::shared();
    ASSERT_TRUE(inspector);
    ASSERT_EQ(inspector->currentObject(), label.get());
    const QString family = label->font().family();
    QTest::mouseClick(inspector->labelFont(), Qt::LeftButton);
    settle();
    QFontDialog *panel = window->fontPanel();
    ASSERT_TRUE(panel->isVisible());
    // The panel is filled with the label's font as it opens. That must not come back as a choice
    // and change the label.
    EXPECT_EQ(label->font().family(), family);
    EXPECT_FALSE(undo->canUndo());

    QFont serif(QStringLiteral("DejaVu Serif"));
    serif.setPointSizeF(30);
    QSignalSpy chosen(panel, &QFontDialog::currentFontChanged);
    panel->setCurrentFont(serif);
    // The dialog may not report a font set from code. The signal is then sent by hand, so the
    // change reaches the label in either case.
    if (chosen.isEmpty())
        emit panel->currentFontChanged(panel->currentFont());
    settle();
    EXPECT_EQ(label->font().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_FLOAT_EQ(label->fontSize(), 30);
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Plot Font Change"));
    undo->undo();
    EXPECT_EQ(label->font().family(), family);
    // Family and size changed together, yet one undo empties the history.
    EXPECT_FALSE(undo->canUndo());
    panel->hide();

    // The axis tabs' buttons open the panel for the title and for the tick labels.
    QTest::mouseClick(inspector->axisControls(0).labelFont, Qt::LeftButton);
    settle();
    EXPECT_TRUE(panel->isVisible());
    panel->setCurrentFont(serif);
    emit panel->currentFontChanged(serif);
    EXPECT_EQ(static_cast<PlotFontObject *>(plot->findPlotElement(PlotObject::XAxisScaleKind))->font().family(),
              QStringLiteral("DejaVu Serif"));
    panel->hide();
}

TEST_F(PlotWindowTest, TheToolbarIsCustomisedFromItsContextMenuAndKeepsTheChoice)
{
    QToolBar *bar = window->toolBar();
    // Lists the named items in their order. Items without an object name are left out, so they do
    // not enter the comparisons.
    auto shownIds = [](QToolBar *toolBar) {
        QStringList ids;
        for (QAction *item : toolBar->actions())
            if (!item->objectName().isEmpty())
                ids << item->objectName();
        return ids;
    };
    UserDefaults::standard().removeValue(QStringLiteral("Toolbar Items plotToolBar"));
    const QStringList before = shownIds(bar);
    EXPECT_FALSE(before.contains("ImportPlot"));

    // A right click on the toolbar offers the dialog.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), bar->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(bar, &click);
    auto *menu = bar->findChild<QMenu *>(QStringLiteral("toolbarContextMenu"));
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().front()->text(), QStringLiteral("Customize Toolbar…"));
    menu->actions().front()->trigger();
    menu->close();
    auto *dialog = bar->findChild<ToolbarCustomizeDialog *>();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));

    // The user adds "Import Plot" at the front and moves the inspector item down one.
    QListWidget *available = dialog->availableList();
    QListWidget *shown = dialog->shownList();
    // Returns -1 when the text is not in the list, so the checks below can tell "not offered" from
    // a row number.
    const auto rowOf = [](QListWidget *list, const QString &text) {
        for (int row = 0; row < list->count(); ++row)
            if (list->item(row)->text() == text)
                return row;
        return -1;
    };
    ASSERT_GE(rowOf(available, "Import Plot"), 0);
    EXPECT_LT(rowOf(available, "Show Inspector"), 0);
    available->setCurrentRow(rowOf(available, "Import Plot"));
    // Clears the choice in the list of shown items, so the added item does not depend on a row
    // selected earlier.
    shown->setCurrentRow(-1);
    QTest::mouseClick(dialog->findChild<QPushButton *>("addItem"), Qt::LeftButton);
    shown->setCurrentRow(rowOf(shown, "Import Plot"));
    // One click on "moveUp" for each row above the item brings it to the front: from row 4 it
    // takes four clicks.
    for (int i = shown->currentRow(); i > 0; --i)
        QTest::mouseClick(dialog->findChild<QPushButton *>("moveUp"), Qt::LeftButton);
    // Spaces stay available however many are shown; an item shown is not offered twice.
    EXPECT_GE(rowOf(available, "Flexible Space"), 0);
    EXPECT_LT(rowOf(available, "Import Plot"), 0);
    const QStringList chosen = dialog->shownItems();
    EXPECT_EQ(chosen.front(), "ImportPlot");
    dialog->accept();
    settle();

    // The rest must keep its order, so the expected list is the old one with the new item in
    // front.
    QStringList expected = before;
    expected.prepend("ImportPlot");
    EXPECT_EQ(shownIds(bar), expected);
    // The readouts made once still show the plot's size after the toolbar was rearranged.
    EXPECT_TRUE(doc->showXSize() && doc->showXSize()->isVisible());

    // Another plot window shows the same choice.
    auto *second = new PlotDocument;
    PlotDocument::showWindowFor(second);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(second->window()));
    // The choice is stored in the user defaults under the toolbar's name, and a new window reads
    // it from there.
    EXPECT_EQ(shownIds(second->window()->toolBar()), expected);
    second->window()->closeWithoutAsking();
    settle();
    delete second;
    // Removes the stored choice, so that windows made by later tests start with the standard
    // toolbar.
    UserDefaults::standard().removeValue(QStringLiteral("Toolbar Items plotToolBar"));
}
