// Older archived plot documents ("wzplt") opened as a user opens them: the fixtures are keyed
// archives made by tools/make_plot_archives.py with Python's plistlib.
#include "XyPlotFixture.h"

#include "support/TestEnvironment.h"
#include "xyplot/PlotArchive.h"
#include "xyplot/PlotArray.h"
#include "xyplot/PlotArrow.h"
#include "xyplot/PlotAxisLabels.h"
#include "xyplot/PlotBatch.h"
#include "xyplot/PlotDataExport.h"
#include "xyplot/PlotFrame.h"
#include "xyplot/PlotLabels.h"
#include "xyplot/PlotText.h"
#include "xyplot/window/PlotDocument.h"
#include "xyplot/window/PlotView.h"
#include "xyplot/window/PlotWindow.h"

#include <QFile>
#include <QTest>
#include <QTextStream>

namespace {

QString fixturePath(const QString &name)
{
    return QStringLiteral(CORVANTA_TEST_SOURCE_DIR "/archives/") + name;
}

// A file that cannot be opened is recorded as a test failure, and the caller goes on with empty
// bytes.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
    return file.readAll();
}

/// A copy of the bytes in a fresh folder, under `name`.
QString writeCopy(const QByteArray &bytes, const QString &name)
{
    // Each call makes its own folder, so callers can reuse the same name without touching an
    // earlier copy.
    const QString path = TestEnvironment::makeTempFolder() + QLatin1Char('/') + name;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // The bytes are flushed when `file` goes out of scope, before the caller can open the path.
    file.write(bytes);
    return path;
}

QColor rgb(double r, double g, double b)
{
    return QColor::fromRgbF(float(r), float(g), float(b));
}

// Null when no object has this tag or when the object found is of another type.
template <class T>
T *kind(const PlotHeader &plot, int ptag)
{
    return dynamic_cast<T *>(plot.findPlotElement(ptag));
}

// Opens archives through PlotDocument itself and compares documents by the text of their objects.
class PlotArchiveTest : public XyPlotTest
{
protected:
    /// The plot document text of every object, in list order.
    static QString objectsText(const PlotDocument &document)
    {
        // Joins the text form of the objects, so two documents can be compared in one step, the
        // order of the objects included.
        QString text;
        for (const auto &object : document.plotObjects()->objects())
            text += object->textRepresentation(4, true);
        return text;
    }

    /// Opens a file as the Open command does; the message of a failed open in `error`.
    std::unique_ptr<PlotDocument> open(const QString &path, QString *error = nullptr)
    {
        // The document is returned even when reading failed, so a test can check what it holds
        // afterwards. A null message means success.
        auto document = std::make_unique<PlotDocument>();
        const QString message = document->readFromFile(path, PlotDocument::TypeName);
        if (error)
            *error = message;
        return document;
    }
};

} // namespace

