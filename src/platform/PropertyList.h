// The XML property-list format: the saved plot expressions, the built-in expression list and
// the update information are files of this kind.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

/// Reads and writes XML property lists. The values map to Qt types as follows: dict to
/// QVariantMap, array to QVariantList, string to QString, integer to qlonglong, real to double,
/// true and false to bool, date to QDateTime (UTC), data to QByteArray.
namespace PropertyList {

/// The value of a property list text; an invalid QVariant with `error` set when the text is not
/// a well-formed property list.
QVariant read(const QByteArray &data, QString *error = nullptr);
/// The value of a property list file; an invalid QVariant with `error` set when the file cannot
/// be read or parsed.
QVariant readFile(const QString &path, QString *error = nullptr);

/// The property list text of a value. A value of a type the format has no element for is
/// written as its text.
QByteArray write(const QVariant &value);
/// Writes the value to a file safely (a temporary file renamed over the old one); answers a
/// message on failure, null on success.
QString writeFile(const QString &path, const QVariant &value);

} // namespace PropertyList
