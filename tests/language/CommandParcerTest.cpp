/*
 * Checks how the reader cuts a command text into words, one command per call, and which place in
 * the text it reports afterwards. The table tests send each text through readAll, which reads to
 * the end or to the first marker, and compare the result in printed form. The tests for failures,
 * locations and raw blocks call a reader directly, because there the outcome depends on the place
 * that one call leaves for the next. Nothing is evaluated or performed, so the expected words are
 * source text with quotes still on.
 */
#include "language/CommandParcer.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

using Words = std::vector<const char *>;

// A text in UTF-8 and the commands it must give, in order, each as its list of words.
struct Case
{
    const char *text;
    std::vector<Words> commands;
};

// Brackets and bars make empty words visible: `Write 1 , 2` shows as [Write|1||2]. A failed
// comparison then prints a readable line.
QString show(const std::vector<QStringList> &commands)
{
    QStringList shown;
    for (const QStringList &words : commands)
        shown.append(u'[' + words.join(u'|') + u']');
    return shown.join(u' ');
}

// Reads until the reader has no more commands. A marker is kept as the last entry, so a case can
// expect the failure itself.
std::vector<QStringList> readAll(const QString &text)
{
    CommandParcer parce(text);
    std::vector<QStringList> commands;
    while (const std::optional<QStringList> command = parce.nextCommand()) {
        commands.push_back(*command);
        // the reader stops at a marker, like the back end
        if (command->first().startsWith(u'_'))
            break;
    }
    return commands;
}

// Compares all commands of a text at once, so a missing or an extra command fails as well as a
// wrong word.
void expectCases(const std::vector<Case> &cases)
{
    for (const Case &c : cases) {
        std::vector<QStringList> expected;
        for (const Words &words : c.commands) {
            QStringList list;
            for (const char *word : words)
                list.append(QString::fromUtf8(word));
            expected.push_back(list);
        }
        const std::vector<QStringList> actual = readAll(QString::fromUtf8(c.text));
        EXPECT_EQ(show(actual), show(expected)) << "text: " << c.text;
    }
}

} // namespace

// A comma with the blanks after it is one separator, but a blank before it already ends the word,
// so `1 , 2` has an empty word in the middle. An exclamation mark starts a comment only where a
// new word could begin, which keeps `#x!note` whole. Blanks inside parentheses are dropped, except
// within quotes.
TEST(CommandParcer, SplitsLinesIntoWords)
{
    expectCases({
        {"Write 1 , 2", {{"Write", "1", "", "2"}}},
        {"Write 1, 2", {{"Write", "1", "2"}}},
        {"Write\t1\t2", {{"Write", "1", "2"}}},
        {"Write 1,,2", {{"Write", "1", "", "2"}}},
        {", a", {{"", "a"}}},
        {"write #x!note", {{"write", "#x!note"}}},
        {"write #x !note", {{"write", "#x"}}},
        {"write #x,!note", {{"write", "#x"}}},
        {"write \"a b\" (c, d) f(1, \"x )\")", {{"write", "\"a b\"", "(c,d)", "f(1,\"x )\")"}}},
        {"write )a", {{"write", ")a"}}},
        {"write a\"b c\"d", {{"write", "a\"b c\"d"}}},
        {"\xc2\xa0write a", {{"write", "a"}}},
        {"a\nb", {{"a"}, {"b"}}},
        {"write \"q\"", {{"write", "\"q\""}}},
        {"\n  ! only a comment\n\t\nx 1\n\n", {{"x", "1"}}},
        {"a 1\r\nb 2\r\n", {{"a", "1"}, {"b", "2"}}},
        {"Repeat\"#i\",1,3", {{"Repeat\"#i\"", "1", "3"}}},
    });
}

