// The plot document text: written from a plot and read back into a new one.
#include "XyPlotFixture.h"

#include "support/TestEnvironment.h"
#include "platform/TestAlertResponder.h"
#include "xyplot/PlotArray.h"
#include "xyplot/PlotArrow.h"
#include "xyplot/PlotAxisLabels.h"
#include "xyplot/PlotFrame.h"
#include "xyplot/PlotLabels.h"
#include "xyplot/PlotPrintSettings.h"
#include "xyplot/PlotText.h"

#include <QDataStream>
#include <QEasingCurve>
#include <QFont>
#include <QIODevice>

class PlotFileTextTest : public XyPlotTest
{
protected:
    /// A new plot read from the text, with what the reader answered.
    std::unique_ptr<PlotHeader> reopen(const QString &text, std::optional<QByteArray> *print = nullptr)
    {
        // The basic objects must exist before the text is read: a block such as ZVPlotLabelY fills
        // the title already there, and NewerVersionsWarnAndReadOn counts on the total staying at
        // five.
        auto copy = std::make_unique<PlotHeader>(&canvas);
        copy->addBasicObjects();
        copy->setUpPlot();
        auto archive = copy->loadTextRepresentation(text);
        if (print)
            *print = archive;
        return copy;
    }
    template <class T>
    static T *kind(const PlotHeader &p, int ptag)
    {
        return dynamic_cast<T *>(p.findPlotElement(ptag));
    }
};

// Equal texts alone would miss a setting that neither writing nor reading handles, so the values
// set here are also checked one by one.
TEST_F(PlotFileTextTest, APlotComesBackAsItWasAndWritesTheSameText)
{
    kind<PlotLabels>(*plot, PlotObject::XAxisTitleKind)->setLabel("Time\t(s)");
    kind<PlotAxisLabels>(*plot, PlotObject::XAxisScaleKind)->setIsLog(true);
    kind<PlotFrame>(*plot, PlotObject::FrameKind)->setMajorGrid(true);
    // Comment lines that look like commands must come back as plain text, also one that already
    // begins with a backslash. The blank lines at the end are dropped, so what returns ends with
    // last and one newline.
    plot->setPlotComments("first\n#beginClass::ZVPlotText\n\\#beginClass::x\nlast\n\n  \n");
    // The header line names the set A and marks the third column as y errors: the rows give the
    // points (1, 2) and (2, 3) with errors 0.5 and 0.25.
    plot->readTable(QByteArray("#setName\tA\t#WzYError\n1\t2\t0.5\n2\t3\t0.25\n"), nullptr);
    plot->addPlotTextObj_at("note", QPointF(1.5, 2.5));
    PlotArrow::scriptAddLine(*plot, {0, 0, 1, 1});

    const QString text = plot->documentText(QByteArray());
    EXPECT_TRUE(text.startsWith("#BrixholtJ Document\n#version\t4\n#beginClass::ZVPlotComments\nfirst\n"));
    std::unique_ptr<PlotHeader> back = reopen(text);
    EXPECT_EQ(back->documentText(QByteArray()).toStdString(), text.toStdString());

    EXPECT_EQ(kind<PlotLabels>(*back, PlotObject::XAxisTitleKind)->label(), "Time\t(s)");
    EXPECT_TRUE(kind<PlotAxisLabels>(*back, PlotObject::XAxisScaleKind)->isLog());
    EXPECT_FALSE(kind<PlotAxisLabels>(*back, PlotObject::YAxisScaleKind)->includeZero());
    EXPECT_TRUE(kind<PlotFrame>(*back, PlotObject::FrameKind)->majorGrid());
    EXPECT_EQ(back->plotComments(), "first\n#beginClass::ZVPlotText\n\\#beginClass::x\nlast\n");
    // Five basic objects, then the set, the text and the line in the order they were added, at
    // positions 5, 6 and 7.
    ASSERT_EQ(back->numObjects(), 8);
    const auto &objects = back->objects();
    auto *a = dynamic_cast<PlotArray *>(objects[5].get());
    ASSERT_TRUE(a && a->shapeType() < 0);
    EXPECT_EQ(a->plotName(), "A");
    EXPECT_EQ(a->yplus()->values(), (std::vector<double>{0.5, 0.25}));
    auto *label = dynamic_cast<PlotText *>(objects[6].get());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->label(), "note");
    EXPECT_EQ(label->pt(), QPointF(1.5, 2.5));
    auto *line = dynamic_cast<PlotArrow *>(objects[7].get());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->shapeType(), PlotArrow::Line);
}

