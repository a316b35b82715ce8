#include "results/CrackSurfaceFile.h"

#include "results/AsciiLineReader.h"

#include <QIODevice>

#include <algorithm>
#include <vector>

namespace {

/// The shortest facet line: three one-digit corners, two blanks and a line end.
constexpr qint64 kShortestFacetLine = 6;

/// Skips lines up to and including the first of at least 9 characters that `matches`; false
/// when the text ends first.
template <class Test>
bool skipPast(AsciiLineReader &reader, Test &&matches)
{
    QByteArrayView line;
    while (reader.nextLine(line)) {
        if (line.size() >= 9 && matches(line))
            return true;
    }
    return false;
}

bool startsWithDigit(QByteArrayView line)
{
    return !line.isEmpty() && line[0] >= '0' && line[0] <= '9';
}

} // namespace

void CrackSurfaceFile::readFacets(QIODevice &file, CrackList &cracks)
{
    const qint64 end = file.size() - file.pos();
    AsciiLineReader reader(file);
    if (!skipPast(reader, [](QByteArrayView line) { return line.startsWith("CrackNum"); }))
        return;

    const qsizetype crackCount = qsizetype(cracks.size());
    // What is left of the file bounds the facets it can describe, so that a count from a
    // damaged file is refused before any room is made for it.
    const qint64 room = std::max<qint64>(0, end - reader.position()) / kShortestFacetLine;
    std::vector<bool> named(size_t(crackCount), false);
    qint64 total = 0;
    for (qsizetype k = 0; k < crackCount; ++k) {
        QByteArrayView line;
        const bool read = reader.nextLine(line);
        qint64 number = 0, count = 0;
        AsciiLineReader::Fields fields(line);
        const bool malformed = !read || reader.atEnd() || line.isEmpty() || line[0] == 'V'
            || !fields.readInt(&number) || !fields.readInt(&count) || number < 1 || number > crackCount
            || named[size_t(number - 1)] || count < 0 || count > room - total;
        if (malformed || !cracks[size_t(number - 1)].createFacets(count)) {
            MPMArchive::clearUnread(0, cracks);
            return;
        }
        named[size_t(number - 1)] = true;
        total += count;
    }
    if (!skipPast(reader, [](QByteArrayView line) { return line[0] == 'V'; })) {
        MPMArchive::clearUnread(0, cracks);
        return;
    }
    if (total <= 0)
        return;

    // The facets of crack 1 first, then those of crack 2 and so on; cracks without facets
    // (not named, or named with none) are passed over.
    qsizetype current = 0;
    qint64 first = 0;
    qint64 limit = cracks[0].numFacets();
    for (qint64 i = 0; i < total; ++i) {
        while (i >= limit && current + 1 < crackCount) {
            ++current;
            first = limit;
            limit += cracks[size_t(current)].numFacets();
        }
        QByteArrayView line;
        qint64 corners[3] = {0, 0, 0};
        bool good = reader.nextLine(line) && startsWithDigit(line);
        AsciiLineReader::Fields fields(line);
        for (int c = 0; good && c < 3; ++c)
            good = fields.readInt(&corners[c]);
        if (!good || !cracks[size_t(current)].addFacet(i - first, corners)) {
            MPMArchive::clearUnread(current, cracks);
            return;
        }
    }
}
