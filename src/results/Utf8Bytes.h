// Checks of UTF-8 text held as bytes, so that a large results file can be kept as its bytes
// instead of being decoded into a text of twice the size.
#pragma once

#include <QByteArrayView>
#include <QString>

class Utf8Bytes
{
public:
    /// The part of `bytes` that decodes to the text a UTF-8 decoder gives: a leading byte-order
    /// mark is skipped and a character cut off by the end of the bytes is dropped when the bytes
    /// there are continuation bytes (neither is an error). False when the bytes are not valid UTF-8: a byte that starts no character, a
    /// missing continuation byte, an overlong form, a surrogate or a value beyond U+10FFFF.
    static bool textRange(QByteArrayView bytes, qsizetype *begin, qsizetype *end);
    /// The text of valid UTF-8 bytes from the middle of a text: a byte-order mark at their start
    /// is a character of the text (U+FEFF), not a mark to skip.
    static QString decode(QByteArrayView bytes);
};
