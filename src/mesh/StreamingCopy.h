// Writing hundreds of megabytes that are not read again soon (a step's particles, made once
// and read by the next pass over them): a plain store first brings each line it writes into
// the cache, reading from memory what is about to be overwritten, so that making a step moves
// its bytes twice. Streaming stores write whole lines straight to memory.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace StreamingCopy {

constexpr size_t kLine = 64;

/// Copies `bytes` from `from` to `to` (apart): the whole lines of the destination by streaming
/// stores, a part line at either end plainly. What was written is seen by another thread only
/// after fence() on this one and the hand-off that follows it.
inline void copy(void *to, const void *from, size_t bytes)
{
    auto *d = static_cast<char *>(to);
    const auto *s = static_cast<const char *>(from);
#if defined(__SSE2__)
    const size_t head = std::min(bytes, (kLine - reinterpret_cast<uintptr_t>(d) % kLine) % kLine);
    std::memcpy(d, s, head);
    d += head;
    s += head;
    bytes -= head;
    for (; bytes >= kLine; bytes -= kLine, d += kLine, s += kLine) {
        const auto *in = reinterpret_cast<const __m128i *>(s);
        auto *out = reinterpret_cast<__m128i *>(d);
        const __m128i a = _mm_loadu_si128(in);
        const __m128i b = _mm_loadu_si128(in + 1);
        const __m128i c = _mm_loadu_si128(in + 2);
        const __m128i e = _mm_loadu_si128(in + 3);
        _mm_stream_si128(out, a);
        _mm_stream_si128(out + 1, b);
        _mm_stream_si128(out + 2, c);
        _mm_stream_si128(out + 3, e);
    }
#endif
    std::memcpy(d, s, bytes);
}

/// Orders the streaming stores of this thread before its later stores.
inline void fence()
{
#if defined(__SSE2__)
    _mm_sfence();
#endif
}

} // namespace StreamingCopy