// Words in the first column make a set with x labels, a bar chart. Reading the saved text adds
// labelled points again, and that must not put a bar chart's usual style back over the saved
// choices.
TEST_F(PlotFileTextTest, ABarChartKeepsTheUsersStyleAndAxis)
{
    plot->readTable(QByteArray("a 1\nb 2\n"), nullptr);
    // The user's choices after the bar chart: no zero on the y axis, a solid line, no symbol.
    PlotArray *bars = plot->dataSets().back();
    bars->setLineType(PlotArray::SolidLine);
    bars->setSymbolType(PlotArray::SymbolNone);
    kind<PlotAxisLabels>(*plot, PlotObject::YAxisScaleKind)->setIncludeZero(false);
    std::unique_ptr<PlotHeader> back = reopen(plot->documentText(QByteArray()));
    EXPECT_FALSE(kind<PlotAxisLabels>(*back, PlotObject::YAxisScaleKind)->includeZero());
    ASSERT_EQ(back->numDataObjects(), 1);
    const PlotArray *barsBack = back->dataObjectAtIndex(0);
    ASSERT_TRUE(barsBack->xLabels());
    EXPECT_EQ(barsBack->lineType(), PlotArray::SolidLine);
    EXPECT_EQ(barsBack->symbolType(), PlotArray::SymbolNone);
}

TEST_F(PlotFileTextTest, SmallAndPreciseNumbersReadBackTheSame)
{
    // Six decimals once wrote this axis as 0 to 0 and put the label at the origin.
    auto *x = kind<PlotAxisLabels>(*plot, PlotObject::XAxisScaleKind);
    // With automatic limits on, the range set here could give way to one taken from the table read
    // below.
    x->setAutomatic(false);
    AxisProps range = x->axis();
    range.dmin = 1e-7;
    range.dmax = 5e-7;
    range.dint = 1e-7;
    x->setAxis(range);
    auto *y = kind<PlotAxisLabels>(*plot, PlotObject::YAxisScaleKind);
    y->setAutomatic(false);
    // Reloaded from the y axis, so that its interval and minor count stay its own and not those
    // just given to x.
    range = y->axis();
    // One third has no finite binary or decimal form; a double may need 17 significant digits to
    // read back unchanged, far more than six decimals give.
    range.dmin = 1.0 / 3;
    range.dmax = 123456.789012345;
    y->setAxis(range);
    auto *frame = kind<PlotFrame>(*plot, PlotObject::FrameKind);
    frame->setOrigin(QPointF(2.5e-7, -1.0 / 3));
    frame->setTickSize(1e-4f);
    auto label = plot->addPlotTextObj_at(QStringLiteral("tip"), QPointF(2e-7, 3e-7));
    label->setFontSize(12.345678f);
    plot->readTable(QByteArray("1 2\n3 4\n"), nullptr);
    plot->dataSets().back()->setObjLineWidth(1e-7f);

    const QString text = plot->documentText(QByteArray());
    std::unique_ptr<PlotHeader> back = reopen(text);
    for (int axis : {PlotObject::XAxisScaleKind, PlotObject::YAxisScaleKind}) {
        const AxisProps &was = kind<PlotAxisLabels>(*plot, axis)->axis();
        const AxisProps &is = kind<PlotAxisLabels>(*back, axis)->axis();
        EXPECT_EQ(is.dmin, was.dmin) << axis;
        EXPECT_EQ(is.dmax, was.dmax) << axis;
        EXPECT_EQ(is.dint, was.dint) << axis;
    }
    // The frame's origin and the label's anchor read back in single precision.
    EXPECT_EQ(kind<PlotFrame>(*back, PlotObject::FrameKind)->origin(), QPointF(2.5e-7f, float(-1.0 / 3)));
    EXPECT_EQ(kind<PlotFrame>(*back, PlotObject::FrameKind)->tickSize(), 1e-4f);
    auto *tip = kind<PlotText>(*back, PlotObject::TextKind);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->pt(), QPointF(2e-7f, 3e-7f));
    EXPECT_EQ(tip->fontSize(), 12.345678f);
    EXPECT_EQ(back->dataSets().back()->objLineWidth(), 1e-7f);
    EXPECT_EQ(back->documentText(QByteArray()).toStdString(), text.toStdString());
    // Numbers that six decimals hold keep the usual form.
    EXPECT_TRUE(text.contains("#setTicks\t0.250000,0.000100,false,false\n")) << text.toStdString();
}