// Compares the opened plot field by field with what the fixture holds. Many values differ from the
// defaults seen in the sparse archive, so a key that was skipped would show up.
TEST_F(PlotArchiveTest, AnArchivedPlotOpensWithEveryValue)
{
    QString error;
    std::unique_ptr<PlotDocument> document = open(fixturePath("plot.wzplt"), &error);
    ASSERT_TRUE(error.isNull()) << qPrintable(error);
    const PlotHeader &plot = *document->plotObjects();
    ASSERT_EQ(plot.numObjects(), 8);
    // The tags in list order: frame, X title, Y title, X scale, Y scale, two data sets and a text.
    const int kinds[] = {1, 5, 6, 2, 3, 0, 0, 4};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(plot.objects()[std::size_t(i)]->ptag(), kinds[i]) << i;
        if (i > 0) {
            // Ids must rise strictly along the list, which also makes them unique.
            EXPECT_GT(plot.objects()[std::size_t(i)]->objId(), plot.objects()[std::size_t(i - 1)]->objId());
        }
    }

    const PlotFrame *frame = kind<PlotFrame>(plot, 1);
    EXPECT_EQ(frame->color(), rgb(0, 0, 0.5));
    EXPECT_FLOAT_EQ(frame->objLineWidth(), 0.3f);
    EXPECT_FLOAT_EQ(frame->tickSize(), 2);
    EXPECT_FALSE(frame->frameWithBox());
    EXPECT_TRUE(frame->labelsOnAxes());
    EXPECT_EQ(frame->origin(), QPointF(1.5, -2));
    EXPECT_TRUE(frame->majorGrid());
    EXPECT_TRUE(frame->minorGrid());
    EXPECT_EQ(frame->backgroundColor(), rgb(1, 1, 0.8));
    EXPECT_DOUBLE_EQ(frame->transparency(), 0.25);
    EXPECT_TRUE(frame->useSeparateEdgeColor());
    EXPECT_EQ(frame->edgeColor(), rgb(0.9, 0.9, 0.9));
    EXPECT_DOUBLE_EQ(frame->edgeTransparency(), 0.5);
    EXPECT_FLOAT_EQ(frame->patternSpacing(), 1.1f);
    // The ticks take the colour of the frame.
    EXPECT_EQ(frame->tickColor(), frame->color());
    EXPECT_EQ(frame->plotSize(), QSizeF(640, 480));
    EXPECT_EQ(plot.plotComments(), QStringLiteral("Older plot\ncomments"));

    const auto *xTitle = kind<PlotLabels>(plot, 5);
    EXPECT_EQ(xTitle->label(), QStringLiteral("Time (s)"));
    EXPECT_EQ(kind<PlotLabels>(plot, 6)->label(), QStringLiteral("Stress^{2} (MPa)"));
    EXPECT_EQ(xTitle->fontName(), QStringLiteral("Times"));
    EXPECT_EQ(xTitle->fontStyle(), 2);
    EXPECT_FLOAT_EQ(xTitle->fontSize(), 20);
    EXPECT_EQ(xTitle->color(), rgb(0.2, 0.4, 0.6));

    const auto *x = kind<PlotAxisLabels>(plot, 2);
    const auto *y = kind<PlotAxisLabels>(plot, 3);
    EXPECT_TRUE(x->automatic());
    // Only the Y scale is manual, so its stored limits of -5 and 25 must come through unchanged
    // and not be worked out again from the data.
    EXPECT_FALSE(y->automatic());
    EXPECT_FALSE(y->isLog());
    EXPECT_TRUE(y->includeZero());
    EXPECT_EQ(y->axisArray(), (QList<double>{-5, 25, 5, 4}));
    EXPECT_EQ(QList<bool>({y->frameInside(), y->frameOutside(), y->axesInside(), y->axesOutside()}),
              QList<bool>({true, false, true, true}));
    EXPECT_EQ(y->fontName(), QStringLiteral("Helvetica"));
    EXPECT_FLOAT_EQ(y->fontSize(), 14);

    const std::vector<PlotArray *> sets = plot.dataSets();
    // Asserted because both sets are read by index below.
    ASSERT_EQ(sets.size(), 2u);
    const PlotArray &stress = *sets[0];
    EXPECT_EQ(stress.plotName(), QStringLiteral("Stress"));
    EXPECT_EQ(std::vector<double>(stress.xData().begin(), stress.xData().end()), (std::vector<double>{0, 1, 2, 3}));
    EXPECT_EQ(std::vector<double>(stress.yData().begin(), stress.yData().end()),
              (std::vector<double>{1.5, 4, 9.25, 16}));
    // The four error arrays may be absent, so they are checked before being dereferenced.
    ASSERT_TRUE(stress.xplus() && stress.xminus() && stress.yplus() && stress.yminus());
    EXPECT_DOUBLE_EQ((*stress.xminus())[3], 0.1);
    EXPECT_DOUBLE_EQ((*stress.yplus())[0], 1);
    EXPECT_EQ(stress.lineType(), 3);
    EXPECT_EQ(stress.symbolType(), PlotArray::SymbolNone + 2);
    EXPECT_FLOAT_EQ(stress.symbolSize(), 2);
    EXPECT_FLOAT_EQ(stress.symbolLineWidth(), 0.25f);
    EXPECT_EQ(stress.symbolLineColor(), rgb(0, 0.5, 0));
    EXPECT_EQ(stress.symbolFillColor(), rgb(1, 0.5, 0));
    EXPECT_FLOAT_EQ(stress.errorBarLineWidth(), 0.3f);
    EXPECT_FLOAT_EQ(stress.errorBarSize(), 1.5f);
    EXPECT_EQ(stress.errorBarLineColor(), rgb(0, 0, 1));
    EXPECT_FALSE(stress.hideErrorBars());
    EXPECT_DOUBLE_EQ(stress.transparency(), 0.25);
    EXPECT_FLOAT_EQ(stress.statsTolerance(), 0.5f);
    EXPECT_EQ(stress.errorBarType(), 2);
    EXPECT_EQ(stress.patternType(), 3);
    EXPECT_EQ(stress.boxFillColor(), rgb(0.9, 0.9, 0.2));
    EXPECT_DOUBLE_EQ(stress.boxTransparency(), 0.4);
    EXPECT_EQ(stress.color(), rgb(0.8, 0.1, 0.1));
    EXPECT_FLOAT_EQ(stress.objLineWidth(), 0.35f);
    // Below the smallest x, which is 0, so the range reaches further than the points themselves.
    EXPECT_NEAR(stress.range().xmin, -0.05, 1e-6);
    EXPECT_EQ(sets[1]->plotName(), QStringLiteral("Strain"));
    ASSERT_TRUE(sets[1]->yminus());

    const auto *text = kind<PlotText>(plot, 4);
    EXPECT_EQ(text->label(), QStringLiteral("Peak"));
    EXPECT_EQ(text->pt(), QPointF(2.5, 12));
    EXPECT_EQ(text->fontName(), QStringLiteral("Courier"));
    EXPECT_EQ(text->fontStyle(), 1);

    const QPageLayout page = document->printSettings().pageLayout;
    EXPECT_EQ(page.orientation(), QPageLayout::Landscape);
    EXPECT_EQ(page.pageSize().id(), QPageSize::Letter);
    // QMarginsF takes left, top, right and bottom, so these are 18, 22, 20 and 24 points. Four
    // different values reveal any two that are swapped.
    EXPECT_EQ(page.margins(QPageLayout::Point), QMarginsF(18, 22, 20, 24));
}

