/*
 * Looks up the English text first and fills the fields afterwards, so a translation has to keep
 * its fields in the order of the arguments.
 */
#include "language/LocalizedMessage.h"

#include <QCoreApplication>

QString zvq_fillFields(QStringView format, std::initializer_list<MessageArg> args)
{
    QString result;
    result.reserve(format.size() + 32);
    auto next = args.begin();
    const qsizetype length = format.size();
    qsizetype i = 0;
    while (i < length) {
        const QChar c = format[i];
        if (c != u'%' || i + 1 >= length) {
            result += c;
            ++i;
            continue;
        }
        const QChar f = format[i + 1];
        qsizetype fieldLength = 0;
        if (f == u'@' || f == u'd' || f == u's')
            fieldLength = 2;
        else if (f == u'l' && i + 2 < length && format[i + 2] == u'd')
            fieldLength = 3;
        // "%%" uses up no argument: "5%% of %d" with 7 gives "5% of 7".
        if (f == u'%') {
            result += u'%';
            i += 2;
        } else if (fieldLength > 0 && next != args.end()) {
            result += next->text();
            ++next;
            i += fieldLength;
        } else {
            // Only the "%" is copied; the loop then takes what follows as plain text, so an
            // unfilled "%ld" still comes out whole.
            result += c;
            ++i;
        }
    }
    return result;
}

QString LocalizedMessageInTable(const char *table, const char *english, std::initializer_list<MessageArg> args)
{
    return zvq_fillFields(QCoreApplication::translate(table, english), args);
}

QString LocalizedMessage(const char *english, std::initializer_list<MessageArg> args)
{
    return LocalizedMessageInTable("Localizable", english, args);
}
