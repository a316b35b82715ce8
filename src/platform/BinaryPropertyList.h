// The binary property-list format ("bplist00"), read only: archived colours, fonts, print
// settings and older plot documents come in it.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

/// A UID of a binary property list: an object's index in a keyed archive. Held in a QVariant
/// without an allocation, as an archive holds one per reference. (An XML property list writes a
/// UID as the dictionary {"CF$UID": integer}.)
struct PropertyListUid
{
    quint64 index = 0;
};
Q_DECLARE_METATYPE(PropertyListUid)

/// Reads binary property lists into the values the XML reader gives (PropertyList.h): dict to
/// QVariantMap, array and set to QVariantList, string to QString, integer to qlonglong, real to
/// double, bool, date to QDateTime (UTC), data to QByteArray; a UID to PropertyListUid.
namespace BinaryPropertyList {

/// True when the bytes begin as a binary property list.
bool isBinary(const QByteArray &data);

/// The value of the list's top object; an invalid QVariant with `error` set when the bytes are
/// not a whole, well-formed binary property list.
QVariant read(const QByteArray &data, QString *error = nullptr);

} // namespace BinaryPropertyList