TEST_F(PlotFileTextTest, NewerVersionsWarnAndReadOn)
{
    TestEnvironment::alerts().clear();
    // Three blocks: a known title, one of an unknown class, and a set with a name but no points.
    // The #setText of the unknown block must not reach the title before it, which stays Force, and
    // neither of the last two blocks adds an object.
    const QString text = "#BrixholtJ Document\n#version\t5\n#beginClass::ZVPlotLabelY\n#setText\tForce\n"
                         "#beginClass::ZVFutureThing\n#setText\tignored\n#beginClass::ZVPlotArray\n#setName\tempty\n";
    std::unique_ptr<PlotHeader> back = reopen(text);
    ASSERT_EQ(TestEnvironment::alerts().records().size(), 1);
    EXPECT_EQ(TestEnvironment::alerts().records()[0].alert.message,
              "The opening file's version (5) is newer then supported by this application");
    EXPECT_EQ(kind<PlotLabels>(*back, PlotObject::YAxisTitleKind)->label(), "Force");
    EXPECT_EQ(back->numObjects(), 5);
}

TEST_F(PlotFileTextTest, PrintSettingsTravelInTheirBlock)
{
    PlotPrintSettings settings;
    settings.pageLayout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 20, 30, 40));
    settings.printer = {{"copies", 3}, {"printerName", "Office"}};
    const QString text = plot->documentText(settings.archive());
    EXPECT_TRUE(text.contains("#beginClass::NSPrintInfo\n"));
    // The encoded archive is broken into lines of at most 64 characters that end in a carriage
    // return and a newline, unlike the command lines, which end in a newline alone.
    for (const QString &line : text.section("#beginClass::NSPrintInfo\n", 1).split("\r\n", Qt::SkipEmptyParts))
        EXPECT_LE(line.size(), 64);
    std::optional<QByteArray> archive;
    reopen(text, &archive);
    ASSERT_TRUE(archive.has_value());
    const std::optional<PlotPrintSettings> read = PlotPrintSettings::unarchive(*archive);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->pageLayout.pageSize().id(), QPageSize::A4);
    EXPECT_EQ(read->pageLayout.orientation(), QPageLayout::Landscape);
    EXPECT_EQ(read->pageLayout.margins(QPageLayout::Point), QMarginsF(10, 20, 30, 40));
    EXPECT_EQ(read->printer.value("copies").toInt(), 3);

    // A block another program wrote decodes to bytes that are no settings of ours.
    reopen("#BrixholtJ Document\n#version\t4\n#beginClass::NSPrintInfo\nBAtzdHJlYW10eXBlZIHoA4QBQISEhAtOU1By\r\n\n",
           &archive);
    ASSERT_TRUE(archive.has_value());
    EXPECT_FALSE(PlotPrintSettings::unarchive(*archive).has_value());
    EXPECT_FALSE(PlotPrintSettings::unarchive(settings.archive().left(20)).has_value());
}

