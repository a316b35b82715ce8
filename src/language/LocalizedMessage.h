// Messages shown to the user are looked up in the application's localized strings with their
// English text as key, then their "%@", "%d" and "%s" fields are filled.
#pragma once

#include <QString>
#include <QStringView>

#include <concepts>
#include <initializer_list>

/// One value for a message field: a text as it stands, an integer in decimal.
class MessageArg
{
public:
    MessageArg(const QString &text) : m_text(text) {}
    MessageArg(QStringView text) : m_text(text.toString()) {}
    MessageArg(const char *utf8) : m_text(QString::fromUtf8(utf8)) {}
    template <std::integral T>
    MessageArg(T number) : m_text(QString::number(number))
    {
    }

    const QString &text() const { return m_text; }

private:
    QString m_text;
};

/// Fills the fields "%@", "%d", "%ld" and "%s" of `format` with `args` in order and turns "%%"
/// into "%", in one pass, so that a field value holding "%@" is never filled again and no
/// text ever serves as a printf format. A field without a value is left as it stands.
QString zvq_fillFields(QStringView format, std::initializer_list<MessageArg> args = {});

/// The message looked up in the application's strings ("Localizable") with `english` as key
/// and default, with its fields filled.
QString LocalizedMessage(const char *english, std::initializer_list<MessageArg> args = {});
/// The same looked up in the named strings table (the x-y plots use "WzLocalize").
QString LocalizedMessageInTable(const char *table, const char *english, std::initializer_list<MessageArg> args = {});
