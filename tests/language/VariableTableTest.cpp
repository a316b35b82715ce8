/*
 * Compares a VariableTable with a plain reference, first through a long random run of changes in
 * one thread and then under reading by several. Each random step does the same to the table and to
 * a std::map of texts, and a shared helper then looks keys up in both and recomputes the numeric
 * fields from the expected text. The second test fills a table, lets eight threads only look up
 * and copy it, and checks against texts computed apart from it.
 */
#include "ExpressionCases.h" // PrintTo for QString

#include "language/NumericStart.h"
#include "language/StringHelpers.h"
#include "language/VariableTable.h"

#include <QString>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <thread>
#include <utility>
#include <vector>

namespace {

/// What a table must answer for a key holding `text`: the text, and the number it begins with.
void expectHolds(const VariableTable &table, const QString &key, const QString *text, const char *step)
{
    const VariableTable::Entry *entry = table.findEntry(key);
    // A null `text` means the key must be absent. An ASSERT leaves only this helper, so the caller
    // looks at HasFatalFailure() to stop the run.
    ASSERT_EQ(entry != nullptr, text != nullptr) << step << " " << key.toStdString();
    ASSERT_EQ(table.contains(key), text != nullptr) << step;
    if (!text) {
        EXPECT_TRUE(table.value(key).isNull()) << step;
        return;
    }
    ASSERT_EQ(entry->text(), *text) << step << " " << key.toStdString();
    ASSERT_EQ(*table.find(key), *text) << step;
    // The expected number comes from the text, not from the value given to setNumber, so an
    // entry's number has to equal what its own printed text reads back as.
    double number = 0;
    qsizetype end = 0;
    const bool numeric = zvq_numericStart(*text, &number, &end);
    ASSERT_EQ(entry->numeric, numeric) << step << " " << text->toStdString();
    if (numeric && !std::isnan(number)) {
        ASSERT_EQ(entry->number, number) << step << " " << text->toStdString();
    }
    if (numeric && std::isnan(number)) {
        ASSERT_TRUE(std::isnan(entry->number)) << step;
    }
    // Only white space may follow the number: with 12 read from "12 apples", the rest is not blank
    // and the entry must not be whole.
    ASSERT_EQ(entry->whole, numeric && zvq_isAllWhite(QStringView(*text).mid(end))) << step;
}

} // namespace

