// The binary property-list format ("bplist00"), read only: archived colours, fonts, print
// settings and older plot documents come in it.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

/// Reads binary property lists into the values the XML reader gives (PropertyList.h): dict to
/// QVariantMap, array and set to QVariantList, string to QString, integer to qlonglong, real to
/// double, bool, date to QDateTime (UTC), data to QByteArray. A UID becomes the dictionary
/// {"CF$UID": integer}, the form it has in an XML property list, so that archives read alike
/// from both forms.
namespace BinaryPropertyList {

/// True when the bytes begin as a binary property list.
bool isBinary(const QByteArray &data);

/// The value of the list's top object; an invalid QVariant with `error` set when the bytes are
/// not a whole, well-formed binary property list.
QVariant read(const QByteArray &data, QString *error = nullptr);

} // namespace BinaryPropertyList
