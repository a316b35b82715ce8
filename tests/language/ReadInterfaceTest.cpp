/*
 * Reads the words of a script command one after another, as the command handlers would, and
 * watches what reaches the back end. Binding a command puts the reader at word 1, just after the
 * command word, and each successful read moves it on by one. Reading past the end fails and
 * reports an error, while leftover words give a warning only when asked for. The stub back end
 * records both kinds of message for comparison.
 */
#include "RunServerStub.h"

#include "language/ReadInterface.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::StringLiterals;

TEST(ReadInterface, MissingArgumentIsReportedOnceAndLeavesTheValueAlone)
{
    RunServerStub server;
    ReadInterface read(&server);
    const QStringList command = {u"Repeat"_s, u"#i"_s};
    read.setCommand(command);
    QString name;
    ASSERT_TRUE(read.string(&name));
    EXPECT_EQ(name, u"#i"_s);
    double start = -5;
    EXPECT_FALSE(read.doubleValue(&start));
    EXPECT_EQ(start, -5);
    // The number in the message is how many arguments were there to read, here just "#i".
    EXPECT_EQ(server.messages, QStringList({u"<Repeat> command needs more than 1 arguments."_s}));
    EXPECT_EQ(server.commands, QStringList({u"Repeat #i"_s}));
}

TEST(ReadInterface, UnreadArgumentsGiveAWarning)
{
    RunServerStub server;
    ReadInterface read(&server);
    const QStringList command = {u"Origin"_s, u"1"_s, u"2"_s, u"3"_s};
    read.setCommand(command);
    double x = 0, y = 0;
    // The && keeps the order: x takes the first argument before y takes the second.
    ASSERT_TRUE(read.doubleValue(&x) && read.doubleValue(&y));
    EXPECT_TRUE(read.more());
    EXPECT_EQ(read.remaining(), 1);
    // The expected count in the warning is simply how many arguments have been read so far, so
    // this call belongs after the last read.
    read.warnIfTooMany();
    EXPECT_EQ(server.messages, QStringList({u"Warning: <Origin> command has more than expected 2 arguments."_s}));

    server.messages.clear();
    // This gives up the remaining words, so the same command no longer causes a warning.
    read.doneReading();
    read.warnIfTooMany();
    EXPECT_TRUE(server.messages.isEmpty());

    // binding a new command starts again at argument 1
    const QStringList next = {u"Write"_s, u"a"_s};
    read.setCommand(next);
    QString text;
    ASSERT_TRUE(read.string(&text));
    EXPECT_EQ(text, u"a"_s);
    read.warnIfTooMany();
    EXPECT_TRUE(server.messages.isEmpty());
}

TEST(ReadInterface, NumbersByNumericStartOrAsWholeWords)
{
    struct Case
    {
        const char *word;
        double numericStart;
        int integer;
        bool scanned; ///< whether the word begins with a number at all
        bool whole;
    };
    // A word is whole when the number fills it apart from white space around it, so "12 " is whole
    // and "12abc" is not. The integer is read on its own and stops at the point: " -2.5e3" is
    // -2500 as a double but -2 as an integer.
    const Case cases[] = {
        {"12abc", 12, 12, true, false},
        {"12 ", 12, 12, true, true},
        {" -2.5e3", -2500, -2, true, true},
        {"abc", 0, 0, false, false},
        {"", 0, 0, false, false},
        {"+7x", 7, 7, true, false},
        {".5", 0.5, 0, true, true},
        {"inf", INFINITY, 0, true, true},
    };
    ReadInterface read;
    for (const Case &c : cases) {
        // The word is repeated four times because each of the four reads below uses up one
        // argument.
        const QStringList command = {u"Cmd"_s, QString::fromUtf8(c.word), QString::fromUtf8(c.word),
            QString::fromUtf8(c.word), QString::fromUtf8(c.word)};
        read.setCommand(command);
        double number = -1;
        int integer = -1;
        ASSERT_TRUE(read.doubleValue(&number));
        // A word without a number still counts as a successful read here and gives 0; the
        // validating reads below leave the variable at -1 instead.
        EXPECT_EQ(number, c.numericStart) << c.word;
        ASSERT_TRUE(read.intValue(&integer));
        EXPECT_EQ(integer, c.integer) << c.word;

        double scanned = -1;
        bool valid = !c.whole;
        ASSERT_TRUE(read.doubleValue_isValid(&scanned, &valid));
        EXPECT_EQ(valid, c.whole) << c.word;
        EXPECT_EQ(scanned, c.scanned ? c.numericStart : -1) << c.word; // left alone when nothing scans

        QString text;
        valid = !c.whole;
        scanned = -1;
        ASSERT_TRUE(read.doubleValue_isValid_string(&scanned, &valid, &text));
        EXPECT_EQ(text, QString::fromUtf8(c.word));
        EXPECT_EQ(valid, c.whole) << c.word;
        EXPECT_FALSE(read.more());
    }
}

TEST(ReadInterface, BackupStopsAtTheCommandWord)
{
    RunServerStub server;
    server.threeD = true;
    ReadInterface read(&server);
    const QStringList command = {u"If"_s, u"a"_s, u"="_s, u"b"_s};
    read.setCommand(command);
    QString word;
    ASSERT_TRUE(read.string(&word) && read.string(&word));
    // Two reads left the reader at word 3; going back five would pass the beginning, so it stops
    // at 0 and the next read returns the command word.
    read.backup(5);
    EXPECT_EQ(read.arg(), 0);
    ASSERT_TRUE(read.string(&word));
    EXPECT_EQ(word, u"If"_s);
    EXPECT_TRUE(read.isThreeD());
    EXPECT_FALSE(read.isAxisymmetric());

    // a reader bound to no back end reports nowhere and still fails the read
    ReadInterface unbound;
    const QStringList alone = {u"Stop"_s};
    unbound.setCommand(alone);
    EXPECT_FALSE(unbound.string(&word));
    EXPECT_FALSE(unbound.isThreeD());
}