TEST_F(PlotFileTextTest, PrintSettingsHoldOnlyTheirFields)
{
    // The archive as written, with `printer` in place of the settings' own printer fields.
    auto archived = [](qint32 id, QSizeF points, const QString &name, const QVariantMap &printer) {
        QByteArray data;
        QDataStream out(&data, QIODevice::WriteOnly);
        // A fixed stream version keeps the bytes the same whichever Qt 6 runs the test.
        out.setVersion(QDataStream::Qt_6_0);
        out << quint32(0x43565053) << quint16(1) << id << points << name << qint32(0) << QMarginsF(36, 36, 36, 36)
            << printer;
        return data;
    };
    const QSizeF letter(612, 792);
    // Values of other kinds could claim any size; they make the block one that is not ours.
    QEasingCurve curve(QEasingCurve::BezierSpline);
    for (int i = 0; i < 50; ++i)
        curve.addCubicBezierSegment(QPointF(0.1, 0.2), QPointF(0.3, 0.4), QPointF(0.5, 0.6));
    // The first three rows put a value of the wrong type under a known name, with 2.5 not accepted
    // as a number of copies; the last uses a name the settings do not have.
    const QVariantMap foreign[] = {
        {{"printerName", QFont("Helvetica", 12)}},
        {{"copies", curve}},
        {{"copies", 2.5}},
        {{"paper", 1}},
    };
    for (const QVariantMap &printer : foreign)
        EXPECT_FALSE(PlotPrintSettings::unarchive(archived(0, letter, "Letter", printer)).has_value()) << printer.firstKey().toStdString();

    // A text or a map claiming far more than the bytes hold is refused at once.
    QByteArray claim = archived(0, letter, "Letter", {});
    // A streamed QString is its length in bytes and then UTF-16 units, high byte first. Letter has
    // 6 units, so 12 bytes, 0x0c; the 0 and L after it tie the match to this text. The explicit
    // length of 6 is needed because a zero byte would otherwise end the literal.
    claim.replace(QByteArray("\x00\x00\x00\x0c\x00L", 6), QByteArray("\x7f\xff\xff\xfe\x00L", 6));
    EXPECT_FALSE(PlotPrintSettings::unarchive(claim).has_value());
    QByteArray count = archived(0, letter, "Letter", {});
    // An empty map is written as its count alone, and the map is the last field, so the final four
    // bytes are that count.
    count.replace(count.size() - 4, 4, QByteArray("\xff\xff\xff\xff", 4));
    EXPECT_FALSE(PlotPrintSettings::unarchive(count).has_value());

    // Sizes that are no page size, and page ids this program does not know.
    EXPECT_FALSE(PlotPrintSettings::unarchive(archived(30, QSizeF(qQNaN(), 792), "x", {})).has_value());
    // 1e300 is finite, so a test for NaN or infinity would let it pass; the size needs an upper
    // limit too.
    EXPECT_FALSE(PlotPrintSettings::unarchive(archived(30, QSizeF(1e300, 792), "x", {})).has_value());
    struct Case
    {
        qint32 id;
        QSizeF points;
        const char *name;
    };
    // Id, size and name need not agree: the last row has the id and name used for Letter above
    // with a page of 1 by 1 point.
    const Case cases[] = {{999, letter, "Mine"}, {-4, QSizeF(500, 500), "Square"}, {30, letter, ""}, {0, QSizeF(1, 1), "Letter"}};
    for (const Case &c : cases) {
        const std::optional<PlotPrintSettings> read =
            PlotPrintSettings::unarchive(archived(c.id, c.points, c.name, {{"copies", 2}, {"printerName", QString()}}));
        ASSERT_TRUE(read.has_value()) << c.id;
        // Reading may settle odd input into a known form, so the second reading is compared with
        // the first and not with the row.
        const std::optional<PlotPrintSettings> again = PlotPrintSettings::unarchive(read->archive());
        ASSERT_TRUE(again.has_value()) << c.id;
        EXPECT_TRUE(*again == *read) << c.id << " " << read->pageLayout.pageSize().name().toStdString() << " / "
                                     << again->pageLayout.pageSize().name().toStdString();
        // Equal bytes as well, or a document would change each time it is saved.
        EXPECT_EQ(again->archive(), read->archive()) << c.id;
    }
}