// An archive with keys left out must still open, with a fixed value for each gap. These values are
// not all zero: the error bar type becomes 1, the pattern spacing 0.7 and the title size 18.
TEST_F(PlotArchiveTest, MissingKeysGiveTheirDefaults)
{
    QString error;
    std::unique_ptr<PlotDocument> document = open(fixturePath("sparse.wzplt"), &error);
    ASSERT_TRUE(error.isNull()) << qPrintable(error);
    const PlotHeader &plot = *document->plotObjects();
    const PlotArray &set = *plot.dataSets().at(0);
    EXPECT_EQ(set.plotName(), QStringLiteral("unnamed"));
    EXPECT_EQ(set.errorBarType(), 1);
    EXPECT_EQ(set.lineType(), 0);
    EXPECT_FLOAT_EQ(set.symbolSize(), 0);
    EXPECT_FALSE(set.xplus());
    // The last object must be a shape, since a cast to a reference throws for any other type.
    EXPECT_EQ(dynamic_cast<const PlotArrow &>(*plot.objects().back()).shapeType(), 0);
    const auto *scale = kind<PlotAxisLabels>(plot, 2);
    EXPECT_EQ(QList<bool>({scale->frameInside(), scale->frameOutside(), scale->axesInside(), scale->axesOutside()}),
              QList<bool>({true, false, true, true}));
    const auto *title = kind<PlotLabels>(plot, 5);
    EXPECT_EQ(title->label(), QString());
    EXPECT_EQ(title->fontName(), QStringLiteral("Helvetica"));
    EXPECT_FLOAT_EQ(title->fontSize(), 18);
    const PlotFrame *frame = kind<PlotFrame>(plot, 1);
    EXPECT_DOUBLE_EQ(frame->transparency(), 0);
    // With no edge colour stored, the edge follows the background.
    EXPECT_EQ(frame->edgeColor(), frame->backgroundColor());
    EXPECT_FLOAT_EQ(frame->patternSpacing(), 0.7f);
    // A default QSizeF is invalid, which here means that no size was saved.
    EXPECT_EQ(frame->plotSize(), QSizeF());
    EXPECT_TRUE(plot.plotComments().isEmpty());
}

// The fixture holds one shape of each type from 0 to 4, and the list must keep their order.
TEST_F(PlotArchiveTest, EachShapeKindAndTheBarChartOpen)
{
    QString error;
    std::unique_ptr<PlotDocument> shapes = open(fixturePath("shapes.wzplt"), &error);
    ASSERT_TRUE(error.isNull()) << qPrintable(error);
    std::vector<int> kinds;
    for (const auto &object : shapes->plotObjects()->objects()) {
        // Skips the frame, titles and scales, which share the list with the shapes.
        if (const auto *shape = dynamic_cast<const PlotArrow *>(object.get()))
            kinds.push_back(shape->shapeType());
    }
    EXPECT_EQ(kinds, (std::vector<int>{0, 1, 2, 3, 4}));

    std::unique_ptr<PlotDocument> bars = open(fixturePath("bars.wzplt"), &error);
    ASSERT_TRUE(error.isNull()) << qPrintable(error);
    const PlotArray &counts = *bars->plotObjects()->dataSets().at(0);
    EXPECT_EQ(counts.symbolType(), PlotArray::SymbolVerticalBar);
    EXPECT_EQ(counts.count(), 3u);
    EXPECT_EQ(kind<PlotText>(*bars->plotObjects(), 4)->label(), QStringLiteral("Bars"));
}

