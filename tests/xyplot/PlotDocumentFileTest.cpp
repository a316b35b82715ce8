// A plot document written by hand in the file format: every command reaches its object, and the
// document writes back what it read.
#include "XyPlotFixture.h"

#include "platform/TestAlertResponder.h"
#include "support/TestEnvironment.h"
#include "xyplot/ColorStrings.h"
#include "xyplot/PlotArray.h"
#include "xyplot/PlotArrow.h"
#include "xyplot/PlotAxisLabels.h"
#include "xyplot/PlotFrame.h"
#include "xyplot/PlotLabels.h"
#include "xyplot/PlotText.h"
#include "xyplot/window/PlotDocument.h"

#include <QFile>

namespace {

class PlotDocumentFileTest : public XyPlotTest
{
protected:
    // Colours are compared as the text they are saved as: a known colour by its name, such as red,
    // another as four quoted numbers with four decimals.
    static QString colour(const QColor &color) { return ColorStrings::colorAsString(color); }
    static QString fixture(const char *name) { return QStringLiteral(CORVANTA_TEST_SOURCE_DIR "/documents/") + name; }
    // A test reaches an object by its position in the plot. The cast checks the concrete type
    // found there, and the index goes into the failure message.
    template <class T>
    static T &object(const PlotHeader &plot, std::size_t index)
    {
        auto *found = dynamic_cast<T *>(plot.objects().at(index).get());
        EXPECT_NE(found, nullptr) << index;
        return *found;
    }
    static void expectFont(const PlotFontObject &o, const char *name, int style, float size, const char *color)
    {
        EXPECT_EQ(o.fontName(), QString::fromLatin1(name));
        EXPECT_EQ(o.fontStyle(), style);
        EXPECT_EQ(o.fontSize(), size);
        EXPECT_EQ(colour(o.color()), QString::fromLatin1(color));
    }
    // The assertion returns from this helper alone, so a missing list is reported without being
    // read and the calling test goes on.
    static void expectValues(const std::optional<PlotValueList> &list, const std::vector<double> &values)
    {
        ASSERT_TRUE(list.has_value());
        EXPECT_EQ(list->values(), values);
    }
};

// The document is checked object by object first and as saved text last. The text alone would not
// tell whether a value reached the right object, since a command misread and written back
// unchanged looks the same.
TEST_F(PlotDocumentFileTest, AHandWrittenDocumentReadsWholeAndWritesBackTheSame)
{
    // The alert recorder is shared between tests, so it has to be empty before the count of one
    // below means anything.
    TestEnvironment::alerts().clear();
    PlotDocument document;
    ASSERT_TRUE(document.readFromFile(fixture("handwritten.wzltj"), PlotDocument::TypeName).isNull());
    // A newer version says so once and reads on; the unknown block is skipped.
    ASSERT_EQ(TestEnvironment::alerts().records().size(), 1);
    EXPECT_EQ(TestEnvironment::alerts().records()[0].alert.message,
              "The opening file's version (5) is newer then supported by this application");
    const PlotHeader &plot = *document.plotObjects();
    EXPECT_EQ(plot.plotComments(), "Loads on the left support\nmeasured twice\n");
    // Thirteen is five basic objects, two data sets, one text and five shapes, at positions 0 to
    // 4, 5 to 6, 7 and 8 to 12. The positions used below hold only if this count does.
    ASSERT_EQ(plot.numObjects(), 13);
    for (int i = 0; i < plot.numObjects(); ++i)
        EXPECT_EQ(plot.objects()[std::size_t(i)]->objId(), i);

    const auto &frame = object<PlotFrame>(plot, 0);
    EXPECT_FALSE(frame.frameWithBox());
    EXPECT_EQ(frame.origin(), QPointF(0.5, -1.25));
    EXPECT_TRUE(frame.labelsOnAxes());
    EXPECT_EQ(colour(frame.tickColor()), "red");
    // The background's alpha is held apart from the colour as transparency, so the colour reads as
    // opaque, with 1.0000 last, beside a transparency of 0.25.
    EXPECT_EQ(colour(frame.backgroundColor()), "\"(0.2000 0.4000 0.6000 1.0000)\"");
    EXPECT_NEAR(frame.transparency(), 0.25, 1e-4);
    EXPECT_TRUE(frame.useSeparateEdgeColor());
    EXPECT_EQ(colour(frame.edgeColor()), "yellow");
    EXPECT_FLOAT_EQ(float(frame.edgeTransparency()), 0);
    EXPECT_EQ(frame.objLineWidth(), 0.3f);
    EXPECT_EQ(frame.tickSize(), 2.0f);
    EXPECT_TRUE(frame.majorGrid());
    EXPECT_FALSE(frame.minorGrid());
    EXPECT_EQ(frame.patternSpacing(), 0.9f);
    EXPECT_EQ(frame.plotSize(), QSizeF(640, 420));
    EXPECT_EQ(colour(frame.color()), "blue");

    const auto &xTitle = object<PlotLabels>(plot, 1);
    EXPECT_EQ(xTitle.ptag(), PlotObject::XAxisTitleKind);
    EXPECT_EQ(xTitle.label(), "Time t_{0}");
    expectFont(xTitle, "Helvetica", 2, 24, "black");
    const auto &yTitle = object<PlotLabels>(plot, 2);
    EXPECT_EQ(yTitle.label(), "Stress^2");
    expectFont(yTitle, "Helvetica", 1, 16, "purple");

    // One row holds what a scale object should have read. The row number is added to object
    // position 3, so the x axis must come first.
    struct Axis
    {
        double dmin, dmax, dint;
        int dminor;
        bool automatic, isLog, includeZero;
        bool sides[4];
        int style;
        float size;
        const char *color;
    };
    // The four side flags are frame inside, frame outside, axes inside and axes outside. The
    // second row is the exact opposite of the first, so a flag stuck at one value fails in one of
    // them.
    const Axis axes[] = {{0, 10, 2, 1, false, false, true, {true, false, true, true}, 0, 14, "gray"},
                         {1, 1000, 1, 0, false, true, false, {false, true, false, false}, 3, 12.5f, "black"}};
    for (std::size_t i = 0; i < 2; ++i) {
        // Names the row in each failure, also in those raised inside expectFont, whose own line is
        // the same for both axes.
        SCOPED_TRACE(i);
        const auto &scale = object<PlotAxisLabels>(plot, 3 + i);
        const Axis &a = axes[i];
        EXPECT_EQ(scale.ptag(), i == 0 ? PlotObject::XAxisScaleKind : PlotObject::YAxisScaleKind);
        EXPECT_EQ(scale.axis().dmin, a.dmin);
        EXPECT_EQ(scale.axis().dmax, a.dmax);
        EXPECT_EQ(scale.axis().dint, a.dint);
        EXPECT_EQ(scale.axis().dminor, a.dminor);
        EXPECT_EQ(scale.automatic(), a.automatic);
        EXPECT_EQ(scale.isLog(), a.isLog);
        EXPECT_EQ(scale.includeZero(), a.includeZero);
        EXPECT_EQ(scale.frameInside(), a.sides[0]);
        EXPECT_EQ(scale.frameOutside(), a.sides[1]);
        EXPECT_EQ(scale.axesInside(), a.sides[2]);
        EXPECT_EQ(scale.axesOutside(), a.sides[3]);
        expectFont(scale, "Helvetica", a.style, a.size, a.color);
    }

    const auto &loads = object<PlotArray>(plot, 5);
    EXPECT_EQ(loads.shapeType(), -1);
    EXPECT_EQ(loads.plotName(), "Loads");
    EXPECT_EQ(colour(loads.color()), "red");
    EXPECT_EQ(loads.lineType(), PlotArray::DashedLine);
    EXPECT_EQ(loads.objLineWidth(), 0.5f);
    EXPECT_EQ(loads.symbolType(), PlotArray::SymbolSquare + 1);
    EXPECT_EQ(loads.patternType(), 2);
    EXPECT_EQ(loads.symbolLineWidth(), 0.3f);
    EXPECT_EQ(loads.symbolSize(), 2.0f);
    EXPECT_EQ(colour(loads.symbolLineColor()), "blue");
    EXPECT_EQ(colour(loads.symbolFillColor()), "\"(0.2000 0.4000 0.6000 1.0000)\"");
    EXPECT_NEAR(loads.transparency(), 0.5, 1e-4);
    EXPECT_EQ(loads.errorBarType(), 3);
    EXPECT_TRUE(loads.hideErrorBars());
    EXPECT_EQ(loads.errorBarSize(), 2.5f);
    EXPECT_EQ(loads.errorBarLineWidth(), 0.25f);
    EXPECT_EQ(colour(loads.errorBarLineColor()), "green");
    EXPECT_EQ(loads.statsTolerance(), 0.1f);
    EXPECT_EQ(colour(loads.boxFillColor()), "yellow");
    EXPECT_EQ(loads.xData().values(), (std::vector<double>{1, 2.5, 4}));
    EXPECT_EQ(loads.yData().values(), (std::vector<double>{2, 4, -1.5e-5}));
    // Each list has one entry per point. The first point's entries are 0.1, 0.2, 0.3 and 0.4, so
    // lists that changed places would show.
    expectValues(loads.xplus(), {0.1, 0, 0.25});
    expectValues(loads.xminus(), {0.2, 0.05, 0.25});
    expectValues(loads.yplus(), {0.3, 1, 0});
    expectValues(loads.yminus(), {0.4, 0.5, 0});

    // A set in the first style writes and reads only its name.
    const auto &plain = object<PlotArray>(plot, 6);
    // Defaults are taken from a new set rather than written out, so the test still holds when a
    // default changes.
    const PlotArray fresh;
    EXPECT_EQ(plain.plotName(), "plain");
    EXPECT_EQ(plain.lineType(), fresh.lineType());
    EXPECT_EQ(plain.symbolType(), fresh.symbolType());
    EXPECT_EQ(plain.objLineWidth(), fresh.objLineWidth());
    EXPECT_EQ(plain.color(), fresh.color());
    EXPECT_EQ(plain.xData().values(), (std::vector<double>{0, 10}));
    EXPECT_EQ(plain.yData().values(), (std::vector<double>{1, 11}));

    const auto &label = object<PlotText>(plot, 7);
    EXPECT_EQ(label.pt(), QPointF(1.5, 2));
    // The tab belongs to the label, although a tab also parts a command from its arguments in the
    // file.
    EXPECT_EQ(label.label(), "Peak\tload");
    expectFont(label, "Helvetica", 1, 14.5f, "green");

    const char *names[] = {"arrow", "double arrow", "rectangle", "oval", "line"};
    // The kind serves as index into names and as offset from position 8, so the enumeration has to
    // run from 0 to 4 in the order of names.
    for (int kind = PlotArrow::Arrow; kind <= PlotArrow::Line; ++kind) {
        SCOPED_TRACE(kind);
        const bool boxed = kind == PlotArrow::Rectangle || kind == PlotArrow::Oval;
        const auto &shape = object<PlotArrow>(plot, 8 + std::size_t(kind));
        EXPECT_EQ(shape.shapeType(), kind);
        EXPECT_EQ(shape.plotName(), QString::fromLatin1(names[kind]));
        EXPECT_EQ(colour(shape.color()), "orange");
        EXPECT_EQ(shape.lineType(), PlotArray::DottedLine);
        // Only the rectangle has 0.4, so a width carried over from one shape to the next would
        // show.
        EXPECT_EQ(shape.objLineWidth(), kind == PlotArrow::Rectangle ? 0.4f : 0.2f);
        EXPECT_EQ(shape.symbolLineWidth(), boxed ? 0.15f : 0.3f);
        EXPECT_EQ(shape.symbolSize(), 2.0f);
        EXPECT_EQ(colour(shape.symbolLineColor()), "blue");
        EXPECT_EQ(colour(shape.symbolFillColor()), boxed ? "red" : "white");
        EXPECT_NEAR(shape.transparency(), boxed ? 0.5 : 0, 1e-4);
        EXPECT_EQ(shape.xData().values(), (std::vector<double>{1.0 + kind, 3.0 + kind}));
        EXPECT_EQ(shape.yData().values(), (std::vector<double>{2.5, 4.25}));
    }

    const PlotPrintSettings &print = document.printSettings();
    EXPECT_EQ(print.pageLayout.pageSize().id(), QPageSize::A4);
    EXPECT_EQ(print.pageLayout.orientation(), QPageLayout::Landscape);
    EXPECT_EQ(print.pageLayout.margins(QPageLayout::Point), QMarginsF(20, 30, 40, 50));
    EXPECT_EQ(print.printer.value("copies").toInt(), 2);
    EXPECT_EQ(print.printer.value("printerName").toString(), "Lab");

    // Written back: the same text, at this version and without the block nothing here reads.
    QFile expected(fixture("handwritten-saved.wzltj"));
    // Opened without the text flag, so line endings are compared as well.
    ASSERT_TRUE(expected.open(QIODevice::ReadOnly));
    EXPECT_EQ(document.dataOfTypeForTest().toStdString(), expected.readAll().toStdString());
}

} // namespace
