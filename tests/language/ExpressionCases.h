// What the expression tests share: evaluating a text against a table and reading the outcome.
#pragma once

#include "language/Expression.h"
#include "language/VariableTable.h"

#include <QString>

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <utility>

/// Lets failures show texts as texts.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

/// The outcome of one evaluation: the value on success, else the message.
struct Outcome
{
    QString value;
    QString message;
};

inline VariableTable makeTable(std::initializer_list<std::pair<const char *, const char *>> entries)
{
    VariableTable table;
    for (const auto &[key, value] : entries)
        table.setValue(QString::fromUtf8(key), QString::fromUtf8(value));
    return table;
}

inline Outcome evaluate(const QString &text, const VariableTable &variables = {})
{
    Expression expression(text);
    const QString message = expression.evaluateWith(variables);
    return message.isNull() ? Outcome{expression.value(), QString()} : Outcome{QString(), message};
}

/// One row of a table of expressions: the text, and either the value or the message.
struct ExpressionCase
{
    const char *text;
    const char *value;
    const char *message = nullptr;
};

/// Evaluates every case against the table; each failure names its expression.
inline void expectCases(std::initializer_list<ExpressionCase> cases, const VariableTable &variables = {})
{
    for (const ExpressionCase &c : cases) {
        const Outcome outcome = evaluate(QString::fromUtf8(c.text), variables);
        if (c.message) {
            EXPECT_EQ(outcome.message, QString::fromUtf8(c.message)) << "expression: " << c.text;
        } else {
            EXPECT_TRUE(outcome.message.isNull()) << "expression: " << c.text << " failed: " << outcome.message.toStdString();
            EXPECT_EQ(outcome.value, QString::fromUtf8(c.value)) << "expression: " << c.text;
        }
    }
}
