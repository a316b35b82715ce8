// Date phrases: the first byte picks the default calendar and whether one exact date is asked
// for; the rest is the phrase. A phrase that parses is collapsed and written back as text.
#include "FuzzSupport.h"

#include "dates/DateOutput.h"
#include "dates/DatePhraseParser.h"
#include "dates/DateWords.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const int calendar = data[0] % 5;
    const int flags = calendar | ((data[0] & 0x80) ? ExactDateFlag : 0);
    const QByteArrayView text(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    DatePhrase phrase;
    if (ParseDatePhrase(phrase, text, flags) == 0) {
        CollapseDateRange(phrase);
        DatePhraseToText(phrase);
        DatePhraseYearSummary(phrase);
    }
    return 0;
}