// A compound assignment is written out with its right side in parentheses, so `#n += 2*#k` becomes
// #n+(2*#k) and stays one operand. This holds for names that start with #; for others the operator
// becomes a quoted word. The comment is cut before the equals sign is looked for, so `#x ! = 2` is
// a formatting error that carries "#x ".
TEST(CommandParcer, AssignmentLines)
{
    expectCases({
        {"#x = 3 ! three", {{"#x", "=", "3"}}},
        {"#x=a b", {{"#x", "=", "ab"}}},
        {"#s = \"a ! b\"", {{"#s", "=", "\"a ! b\""}}},
        {"#x += 1", {{"#x", "=", "#x+(1)"}}},
        {"#n += 2*#k", {{"#n", "=", "#n+(2*#k)"}}},
        {"#t &= \"x y\"", {{"#t", "=", "#t&(\"x y\")"}}},
        {"#a[#i + 1] = 4", {{"#a[#i+1]", "=", "4"}}},
        {"#x", {{"_formatting_error_", "#x"}}},
        {"#x ! = 2", {{"_formatting_error_", "#x "}}},
        {"#+=1", {{"_formatting_error_", "#+=1"}}},
        {"#=1", {{"_formatting_error_", "#=1"}}},
        {"# = 1", {{"_formatting_error_", "# = 1"}}},
        {"#1a = 2", {{"_formatting_error_", "#1a = 2"}}},
        {"x = 5", {{"x", "=", "5"}}},
        {"x=5", {{"x", "=", "5"}}},
        {"x =5", {{"x", "=", "5"}}},
        {"x-=5", {{"x", "\"-=\"", "5"}}},
        {"x += 5", {{"x", "\"+=\"", "5"}}},
        {"x+=5", {{"x", "\"+=\"", "5"}}},
        {"x &=a", {{"x", "\"&=\"", "a"}}},
        {"write a=b", {{"write", "a", "=", "b"}}},
    });
}

// The split is at the first operator outside quotes, and a longer operator wins over its first
// character: `>=` is not read as `>`. The word `is` needs blanks around it, so `if this` stays
// whole. An operator with nothing before it does not split. The name after ifdef gets quotes,
// which keep it a name when it is evaluated.
TEST(CommandParcer, ConditionalLinesSplitAtTheirFirstOperator)
{
    expectCases({
        {"if #x >= 2 ! two", {{"if", "#x", ">=", "2"}}},
        {"If #x>2", {{"If", "#x", ">", "2"}}},
        {"if #a <= #b", {{"if", "#a", "<=", "#b"}}},
        {"if #a < #b", {{"if", "#a", "<", "#b"}}},
        {"if #a <> #b", {{"if", "#a", "!=", "#b"}}},
        {"if #a != #b", {{"if", "#a", "!=", "#b"}}},
        {"if #a == #b", {{"if", "#a", "==", "#b"}}},
        {"ifstr \"a=b\" = #y", {{"ifstr", "\"a=b\"", "=", "#y"}}},
        {"if #k is 3", {{"if", "#k", " is ", "3"}}},
        {"if #k is  3", {{"if", "#k", " is ", "3"}}},
        {"if this", {{"if", "this"}}},
        {"if #k", {{"if", "#k"}}},
        {"if", {{"if", ""}}},
        {"if = 3", {{"if", "=3"}}},
        {"if #x + 1", {{"if", "#x+1"}}},
        {"ifdef #x", {{"ifdef", "\"#x\""}}},
        {"IfNDef #x ! gone", {{"IfNDef", "\"#x\""}}},
        {"if #x != 3 ! a<b", {{"if", "#x", "!=", "3"}}},
        // an operator inside the comment never splits the line
        {"if #x ! note a=b", {{"if", "#x"}}},
        {"if !x = 2", {{"if", ""}}},
    });
}

// The marker is followed by the words completed before the failure, and the unfinished word is
// left out.
TEST(CommandParcer, UnclosedQuotesAndParenthesesStopAtTheFailingCharacter)
{
    struct Located
    {
        QString text;
        QStringList words;
        qsizetype location;
    };
    // a character outside the basic plane counts two units, as the window counts them
    const QString prefix = QString::fromUtf8("a 1\n\xc3\xa9\xf0\x9f\x98\x80 ");
    // The prefix has 8 units: four for the first line, one for the accented letter, two for the
    // emoji and one for the blank. In `write "abc` the open quote is noticed at the line end, 10
    // units further on; in `write a)b` it is the parenthesis at 7.
    const qsizetype line2 = prefix.size();
    const std::vector<Located> cases = {
        {prefix + u"write \"abc\nnext"_s, {u"_termination_error_"_s, u"\xe9\U0001F600"_s, u"write"_s}, line2 + 10},
        {prefix + u"write (a, b\nnext"_s, {u"_termination_error_"_s, u"\xe9\U0001F600"_s, u"write"_s}, line2 + 11},
        {prefix + u"write a)b"_s, {u"_termination_error_"_s, u"\xe9\U0001F600"_s, u"write"_s}, line2 + 7},
        {prefix + u"write \"abc"_s, {u"_termination_error_"_s, u"\xe9\U0001F600"_s, u"write"_s}, line2 + 10},
        {prefix + u"\"x\r\n"_s, {u"_termination_error_"_s, u"\xe9\U0001F600"_s}, line2 + 2},
    };
    for (const Located &c : cases) {
        CommandParcer parce(c.text);
        // Reading one command first shows that the location counts from the start of the whole
        // text and not from the failing line.
        ASSERT_EQ(parce.nextCommand(), QStringList({u"a"_s, u"1"_s})) << c.text.toStdString();
        EXPECT_EQ(parce.nextCommand(), c.words) << c.text.toStdString();
        EXPECT_EQ(parce.commandLoc(), c.location) << c.text.toStdString();
    }
}