TEST(VariableTable, AnswersAsAPlainMapThroughEveryChange)
{
    // Numbers are stored without their text, which is made when asked for, and keys found
    // lately are remembered: whatever is set, removed, copied or moved, the table answers as
    // a plain map of texts would. Many keys share the places where found keys are remembered.
    std::vector<QString> keys;
    for (const char *k : {"#x", "#y", "#z", "#a", "#ab", "#ba", "#i", "#name", "#s", "#t", "x", "#a[1]", "#a[10]"})
        keys.push_back(QString::fromLatin1(k));
    for (int k = 0; k < 40; ++k)
        keys.push_back(QStringLiteral("#v%1").arg(k));
    const double numbers[] = {0.0, -0.0, 1.0, -3.5, 0.1 + 0.2, 1.0 / 3, 123456789.0, 1e-20, 1e300, 99999999.5,
                              std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
    const QString texts[] = {QStringLiteral(""), QStringLiteral("abc"), QStringLiteral("12 apples"),
                             QStringLiteral(" 7 "), QStringLiteral("1e3")};

    std::mt19937 random(20261227);
    VariableTable table;
    std::map<QString, QString> model;
    VariableTable other;
    std::map<QString, QString> otherModel;
    for (int step = 0; step < 20000; ++step) {
        const QString &key = keys[random() % keys.size()];
        const char *what = "";
        switch (random() % 16) {
        case 0: case 1: case 2: case 3: case 4: case 5: {
            const double number = numbers[random() % std::size(numbers)] * (random() % 2 ? 1 : 7.25);
            table.setNumber(key, number);
            model[key] = zvq_DbleToString(number);
            what = "setNumber";
            break;
        }
        case 6: case 7: {
            const QString &text = texts[random() % std::size(texts)];
            table.setValue(key, text);
            model[key] = text;
            what = "setValue";
            break;
        }
        case 8: {
            // The key may be absent here, and entryFor with swapValue must then leave it present.
            // The expected text is copied before the swap, so the model does not depend on what
            // the call leaves in `text`.
            const VariableTable::Entry *entry = table.entryFor(key);
            QString text = QStringLiteral("swapped %1").arg(step);
            const QString stored = text;
            table.swapValue(entry, text, false, 0, false);
            model[key] = stored;
            what = "swapValue";
            break;
        }
        case 9: case 10:
            EXPECT_EQ(table.remove(key), model.erase(key) == 1);
            what = "remove";
            break;
        case 11:
            if (random() % 8 == 0) {
                table.clear();
                model.clear();
                what = "clear";
            }
            break;
        case 12:
            // `other` keeps this state until a swap brings it back into use, so a copy that still
            // shared changes with its source would show up then.
            other = table;
            otherModel = model;
            what = "copy";
            break;
        case 13:
            std::swap(table, other);
            std::swap(model, otherModel);
            what = "swap";
            break;
        case 14: {
            VariableTable moved(std::move(table));
            table = std::move(moved);
            what = "move";
            break;
        }
        case 15: {
            // A key read and then changed: the text asked for before must not linger.
            if (const QString *text = table.find(key))
                (void)text->size();
            table.setNumber(key, step * 0.25);
            model[key] = zvq_DbleToString(step * 0.25);
            what = "read then setNumber";
            break;
        }
        }
        // The second key is picked at random because a change to one key must leave the others as
        // they were.
        for (const QString &k : {key, keys[random() % keys.size()]}) {
            const auto found = model.find(k);
            expectHolds(table, k, found == model.end() ? nullptr : &found->second, what);
            if (HasFatalFailure())
                return;
        }
    }
    // Extra entries could escape the lookups by key; the count and the walk over the table catch
    // them, as model.at() throws for a key the model lacks.
    ASSERT_EQ(table.count(), qsizetype(model.size()));
    for (const auto &[key, entry] : table)
        EXPECT_EQ(entry.text(), model.at(key)) << key.toStdString();
}

TEST(VariableTable, ThreadsReadingOneTableMakeEachTextOnce)
{
    // Several threads may read one table at once: the first to ask for a number's text makes
    // it, the others get the same text, and copies made meanwhile hold the same values.
    VariableTable table;
    constexpr int Keys = 300;
    // No text is asked for before the threads start, so making it is left to them.
    for (int k = 0; k < Keys; ++k)
        table.setNumber(QStringLiteral("#v%1").arg(k), k * 0.731 - 40);
    constexpr int Threads = 8;
    // One int for each thread needs no lock, as the threads write to separate elements;
    // std::vector<bool> packs its elements and would not allow that.
    std::vector<int> wrong(Threads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back([&, t] {
            for (int k = 0; k < Keys; ++k) {
                // 7 shares no factor with 300, so each thread visits every key once, from its own
                // start: thread 0 takes 0, 7, 14 and thread 1 takes 31, 38, 45.
                const int key = (k * 7 + t * 31) % Keys;
                const QString name = QStringLiteral("#v%1").arg(key);
                const QString expected = zvq_DbleToString(key * 0.731 - 40);
                if (*table.find(name) != expected)
                    ++wrong[size_t(t)];
                if (t % 2 == 0 && k % 50 == 0) {
                    const VariableTable copy = table;
                    if (copy.value(name) != expected)
                        ++wrong[size_t(t)];
                }
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    for (int t = 0; t < Threads; ++t)
        EXPECT_EQ(wrong[size_t(t)], 0) << "thread " << t;
}