// Converts each fixture from archive to text by saving it in place, then checks that nothing was
// lost by comparing object text, comments, page layout and exported data.
TEST_F(PlotArchiveTest, SavedAsTextAndReopenedEqual)
{
    for (const char *name : {"plot.wzplt", "bars.wzplt", "shapes.wzplt", "sparse.wzplt", "xml-plot.wzplt"}) {
        // Works on a copy because save() writes back to the path the document was opened from,
        // which would replace the fixture.
        const QString path = writeCopy(bytesOf(fixturePath(QLatin1String(name))), QStringLiteral("old.wzplt"));
        QString error;
        std::unique_ptr<PlotDocument> document = open(path, &error);
        ASSERT_TRUE(error.isNull()) << name << ": " << qPrintable(error);
        // Taken before the save, so it records what the archive gave.
        const QString text = objectsText(*document);
        // From now on the file is plot document text.
        ASSERT_TRUE(document->save().isNull()) << name;
        EXPECT_TRUE(bytesOf(path).startsWith("#BrixholtJ Document\n")) << name;
        std::unique_ptr<PlotDocument> again = open(path, &error);
        ASSERT_TRUE(error.isNull()) << name << ": " << qPrintable(error);
        EXPECT_EQ(objectsText(*again), text) << name;
        // Trimmed on both sides, so white space around the comments may change on the way through
        // text.
        EXPECT_EQ(again->plotObjects()->plotComments().trimmed(), document->plotObjects()->plotComments().trimmed());
        EXPECT_EQ(again->printSettings().pageLayout, document->printSettings().pageLayout);
        EXPECT_EQ(PlotDataExport::exportData(*again->plotObjects()), PlotDataExport::exportData(*document->plotObjects()));
    }
}

// A refused file must report why and leave the document as if nothing had been read, with no
// half-loaded objects.
TEST_F(PlotArchiveTest, DamagedOrNewerArchivesFailTheOpenAndLeaveNothing)
{
    const QByteArray plot = bytesOf(fixturePath("plot.wzplt"));
    struct Case
    {
        const char *what;
        QByteArray bytes;
        const char *message;
    };
    // Each message is matched by a fragment, so the wording around it may change. For the bad
    // offset table, the last eight bytes are replaced because a binary property list keeps the
    // table's position there, and all ones points far outside the file.
    const Case cases[] = {
        {"a too new class version", bytesOf(fixturePath("too-new.wzplt")),
         "This file's version is not supported by this plot document."},
        {"a reference past the end", bytesOf(fixturePath("past-end.wzplt")), "does not exist"},
        {"a list that holds itself", bytesOf(fixturePath("self-list.wzplt")), "cycle"},
        {"bytes of no archive", QByteArray("PK\x03\x04 not a plot at all"), "neither plot document text nor"},
        {"the older sequential archive", QByteArray("\x04\x0bstreamtyped\x81\xe8\x03\x84\x01@"), "typedstream"},
        {"three bytes", QByteArray("bpl"), "too short"},
        {"a bad offset table", plot.left(plot.size() - 8) + QByteArray(8, '\xff'), "offset table"},
    };
    for (const Case &c : cases) {
        QString error;
        std::unique_ptr<PlotDocument> document = open(writeCopy(c.bytes, QStringLiteral("bad.wzplt")), &error);
        EXPECT_TRUE(error.contains(QLatin1String(c.message))) << c.what << ": " << qPrintable(error);
        // The archive has 8 objects and the untouched document 5, so any other count means that
        // some were added or lost.
        EXPECT_EQ(document->plotObjects()->numObjects(), 5) << c.what;
        // The frame in plot.wzplt has its major grid on, so an off grid shows that the archived
        // frame was not taken over.
        EXPECT_FALSE(kind<PlotFrame>(*document->plotObjects(), 1)->majorGrid()) << c.what;
    }
    // Cut short anywhere, an archive is refused.
    for (qsizetype cut = 4; cut < plot.size(); cut += 10) {
        QString error;
        std::unique_ptr<PlotDocument> document = open(writeCopy(plot.left(cut), QStringLiteral("cut.wzplt")), &error);
        EXPECT_FALSE(error.isNull()) << "cut at " << cut;
        EXPECT_EQ(document->plotObjects()->numObjects(), 5) << "cut at " << cut;
    }
}

