#include "xyplot/resultsplots/TimePlotCurve.h"

#include "mesh/ArchiveStepDocument.h"
#include "mesh/MaterialPoint.h"
#include "mesh/PhysicalCoreCount.h"
#include "mesh/ParticleExpressionContext.h"
#include "platform/ParallelParts.h"
#include "platform/WholeFileRead.h"
#include "results/CrackSegment.h"
#include "results/MPMArchive.h"
#include "results/ResultsDocument.h"

#include <QDir>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double NotANumber = std::numeric_limits<double>::quiet_NaN();
/// Bytes of records in a block of the totals, which is cut into one share per core.
constexpr qint64 StreamBlockBytes = qint64(8) << 20;
/// Records from which an archive's shares are summed on several threads.
constexpr qint64 ParallelFromRecords = 4096;
/// Bytes read at once while the cracks are looked for from the end of a file.
constexpr qint64 ScanBlockBytes = qint64(256) << 10;

double distance(const Point3 &a, const Point3 &b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace

struct TimePlotCurve::OpenArchive
{
    QFile file;
    QString path;
    double time = 0.0;
    /// The archive's step: the particles' size groups are those of this step.
    int step = 0;
    qint64 start = 0;
    qint64 records = 0;
    std::vector<char> bytes;
};

TimePlotCurve::Group TimePlotCurve::group(int code)
{
    switch (code) {
    case 45: case 46: case 47: case 48: case 59: case 60: case 77: case 78:
        return CrackTip;
    case 49: case 57: case 58: case 76: case 143:
        return WholeCrack;
    case 25: case 26: case 27: case 42: case 44: case 62: case 70:
        return Totals;
    case 52:
        return Global;
    default:
        return Particle;
    }
}

bool TimePlotCurve::readsTotals(const TimePlotSettings &settings)
{
    const Group g = group(settings.code);
    return g == Totals || (g == Particle && settings.matNumOption != 0);
}

QString TimePlotCurve::nameSuffix(const TimePlotSettings &s)
{
    switch (group(s.code)) {
    case CrackTip:
        return (s.tipNum == 0 ? QStringLiteral(" (start of crack %1)") : QStringLiteral(" (end of crack %1)")).arg(s.crackNum);
    case WholeCrack:
        return QStringLiteral(" (crack %1)").arg(s.crackNum);
    case Global:
        return QString();
    case Particle:
        if (s.matNumOption == 0)
            return QStringLiteral(" (pt %1)").arg(s.ptNum);
        break;
    case Totals:
        break;
    }
    if (s.matNumOption == 2)
        return (s.sumOnly ? QStringLiteral(" (total material %1)") : QStringLiteral(" (material %1)")).arg(s.matNum);
    if (s.matNumOption == 1)
        return s.sumOnly ? QStringLiteral(" (total all pts)") : QStringLiteral(" (all pts)");
    return QString();
}

QString TimePlotCurve::curveName(const TimePlotSettings &settings, const ResultsDocument &doc)
{
    QString title = doc.plotLabel(settings.code);
    if (title.isEmpty())
        title = settings.expressionTitle;
    return title + nameSuffix(settings);
}

TimePlotCurve::TimePlotCurve(const ResultsDocument &doc, const TimePlotSettings &settings)
    : m_doc(doc)
    , m_settings(settings)
    , m_arch(doc.arch())
    , m_archives(doc.archives())
{
    // The particles' own rule, asked once per material rather than once per particle.
    MaterialPoint probe;
    for (int m = 0; doc.materialAt(m); ++m) {
        probe.setMaterial(m);
        m_rigid.push_back(probe.isRigid(doc));
    }
    // The computation's own expression state: two expression plots may run at once.
    if (settings.code == 35 && !settings.expression.isEmpty())
        m_expression = std::make_unique<ParticleExpressionContext>(settings.expression);
}

TimePlotCurve::~TimePlotCurve() = default;

QString TimePlotCurve::unavailableMessage() const
{
    const int code = m_settings.code;
    if (code == 35) {
        if (m_settings.expression.trimmed().isEmpty())
            return QStringLiteral("No expression was entered for the expression plot.");
        if (!MaterialPoint::checkExpression(m_settings.expression, m_arch))
            return ParticleExpressionContext::notArchivedMessage() + QStringLiteral(": ")
                   + ParticleExpressionContext::notArchivedInformation();
        return QString();
    }
    if (code == 52)
        return m_doc.globalPath().isEmpty() ? QStringLiteral("The results have no global results file.") : QString();
    if (MPMArchive::isDataAvailable(code, m_arch))
        return QString();
    QString title = m_doc.plotLabel(code);
    if (title.isEmpty())
        title = QStringLiteral("quantity %1").arg(code);
    return QStringLiteral("The archived results do not hold \"%1\", so it cannot be plotted against time.").arg(title);
}

int TimePlotCurve::compute()
{
    m_points.clear();
    m_message.clear();
    m_ended = false;
    m_points.reserve(m_archives.size());
    if (group(m_settings.code) == Global)
        return 0;
    if (group(m_settings.code) == CrackTip || group(m_settings.code) == WholeCrack)
        return plotCrackData();
    if (readsTotals(m_settings))
        return plotTotaledData();
    return plotParticleData();
}

// ---- archive files

qint64 TimePlotCurve::archFileVersion(QFile &file, qint64 &records, ArchiveFormat &format)
{
    records = 0;
    const qint64 length = file.size();
    // The header decides; the file's length gives the records. Flag strings this reader does
    // not know (no record size) read nothing.
    QByteArray header(qsizetype(std::min<qint64>(length, 64)), '\0');
    if (length <= 3 || format.recSize <= 0 || !file.seek(0) || file.read(header.data(), header.size()) != header.size()) {
        format.version = 0;
        return 4;
    }
    qint64 headerRecords = 0;
    const qint64 start = MPMArchive::fileVersion(header, headerRecords, format);
    // Whole records only: a record cut short at the end is never read.
    if (format.version != 0)
        records = std::max<qint64>(0, length - start) / format.recSize;
    return start;
}

qint16 TimePlotCurve::getMatnum(const char *record, const ArchiveFormat &format)
{
    const auto b0 = static_cast<unsigned char>(record[12]);
    const auto b1 = static_cast<unsigned char>(record[13]);
    // Written on a host of the other byte order, the number comes high byte first.
    const bool highFirst = MPMArchive::isBigEndian() != format.particleLayout.reversed;
    return static_cast<qint16>(highFirst ? (b0 << 8) | b1 : (b1 << 8) | b0);
}

bool TimePlotCurve::openArchive(int index, OpenArchive &open)
{
    const MPMArchive &archive = *m_archives[size_t(index)];
    open.path = archive.filename();
    open.time = archive.time();
    open.step = archive.step();
    open.file.setFileName(open.path);
    // A file that cannot be opened, holds no header or fails its check only leaves its point
    // out; the curve goes on with the next archive.
    if (!open.file.open(QIODevice::ReadOnly) || open.file.size() < 4)
        return false;
    open.start = archFileVersion(open.file, open.records, m_arch);
    if (open.file.error() != QFileDevice::NoError)
        return false;
    // A file of another format adds no point, like a missing particle.
    return m_arch.version != 0;
}

bool TimePlotCurve::readAt(OpenArchive &open, qint64 offset, char *into, qint64 size)
{
    if (!open.file.seek(offset) || open.file.read(into, size) != size) {
        failRead(open.path);
        return false;
    }
    return true;
}

void TimePlotCurve::failRead(const QString &path)
{
    m_ended = true;
    m_message = QStringLiteral("The archive file \"%1\" could not be read; the time plot ends with the archive before it.")
                    .arg(QDir::toNativeSeparators(path));
}

bool TimePlotCurve::keepGoing(int index)
{
    Q_UNUSED(index)
    if (m_ended || (m_stop && m_stop->load(std::memory_order_relaxed)))
        return false;
    if (m_advance)
        m_advance();
    return true;
}

double TimePlotCurve::pointValue(MaterialPoint &point, double time, const MaterialPointDocument &doc)
{
    point.loadForPlot(m_settings.code, m_settings.angle, m_arch, m_doc.np(), time, nullptr, doc,
                      m_expression.get());
    return point.plotValue();
}

void TimePlotCurve::addPoint(double time, double value)
{
    if (!std::isnan(value))
        m_points.emplace_back(time, value);
}

// ---- the readers

int TimePlotCurve::plotParticleData()
{
    const qint64 k = m_settings.ptNum;
    MaterialPoint point(1, m_arch);
    const int count = int(m_archives.size());
    for (int i = 0; i < count && keepGoing(i); ++i) {
        OpenArchive open;
        if (!openArchive(i, open) || k < 1 || open.records < k)
            continue;
        open.bytes.resize(size_t(m_arch.recSize));
        if (!readAt(open, open.start + m_arch.recSize * (k - 1), open.bytes.data(), m_arch.recSize))
            break;
        // Beyond the particles come the crack records: no particle k in this archive. A
        // particle record holds its material number plus 1, so 0 is no particle either.
        if (getMatnum(open.bytes.data(), m_arch) <= 0)
            continue;
        MPMArchive::record_toPoint_format(open.bytes.data(), point, m_arch);
        point.setMPMIndex(k);
        addPoint(open.time, pointValue(point, open.time, ArchiveStepDocument(m_doc, open.step)));
    }
    return int(m_points.size());
}

/// One share of the records of a block in the totals reader: its place, and what its records
/// add to the sums.
struct TimePlotCurve::TotalsPart
{
    qint64 firstIndex = 0;
    qint64 count = 0;
    double sum = 0.0;
    double volume = 0.0;
    /// A record of this share ended the particles.
    bool ended = false;
    /// Its records could not be read.
    bool failed = false;
};

/// One thread of the totals reader, with its own buffer, reusable particle and expression
/// state: it reads the records of each share it takes straight into its buffer and sums them
/// while they are still in the core's cache.
struct alignas(64) TimePlotCurve::TotalsWorker
{
    std::unique_ptr<MaterialPoint> point;
    std::unique_ptr<ParticleExpressionContext> expression;
    /// The fields of a record the quantity reads, and the format's factors, set once a curve.
    quint32 fields = MaterialPoint::AllFields;
    ArchiveFormat::Factors factors;
    std::vector<char> buffer;
};

/// The shares of one archive, taken by the workers in order as each becomes free.
struct TimePlotCurve::TotalsRun
{
    OpenArchive *open = nullptr;
    /// The results as seen from the archive's step.
    const MaterialPointDocument *doc = nullptr;
    /// The file's descriptor for reads at any place; -1 reads through the file on one worker.
    int fd = -1;
    std::vector<TotalsPart> parts;
    std::atomic<int> next = 0;
    /// The first share known to end the particles or to have failed: none after it counts.
    std::atomic<int> last = std::numeric_limits<int>::max();
};

quint32 TimePlotCurve::totalsFields() const
{
    if (m_wholeParticles || m_settings.code == 35)
        return MaterialPoint::AllFields;
    const quint32 fields = MaterialPoint::fieldsOfQuantity(m_settings.code);
    return m_settings.sumOnly ? fields : fields | MaterialPoint::VolumeFields;
}

void TimePlotCurve::sumParts(TotalsWorker &worker, TotalsRun &run) const
{
    const qint64 recSize = m_arch.recSize;
    const int parts = int(run.parts.size());
    const auto markLast = [&run](int k) {
        int last = run.last.load();
        while (k < last && !run.last.compare_exchange_weak(last, k)) {
        }
    };
    for (int k = run.next++; k < parts; k = run.next++) {
        if (k > run.last.load())
            continue;
        TotalsPart &part = run.parts[size_t(k)];
        const qint64 bytes = part.count * recSize;
        if (qint64(worker.buffer.size()) < bytes)
            worker.buffer.resize(size_t(bytes));
        const qint64 offset = run.open->start + part.firstIndex * recSize;
        const bool read = run.fd >= 0 ? WholeFileRead::readAt(run.fd, worker.buffer.data(), bytes, offset) == bytes
                                      : run.open->file.seek(offset) && run.open->file.read(worker.buffer.data(), bytes) == bytes;
        if (!read) {
            part.failed = true;
            markLast(k);
            continue;
        }
        sumRecords(worker, part, worker.buffer.data(), run.open->time, *run.doc);
        if (part.ended)
            markLast(k);
    }
}

void TimePlotCurve::sumRecords(TotalsWorker &worker, TotalsPart &part, const char *records, double time,
                               const MaterialPointDocument &doc) const
{
    const bool oneMaterial = m_settings.matNumOption == 2;
    const int material = m_settings.matNum - 1;
    const bool summed = m_settings.sumOnly;
    const qint64 recSize = m_arch.recSize;
    MaterialPoint &point = *worker.point;
    const ArchiveFormat::Factors &factors = worker.factors;
    const quint32 fields = worker.fields;
    double sum = 0.0, sumVolume = 0.0;
    bool ended = false;
    for (qint64 j = 0; j < part.count; ++j) {
        const char *record = records + j * recSize;
        // A particle record holds its material number plus 1: 0 or below ends the particles
        // (and would index the rigid flags before their start).
        if (getMatnum(record, m_arch) <= 0) {
            ended = true;
            break;
        }
        MPMArchive::record_toPoint_fields(record, point, m_arch, factors, fields);
        if (point.inReservoir())
            continue;
        const int m = point.material();
        if (oneMaterial ? m != material : m < int(m_rigid.size()) && m_rigid[size_t(m)])
            continue;
        point.setMPMIndex(part.firstIndex + j + 1);
        point.loadForPlot(m_settings.code, m_settings.angle, m_arch, m_doc.np(), time, nullptr, doc,
                          worker.expression.get());
        const double v = point.plotValue();
        if (std::isnan(v))
            continue;
        if (summed) {
            sum += v;
        } else {
            const double volume = point.deformedVolume(doc);
            sum += v * volume;
            sumVolume += volume;
        }
    }
    part.sum = sum;
    part.volume = sumVolume;
    part.ended = ended;
}

int TimePlotCurve::plotTotaledData()
{
    const int count = int(m_archives.size());
    const int shares = std::max(1, PhysicalCoreCount.load());
    std::vector<TotalsWorker> workers(static_cast<size_t>(shares));
    for (TotalsWorker &worker : workers) {
        worker.point = std::make_unique<MaterialPoint>(1, m_arch);
        worker.fields = totalsFields();
        worker.factors = m_arch.factors();
        if (m_expression)
            worker.expression = std::make_unique<ParticleExpressionContext>(*m_expression);
    }
    for (int i = 0; i < count && keepGoing(i); ++i) {
        OpenArchive open;
        if (!openArchive(i, open))
            continue;
        // Blocks of whole records, each cut into one share per core; the sums are added in
        // that order whichever worker summed a share, so a curve does not depend on timing.
        const qint64 perBlock = std::max<qint64>(1, StreamBlockBytes / m_arch.recSize);
        const ArchiveStepDocument stepDoc(m_doc, open.step);
        TotalsRun run;
        run.open = &open;
        run.doc = &stepDoc;
        run.fd = open.file.handle();
        for (qint64 first = 0; first < open.records; first += perBlock) {
            const qint64 n = std::min(perBlock, open.records - first);
            const qint64 perSlice = (n + shares - 1) / shares;
            for (int k = 0; k < shares; ++k) {
                const qint64 from = std::min(n, k * perSlice);
                TotalsPart part;
                part.firstIndex = first + from;
                part.count = std::min(n, from + perSlice) - from;
                run.parts.push_back(part);
            }
        }
        // A small archive is summed sooner than threads are woken for it.
        if (run.fd >= 0 && open.records >= ParallelFromRecords) {
            ParallelParts::run(int(workers.size()), int(workers.size()),
                               [this, &run, &workers](int k) { sumParts(workers[size_t(k)], run); });
        } else {
            sumParts(workers.front(), run);
        }
        double sum = 0.0, sumVolume = 0.0;
        for (const TotalsPart &part : run.parts) {
            if (part.failed) {
                failRead(open.path);
                break;
            }
            sum += part.sum;
            sumVolume += part.volume;
            // The shares after the one that met the end of the particles hold no particles.
            if (part.ended)
                break;
        }
        if (m_ended)
            break;
        addPoint(open.time, m_settings.sumOnly || sumVolume == 0.0 ? sum : sum / sumVolume);
    }
    return int(m_points.size());
}

int TimePlotCurve::plotCrackData()
{
    const int count = int(m_archives.size());
    std::vector<qint64> starts;
    for (int i = 0; i < count && keepGoing(i); ++i) {
        OpenArchive open;
        if (!openArchive(i, open))
            continue;
        const qint64 recSize = m_arch.recSize;
        const qint64 perBlock = std::max<qint64>(1, ScanBlockBytes / recSize);
        // The crack records follow the particles: look for their first segments from the end.
        starts.clear();
        bool scanEnded = false;
        for (qint64 last = open.records - 1; last >= 0 && !scanEnded;) {
            const qint64 n = std::min(perBlock, last + 1);
            const qint64 first = last - n + 1;
            open.bytes.resize(size_t(n * recSize));
            if (!readAt(open, open.start + first * recSize, open.bytes.data(), n * recSize))
                break;
            for (qint64 j = n - 1; j >= 0; --j) {
                const qint16 number = getMatnum(open.bytes.data() + j * recSize, m_arch);
                if (number > 0) {
                    scanEnded = true;
                    break;
                }
                if (number == -1)
                    starts.push_back(first + j);
            }
            last = first - 1;
        }
        if (m_ended)
            break;
        std::reverse(starts.begin(), starts.end());
        const qsizetype c = m_settings.crackNum;
        if (c < 1 || c > qsizetype(starts.size()))
            continue;
        const qint64 crackFirst = starts[size_t(c - 1)];
        const qint64 crackEnd = c < qsizetype(starts.size()) ? starts[size_t(c)] : open.records;
        const double value = crackValue(open, crackFirst, crackEnd);
        if (m_ended)
            break;
        addPoint(open.time, value);
    }
    return int(m_points.size());
}

double TimePlotCurve::crackValue(OpenArchive &open, qint64 first, qint64 end)
{
    const qint64 recSize = m_arch.recSize;
    const qint64 n = end - first;
    open.bytes.resize(size_t(n * recSize));
    if (!readAt(open, open.start + first * recSize, open.bytes.data(), n * recSize))
        return NotANumber;
    // Segments by their position inside the crack, 0 to n - 1.
    CrackSegment segment;
    const auto decode = [&](qint64 at) -> const CrackSegment & {
        segment.init();
        MPMArchive::record_toSegment_format(open.bytes.data() + at * recSize, segment, m_arch);
        return segment;
    };
    const int code = m_settings.code;
    const bool atEnd = group(code) == CrackTip && m_settings.tipNum == 1;
    const qint64 tip = atEnd ? n - 1 : 0;
    const int inward = atEnd ? -1 : 1;

    // The opening at `at` across the direction from `a` to `b`'s earlier one: normal or shear.
    const auto opening = [](const Point3 &c, Point3 t, bool normal) {
        const double length = std::hypot(t.x, t.y);
        if (length == 0.0)
            return NotANumber;
        return normal ? (c.y * t.x - c.x * t.y) / length : (c.x * t.x + c.y * t.y) / length;
    };
    const auto tipOpening = [&](bool normal) {
        // A crack of one segment has no neighbour inside it to give the direction.
        const qint64 neighbour = tip + inward;
        if (neighbour < 0 || neighbour >= n)
            return NotANumber;
        const Point3 c = decode(tip).cod();
        const Point3 m1 = segment.medianPosition();
        const Point3 m2 = decode(neighbour).medianPosition();
        const Point3 earlier = tip < neighbour ? m1 : m2, later = tip < neighbour ? m2 : m1;
        return opening(c, Vector3FromXY(earlier.x - later.x, earlier.y - later.y), normal);
    };

    switch (code) {
    case 45: return decode(tip).Jintegral().x;
    case 46: return decode(tip).Jintegral().y;
    case 47: return decode(tip).KIandKII().x;
    case 48: return decode(tip).KIandKII().y;
    case 59: return tipOpening(true);
    case 60: return tipOpening(false);
    case 77:
    case 78: {
        if (decode(tip).tractionMatnum() <= 0)
            return tipOpening(code == 77);
        qint64 at = tip;
        while (at >= 0 && at < n && decode(at).tractionMatnum() > 0)
            at += inward;
        if (at < 0 || at >= n)
            return 0.0;
        const qint64 s = at - inward;
        const qint64 sBack = s == tip ? s : s - inward;
        const Point3 c = decode(s).cod();
        const Point3 ps = segment.pt();
        const Point3 pBack = decode(sBack).pt();
        const Point3 earlier = s < sBack ? ps : pBack, later = s < sBack ? pBack : ps;
        return opening(c, Vector3FromXY(earlier.x - later.x, earlier.y - later.y), code == 77);
    }
    default:
        break;
    }

    // Whole-crack quantities: walk the segments from the first on.
    const auto weight = [code](const CrackSegment &s) {
        const Point3 g = s.CZMDeltaG();
        if (code == 143)
            return s.tractionMatnum() > 0 && g.z > 0.0 ? 1.0 : 0.0;
        if (g.z <= 0.0)
            return 0.0;
        return code == 57 ? g.x : g.y;
    };
    Point3 previous = decode(0).medianPosition();
    double fPrevious = weight(segment);
    double length = 0.0, bonded = 0.0, integral = 0.0;
    for (qint64 at = 1; at < n; ++at) {
        const CrackSegment &s = decode(at);
        const Point3 median = s.medianPosition();
        const double d = distance(median, previous);
        length += d;
        if (s.tractionMatnum() > 0)
            bonded += d;
        const double f = weight(s);
        integral += (fPrevious + f) * d / 2.0;
        previous = median;
        fPrevious = f;
    }
    switch (code) {
    case 49: return length;
    case 76: return length - bonded;
    default: return integral;
    }
}
