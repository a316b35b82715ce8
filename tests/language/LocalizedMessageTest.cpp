/*
 * Checks how message formats are filled: fields take the arguments from left to right, whatever
 * mix of texts and integers these are, and the result is plain text. The localized variants go
 * through a message key, with or without a named table, and are expected to give the English text.
 */
#include "ExpressionCases.h" // PrintTo for QString

#include "language/LocalizedMessage.h"

#include <gtest/gtest.h>

TEST(LocalizedMessage, FieldsAreFilledInOnePass)
{
    const auto fill = [](const char *format, std::initializer_list<MessageArg> args) {
        return zvq_fillFields(QString::fromUtf8(format), args);
    };
    EXPECT_EQ(fill("Undefined variable %@ used in expression", {"#a"}), QStringLiteral("Undefined variable #a used in expression"));
    // A value holding a field is not filled again, and is no printf format either.
    EXPECT_EQ(fill("%@ and %@", {"%@%d%s", "b"}), QStringLiteral("%@%d%s and b"));
    EXPECT_EQ(fill("<%@> command needs more than %d arguments.", {"Repeat", 1}),
              QStringLiteral("<Repeat> command needs more than 1 arguments."));
    EXPECT_EQ(fill("Function '%s' has %ld", {"sin", 2L}), QStringLiteral("Function 'sin' has 2"));
    // A doubled percent sign becomes one and uses up no argument, so "it" still goes to the field
    // after it.
    EXPECT_EQ(fill("100%% of %@", {"it"}), QStringLiteral("100% of it"));
    // When the arguments run out, the remaining fields stay in the text as they are.
    EXPECT_EQ(fill("missing %@ and %d", {"one"}), QStringLiteral("missing one and %d"));
    EXPECT_EQ(fill("trailing %", {}), QStringLiteral("trailing %"));
    // An unknown field letter is copied through and the surplus argument is dropped.
    EXPECT_EQ(fill("%x stays", {"unused"}), QStringLiteral("%x stays"));

    EXPECT_EQ(LocalizedMessage("Unmatched parentheses in expression"), QStringLiteral("Unmatched parentheses in expression"));
    EXPECT_EQ(LocalizedMessageInTable("WzLocalize", "%@ points", {QStringLiteral("12")}), QStringLiteral("12 points"));
}
