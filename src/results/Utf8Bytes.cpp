#include "results/Utf8Bytes.h"

#include <cstdint>
#include <cstring>

namespace {

/// The bytes a character starting with `lead` takes (1 to 4), 0 for a byte that starts none.
int sequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead < 0xC2)
        return 0;
    if (lead < 0xE0)
        return 2;
    if (lead < 0xF0)
        return 3;
    if (lead < 0xF5)
        return 4;
    return 0;
}

bool isContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

/// Whether the second byte of a sequence is allowed after `lead`: the narrower ranges rule out
/// overlong forms, surrogates and values beyond U+10FFFF.
bool secondAllowed(unsigned char lead, unsigned char second)
{
    switch (lead) {
    case 0xE0:
        return second >= 0xA0 && second <= 0xBF;
    case 0xED:
        return second >= 0x80 && second <= 0x9F;
    case 0xF0:
        return second >= 0x90 && second <= 0xBF;
    case 0xF4:
        return second >= 0x80 && second <= 0x8F;
    default:
        return isContinuation(second);
    }
}

} // namespace

bool Utf8Bytes::textRange(QByteArrayView bytes, qsizetype *begin, qsizetype *end)
{
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype length = bytes.size();
    qsizetype i = 0;
    if (length >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF)
        i = 3;
    *begin = i;
    while (i < length) {
        // Results texts are nearly all ASCII: eight bytes at a time while no high bit is set.
        while (i + 8 <= length) {
            std::uint64_t word;
            std::memcpy(&word, data + i, 8);
            if (word & 0x8080808080808080ull)
                break;
            i += 8;
        }
        if (i >= length)
            break;
        const unsigned char lead = data[i];
        const int n = sequenceLength(lead);
        if (n == 0)
            return false;
        if (n == 1) {
            ++i;
            continue;
        }
        if (i + n > length) {
            // A character the end cuts short is dropped when what there is of it continues it;
            // the decoder checks the narrower ranges only of whole characters.
            for (qsizetype k = i + 1; k < length; ++k) {
                if (!isContinuation(data[k]))
                    return false;
            }
            *end = i;
            return true;
        }
        if (!secondAllowed(lead, data[i + 1]))
            return false;
        for (int k = 2; k < n; ++k) {
            if (!isContinuation(data[i + k]))
                return false;
        }
        i += n;
    }
    *end = length;
    return true;
}

QString Utf8Bytes::decode(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QChar(0xFEFF) + QString::fromUtf8(bytes.sliced(3));
    return QString::fromUtf8(bytes);
}
