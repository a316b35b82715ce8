// Checks of UTF-8 text held as bytes, so that a large results file can be kept as its bytes
// instead of being decoded into a text of twice the size.
#pragma once

#include <QByteArrayView>

class Utf8Bytes
{
public:
    /// The part of `bytes` that decodes to the text a UTF-8 decoder gives: a leading byte-order
    /// mark is skipped and a character cut off by the end of the bytes is dropped (neither is an
    /// error). False when the bytes are not valid UTF-8: a byte that starts no character, a
    /// missing continuation byte, an overlong form, a surrogate or a value beyond U+10FFFF.
    static bool textRange(QByteArrayView bytes, qsizetype *begin, qsizetype *end);
};