TEST_F(PlotArchiveTest, BatchPrintsTheDataAsExportDataWritesIt)
{
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    // The file name's ending is matched without regard to case.
    ASSERT_TRUE(PlotBatch::isPlotFile(QStringLiteral("OLD.WZPLT")));
    EXPECT_EQ(PlotBatch::printPlotFile(fixturePath("plot.wzplt"), outStream, errStream), 0) << qPrintable(err);
    // Flushed before `out` is read, so that buffered text is not missed.
    outStream.flush();
    std::unique_ptr<PlotDocument> document = open(fixturePath("plot.wzplt"));
    EXPECT_EQ(out, PlotDataExport::exportData(*document->plotObjects()));
    EXPECT_TRUE(out.contains(QStringLiteral("Stress")));
    EXPECT_TRUE(err.isEmpty());

    // A failed file gives 1 in place of 0, and the error line has the path in front of the
    // message.
    EXPECT_EQ(PlotBatch::printPlotFile(fixturePath("too-new.wzplt"), outStream, errStream), 1);
    errStream.flush();
    EXPECT_TRUE(err.endsWith(QStringLiteral("too-new.wzplt: This file's version is not supported by this plot document.\n")))
        << qPrintable(err);
}

TEST_F(PlotArchiveTest, TheWindowOpensAtTheSavedPlotSize)
{
    PlotDocument *document = new PlotDocument;
    ASSERT_TRUE(document->readFromFile(fixturePath("plot.wzplt"), PlotDocument::TypeName).isNull());
    PlotDocument::showWindowFor(document);
    // The size is checked only once the window is on screen, since layout may still change it
    // before then.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(document->window()));
    // The saved size applies to the plot view and not to the window around it.
    EXPECT_EQ(document->plotView()->size(), QSize(640, 480));
    document->window()->close();
    // The test made the document with new, so it deletes it once the window is closed.
    delete document;
}

// Settings may hold archived objects as raw bytes. The colour is stored in a binary file and the
// font in XML, and both must be read back.
TEST_F(PlotArchiveTest, ArchivedColoursFontsAndPrintSettingsInTheSettings)
{
    const QString platform = QStringLiteral(CORVANTA_SOURCE_DIR "/tests/platform/archives/");
    UserDefaults &defaults = UserDefaults::standard();
    defaults.setValue(QStringLiteral("Object color"), bytesOf(platform + "rgb.bplist"));
    defaults.setValue(QStringLiteral("Label font"), bytesOf(platform + "font.xml"));
    // Black is only the fallback, so getting the expected colour proves that the bytes were read.
    // Comparing rgba() values rounds both sides to 8 bits a channel and includes the alpha.
    EXPECT_EQ(PlotDefaults::unarchiveColor(QStringLiteral("Object color"), Qt::black).rgba(),
              QColor::fromRgbF(0.25f, 0.5f, 0.75f, 0.5f).rgba());
    const QFont font = PlotDefaults::unarchiveFont(QStringLiteral("Label font"), QFont());
    EXPECT_EQ(font.family(), QStringLiteral("Courier"));
    EXPECT_DOUBLE_EQ(font.pointSizeF(), 11);
    // A new plot object takes the archived colour.
    EXPECT_EQ(PlotArray().color().rgba(), QColor::fromRgbF(0.25f, 0.5f, 0.75f, 0.5f).rgba());
    // Removed because new plot objects take their colour from this setting, and later tests would
    // see it.
    defaults.removeValue(QStringLiteral("Object color"));
    defaults.removeValue(QStringLiteral("Label font"));

    const std::optional<PlotPrintSettings> print = PlotPrintSettings::unarchive(bytesOf(platform + "print.bplist"));
    ASSERT_TRUE(print);
    EXPECT_EQ(print->pageLayout.orientation(), QPageLayout::Landscape);
    // 36 points is half an inch on each side.
    EXPECT_EQ(print->pageLayout.margins(QPageLayout::Point), QMarginsF(36, 36, 36, 36));
}
