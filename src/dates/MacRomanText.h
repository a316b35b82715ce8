// The date library reads and writes 8-bit text in the Mac Roman character set (its en and em
// dashes, 0xD0 and 0xD1, are range words). These convert at the library's edge.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

/// The text in Mac Roman; a character without an equivalent becomes "?" (a lossy conversion).
QByteArray ToMacRoman(QStringView text);
/// Mac Roman bytes as text; every byte has a character.
QString FromMacRoman(QByteArrayView bytes);
