// Cutting a results text into named sections, finding them by name and rebuilding the text.
#include "results/ResultsDocument.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Sections = std::vector<std::pair<QString, QString>>;

// Copies names and contents out in document order, because the document and its sections are gone
// when the function returns.
Sections sectionsOf(const QString &text)
{
    ResultsDocument document;
    document.setResults(text);
    Sections sections;
    for (const ResultSection &s : document.resultParts())
        sections.emplace_back(s.name(), s.content());
    return sections;
}

} // namespace

TEST(ResultSections, CuttingRules)
{
    struct Case
    {
        const char *name;
        QString text;
        Sections expected;
    };
    // The name drops the asterisks, the number with its point and one blank, and also a closing
    // parenthesis group: "***** 2. NODAL POINT COORDINATES (in mm)" becomes "NODAL POINT
    // COORDINATES". The content keeps the heading line as it was and loses only the white space at
    // its end. Whatever precedes the first heading is HEADER, even when it is blank, but an empty
    // text has no sections. A run's closing line, or a heading that cannot be read, ends the
    // cutting, and the text after it is dropped.
    const Case cases[] = {
        {"empty text", "", {}},
        {"no heading", "solver banner\nUnits: mm-g-ms\n \t\n\n", {{"HEADER", "solver banner\nUnits: mm-g-ms"}}},
        {"white only", " \n\t", {{"HEADER", ""}}},
        {"headings and the completion line",
         "banner\n\n***** 1. ANALYSIS DESCRIPTION\n\nTitle: t\n\n***** 2. NODAL POINT COORDINATES (in mm)\n\n 1 0 0\n"
         "\n***** TarvekFEA RUN COMPLETED\n----- ERROR DETAILS -----\nsegfault",
         {{"HEADER", "banner"},
          {"ANALYSIS DESCRIPTION", "***** 1. ANALYSIS DESCRIPTION\n\nTitle: t"},
          {"NODAL POINT COORDINATES", "***** 2. NODAL POINT COORDINATES (in mm)\n\n 1 0 0"},
          {"TarvekFEA RUN COMPLETED", "***** TarvekFEA RUN COMPLETED"}}},
        {"the application's closing lines",
         "out\n***** Corvanta RUN STOPPED   \nmore", {{"HEADER", "out"}, {"Corvanta RUN STOPPED   ", "***** Corvanta RUN STOPPED"}}},
        {"a row of asterisks ends the cutting", "head\n********************\n***** 1. LOST\n", {{"HEADER", "head"}}},
        {"a heading without a name ends the cutting", "head\n***** 7.\nrest", {{"HEADER", "head"}}},
        {"a short line ends the cutting", "head\n*****\n***** 1. LOST", {{"HEADER", "head"}}},
        {"a word after the parenthesis keeps the whole name", "h\n***** 3. X (mm) per node\nrow",
         {{"HEADER", "h"}, {"X (mm) per node", "***** 3. X (mm) per node\nrow"}}},
        {"two blanks after the point", "h\n***** 4.  NAME\n", {{"HEADER", "h"}, {" NAME", "***** 4.  NAME"}}},
        {"a name that starts with its parenthesis", "h\n***** 5. (odd)\n", {{"HEADER", "h"}, {"(odd)", "***** 5. (odd)"}}},
        {"carriage returns end lines", "h\r\n***** 12. STRAIN ENERGIES\r\n\r\n 1 2\r\n",
         {{"HEADER", "h"}, {"STRAIN ENERGIES", "***** 12. STRAIN ENERGIES\r\n\r\n 1 2"}}},
        {"asterisks inside a line find their line's heading", "x ***** 9. INNER\nz",
         {{"HEADER", "x"}, {"INNER", "***** 9. INNER\nz"}}},
    };
    for (const Case &c : cases) {
        const Sections got = sectionsOf(c.text);
        // The loop below indexes the expected list by the size of the result, so a different size
        // has to stop the test here.
        ASSERT_EQ(got.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].first, c.expected[i].first) << c.name << ", section " << i;
            EXPECT_EQ(got[i].second, c.expected[i].second) << c.name << ", section " << i;
        }
    }
}

TEST(ResultSections, LookupAndRebuild)
{
    ResultsDocument document;
    document.setResults("head\n***** 1. ARCHIVED ANALYSIS RESULTS (continued) list\nfirst\n"
                        "***** 2. NODES\nsecond\n***** 3. NODES\nthird\n");
    // The stored name is longer than the one asked for, since a word follows its parenthesis; a
    // match at the start of the name is enough.
    EXPECT_EQ(document.resultsSection(u"ARCHIVED ANALYSIS RESULTS"),
              "***** 1. ARCHIVED ANALYSIS RESULTS (continued) list\nfirst");
    // Two sections bear this name, and the first one wins.
    EXPECT_EQ(document.resultsSection(u"NODES"), "***** 2. NODES\nsecond");
    // The match works one way only: a section called NODES is not found by a longer name. The
    // answer is then empty but not null, as the next check shows.
    EXPECT_EQ(document.resultsSection(u"NODES AND ELEMENTS"), "");
    EXPECT_FALSE(document.resultsSection(u"NODES AND ELEMENTS").isNull());
    EXPECT_EQ(document.resultsSection(u"nodes"), "");
    // "HEAD" is the start of "HEADER", so the leading section is found. The lower-case "nodes"
    // above finds nothing, because case counts.
    EXPECT_EQ(document.resultsSection(u"HEAD"), "head");
    // Rebuilding puts two line ends after each section, so the text differs from the input, where
    // a single one separated them.
    EXPECT_EQ(document.results(), "head\n\n***** 1. ARCHIVED ANALYSIS RESULTS (continued) list\nfirst\n\n"
                                  "***** 2. NODES\nsecond\n\n***** 3. NODES\nthird\n\n");

    // Setting the text again replaces the list.
    document.setResults("only this\n\n");
    ASSERT_EQ(document.resultParts().size(), 1u);
    // This text comes back unchanged only because it already ended in the two line ends that the
    // rebuilding adds.
    EXPECT_EQ(document.results(), "only this\n\n");
    document.setResults("");
    EXPECT_TRUE(document.resultParts().empty());

    // A default section has a placeholder name and no subparts, so asking for index 0 is already
    // out of range and answers null.
    const ResultSection unknown;
    EXPECT_EQ(unknown.name(), "Unknown");
    EXPECT_EQ(unknown.content(), "");
    EXPECT_EQ(unknown.count(), 0);
    EXPECT_EQ(unknown.subpartAtIndex(0), nullptr);
}
