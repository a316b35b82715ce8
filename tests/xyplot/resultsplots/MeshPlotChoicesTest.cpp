// The mesh sheet's choices without its window: line kinds by the kind of results, the archive
// the slider starts at and its wrapping arrows, and the request options.
#include "MPMResultsFolder.h"

#include "results/ResultsDocument.h"
#include "xyplot/resultsplots/MeshPlotChoices.h"

#include <gtest/gtest.h>

TEST(MeshPlotChoices, theMPMMenuHoldsEveryQuantityItNames)
{
    int crackItems = 0;
    for (const MeshPlotChoices::MenuItem &item : MeshPlotChoices::mpmQuantityMenu()) {
        // A title is empty exactly when the tag is 0, so an entry without text can never stand for
        // a quantity and a named one always has a tag to plot.
        EXPECT_EQ(item.title.isEmpty(), item.tag == 0) << qPrintable(item.title) << item.tag;
        // The bool adds as 0 or 1, which makes the sum a count of the crack entries.
        crackItems += MeshPlotChoices::isCrackItem(item.tag);
    }
    EXPECT_EQ(crackItems, 8);
    EXPECT_EQ(MeshPlotChoices::mpmQuantityMenu().front().title, QStringLiteral("Stress"));
    EXPECT_EQ(MeshPlotChoices::mpmQuantityMenu().back().tag, 35);
}

TEST(MeshPlotChoices, lineKindsFollowTheResults)
{
    struct Case
    {
        int np;
        QStringList items;
        QString tipOfLast;
    };
    const Case cases[] = {
        {11, {"x =", "y =", "D =", "T =", "Particles", "Initial Particles", "Histogram"},
         "Histogram with entered box width"},
        {13, {"r =", "z =", "D =", "T =", "Particles", "Initial Particles", "Histogram"},
         "Histogram with entered box width"},
        {1, {"x =", "y =", "D =", "T ="}, "Expression for T as a function #D"},
        {12, {"Particles", "Initial Particles", "Histogram"}, "Histogram with entered box width"},
    };
    for (const Case &c : cases) {
        ResultsDocument doc;
        doc.setNp(c.np);
        const QStringList items = MeshPlotChoices::lineKindItems(doc);
        EXPECT_EQ(items, c.items) << c.np;
        // The tip is looked up by position in the list offered for this document, not by request
        // kind: the last row is 6 for np 11 but 2 for np 12, and both give the histogram tip.
        EXPECT_EQ(MeshPlotChoices::lineKindTip(int(items.size()) - 1, doc), c.tipOfLast) << c.np;
    }
    ResultsDocument axisymmetric;
    axisymmetric.setNp(13);
    EXPECT_EQ(MeshPlotChoices::lineKindTip(0, axisymmetric), QStringLiteral("Expression for R as a function #Z"));
}

TEST(MeshPlotChoices, theSliderStartsAtTheAskedOrLoadedArchiveAndWraps)
{
    // The last values are shared between sheets, so they are reset here and again at the end;
    // otherwise choices from one test would be the starting point of another.
    MeshPlotChoices::resetLastValues();
    MPMResultsFolder results;
    for (int s = 0; s < 3; ++s)
        results.steps.append(MPMResultsFolder::simpleStep(10 * (s + 1), 0.5 * (s + 1)));
    ResultsDocument doc;
    ASSERT_TRUE(results.parse(doc).isNull());

    MeshPlotChoices choices;
    choices.open(doc);
    // The slider counts archives from 1 while the document counts from 0. With nothing loaded it
    // starts at 1, and after readArchive(1) it stands at 2.
    EXPECT_EQ(choices.archive, 1);
    ASSERT_TRUE(doc.readArchive(1));
    choices.open(doc);
    EXPECT_EQ(choices.archive, 2);
    PlotRequestProperties request;
    // The requested archive wins over the loaded one at the next open: 3 is kept although archive
    // 2 is loaded, and the sheet hands it on as selectedTime 3 - 1 = 2.
    request.set(QStringLiteral("Archive"), 3);
    request.set(QStringLiteral("Variable"), 6);
    request.set(QStringLiteral("ContourRange"), QStringLiteral("0.25"));
    request.applyTo(choices.setters());
    choices.open(doc);
    EXPECT_EQ(choices.archive, 3);
    EXPECT_EQ(choices.functionVariable, 6);
    const MeshPlotSheetValues values = choices.sheetValues(false);
    EXPECT_EQ(values.kind, MeshPlotRequest::Histogram);
    EXPECT_EQ(values.selectedTime, 2);
    EXPECT_DOUBLE_EQ(values.halfWidth, 0.25);
    // A new sheet starts from the line kind a request set.
    EXPECT_EQ(MeshPlotChoices().functionVariable, 6);

    // The arguments are the current archive, the step and the number of archives. Stepping past
    // either end lands on the other: 3 + 1 gives 1, and 1 - 1 gives 3.
    EXPECT_EQ(MeshPlotChoices::steppedArchive(3, 1, 3), 1);
    EXPECT_EQ(MeshPlotChoices::steppedArchive(1, -1, 3), 3);
    EXPECT_EQ(MeshPlotChoices::steppedArchive(2, 1, 3), 3);

    // 3D results offer three kinds counted from 4; a position beyond them becomes the first.
    ResultsDocument threeD;
    threeD.setNp(12);
    // The choice is still 6 from the request above, which lies outside the three positions 0 to 2,
    // so opening resets it to 0.
    choices.open(threeD);
    EXPECT_EQ(choices.functionVariable, 0);
    choices.functionVariable = 2;
    // Position 2 becomes kind 4 + 2 = 6, the histogram.
    EXPECT_EQ(choices.sheetValues(true).kind, MeshPlotRequest::Histogram);
    MeshPlotChoices::resetLastValues();
}