// Blank lines and comment lines are passed: the first takes 0 to 2 and the second 3 to 6, so the
// line of write starts at 7.
TEST(CommandParcer, LocationsAfterCommands)
{
    const QString text = u"  \n! c\n  write 1\r\nend"_s;
    CommandParcer parce(text);
    ASSERT_EQ(parce.nextCommand(), QStringList({u"write"_s, u"1"_s}));
    EXPECT_EQ(parce.previousLoc(), 7); // the start of the command's line
    // The place is just after the carriage return. The line feed left there reads as an empty line
    // and is passed by the next call.
    EXPECT_EQ(parce.commandLoc(), text.indexOf(u'\r') + 1);
    ASSERT_EQ(parce.nextCommand(), QStringList({u"end"_s}));
    EXPECT_EQ(parce.commandLoc(), text.size());
    EXPECT_EQ(parce.nextCommand(), std::nullopt);

    // A place beyond the end of the text makes the next call return nothing.
    CommandParcer early(text);
    early.setCommandLoc(text.size() + 1); // how the back end ends a run early
    EXPECT_EQ(early.nextCommand(), std::nullopt);
    EXPECT_EQ(CommandParcer().nextCommand(), std::nullopt);
}

// A block is the text between its two lines, comments and indents included, without the break
// before the end line. An empty block is an empty string, while null means that no end line was
// found, so the two are checked apart.
TEST(CommandParcer, CollectsRawBlocks)
{
    struct BlockCase
    {
        const char *text;
        const char *block; // nullptr: none
        const char *after; // first word of the command after the block
    };
    const BlockCase cases[] = {
        {"Header\na\n  b ! kept\nEndHeader\nnext", "a\n  b ! kept", "next"},
        {"Header\nEndHeader\nnext", "", "next"},
        {"Header\n\nendheader", "", nullptr},
        {"Header\na\nb", nullptr, nullptr},
        {"XMLData\n<a x='1'/>\n   ENDXMLDATA extra\nnext", "<a x='1'/>", "next"},
    };
    for (const BlockCase &c : cases) {
        CommandParcer parce(QString::fromUtf8(c.text));
        // Reads the opening command first, so the block starts on the line after it.
        ASSERT_TRUE(parce.nextCommand()) << c.text;
        // The end word is passed in lower case and must match in any case, indented or with more
        // words after it.
        const QString end = QString::fromUtf8(c.text).section(u'\n', 0, 0) == u"Header" ? u"endheader"_s : u"endxmldata"_s;
        const QString block = parce.collectBlock(end);
        if (!c.block) {
            EXPECT_TRUE(block.isNull()) << c.text;
        } else {
            EXPECT_FALSE(block.isNull()) << c.text;
            EXPECT_EQ(block, QString::fromUtf8(c.block)) << c.text;
        }
        // After a block the reader goes on behind the end line; when that line is missing, nothing
        // is left to read.
        const std::optional<QStringList> next = parce.nextCommand();
        if (c.after)
            EXPECT_EQ(next ? next->first() : QString(), QString::fromUtf8(c.after)) << c.text;
        else
            EXPECT_FALSE(next) << c.text;
    }
}

// No one acts on `if 0` here, so the reader runs straight on to the else and takes it as the end
// of a branch that has run. If the scan stopped early, the break would come back as a marker,
// because no loop is open.
TEST(CommandParcer, ElseReachedByRunningABranchSkipsToItsEndif)
{
    // the break inside the skipped branch is passed by the scan, not performed
    expectCases({
        {"if 0\nelse\nbreak\nendif\nnext", {{"if", "0"}, {"next"}}},
    });
}
