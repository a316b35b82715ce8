// One archived step of an MPM results set, and the class operations that read archive files:
// normalising the flag strings, record sizes and layout, file versions, the decoding of
// particle and crack records, and the titles and availability of every plotted quantity.
#pragma once

#include "language/ScriptObject.h"
#include "results/ArchiveFormat.h"
#include "results/CrackHeader.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QSysInfo>
#include <QtGlobal>

#include <memory>
#include <vector>

class CrackSegment;
class MaterialPoint;
class MaterialPointList;
class ZVUnits;
struct ArchiveFormat;

/// The cracks of one archive step, in file order.
using CrackList = std::vector<CrackHeader>;

class MPMArchive : public ScriptObject
{
public:
    /// An entry: `time` is already in display time units.
    MPMArchive(int step, double time, const QString &file);
    static std::shared_ptr<MPMArchive> objectForStep(int step, double time, const QString &file);
    void initForStep(int step, double time, const QString &file);

    int step() const { return m_step; }
    double time() const { return m_time; }
    const QString &filename() const { return m_filename; }

    /// Reads this entry's file whole and decodes it for `format` (whose version and sizes it
    /// updates): its particles, its cracks and, for 3D results with archived crack surfaces,
    /// the facets of the step's crack-surface side file. Only on success are `points` and
    /// `cracks` replaced; false, leaving both as they were, when the file cannot be read, is no
    /// archive of the format, or holds no particle.
    /// `cutShort`, when given, tells whether the file ends inside a record (written only part way).
    /// The records are decoded on `threads` threads (0: one for each physical core).
    bool readThisArchive(MaterialPointList &points, CrackList &cracks, ArchiveFormat &format,
                         bool *cutShort = nullptr, int threads = 0) const;
    /// Files from this size on (16 MiB unless set) are decoded while they are read, each
    /// decoding thread reading the records it decodes; smaller ones are read whole first.
    /// Tests set it to take either way.
    static qint64 wholeReadLimit();
    static void setWholeReadLimit(qint64 bytes);
    /// The number of particle records of this entry's file for `format`; 0 when it cannot be read.
    qint64 particleCount(ArchiveFormat format) const;
    /// Removes the facets of the cracks from position `from` to the end.
    static void clearUnread(qsizetype from, CrackList &cracks);

    /// "filename", "time" ("%.8g"), "step" ("%d") and "class" ("MPMArchive"); none otherwise.
    QString wqis_getAttribute(const QStringList &atoms, qsizetype index, RunServerInterface &sender) override;

    // ---- the archive format

    /// Normalises both flag strings in place (once per results file) and computes the sizes;
    /// `recSize` 0 afterwards means the strings announce data this reader does not know.
    static void getArchiveSize(ArchiveFormat &arch);
    /// The three record sizes and the field layout from the flag strings, `is3D` and `version`.
    static void getJustArchiveSize(ArchiveFormat &arch);
    /// Values a bit-set character selects: 1 for 'Y', 0 for 'N', else its set bits among
    /// 1, 2, 4, 8 and 16.
    static int CountHistoryBits(char ch);
    static constexpr bool isBigEndian();
    /// The version of an archive from its first four bytes; 0 when they are no archive header.
    static int versionIndex(QByteArrayView bytes);
    /// Examines the whole contents of an archive file for `format`: stores its version there
    /// (0 when the file cannot be read with this format), recomputes the sizes, sets numMpms
    /// to the number of whole records and answers the offset of the first one.
    static qint64 fileVersion(QByteArrayView bytes, qint64 &numMpms, ArchiveFormat &format);

    // ---- records (the format must have been through fileVersion for the file they come from)

    /// Decodes the particle record at `bytes` into `point`, in display units.
    static void record_toPoint_format(const char *bytes, MaterialPoint &point, const ArchiveFormat &arch);
    /// Decodes only `fields` (MaterialPoint::DecodedField bits) of the particle record at
    /// `bytes` into `point`, with the format's factors taken once by the caller; the point's
    /// other values stay as they were.
    static void record_toPoint_fields(const char *bytes, MaterialPoint &point, const ArchiveFormat &arch,
                                      const ArchiveFormat::Factors &factors, quint32 fields);
    /// Decodes the crack record at `bytes` into `segment`, in display units.
    static void record_toSegment_format(const char *bytes, CrackSegment &segment, const ArchiveFormat &arch);
    /// Appends `length` bytes at `values`, reversed, to `data`; answers `length`.
    static int reverse(const void *values, int length, QByteArray &data);

    /// How many of the `count` records at `records` are particle records: those before the
    /// first whose 16-bit number at offset 12 is negative.
    static qint64 particleRecordCount(const char *records, qint64 count, const ArchiveFormat &arch);
    /// The particles of the first `count` records at `records` (all particle records),
    /// numbered from 1, decoded in place from the buffer with no work per record beyond the
    /// decoding itself.
    static MaterialPointList decodeParticles(const char *records, qint64 count, const ArchiveFormat &arch);
    /// Decodes the `count` records at `records` into `points` up to the first that is no
    /// particle record (as particleRecordCount tells them); answers how many it decoded.
    static qsizetype decodeParticleRun(const char *records, MaterialPoint *points, qsizetype count,
                                       const ArchiveFormat &arch);

    // ---- plotted quantities

    /// The title of a PlotComponent; `hasPP` names pore pressure for the concentration codes.
    /// None (a null text) for the expression codes 35 and 1022.
    static QString plotLabel(int code, bool hasPP);
    /// The axis title with the display unit labels of `units`; none for the expression codes.
    static QString plotNameUnits(int code, const ZVUnits &units, bool hasPorePressure, bool isFEAAnalysis);
    /// Whether the results the format describes hold what the code needs; true for codes that
    /// need nothing in particular.
    static bool isDataAvailable(int code, const ArchiveFormat &arch);

private:
    int m_step = 0;
    double m_time = 0.0;
    QString m_filename;
};

constexpr bool MPMArchive::isBigEndian()
{
    return QSysInfo::ByteOrder == QSysInfo::BigEndian;
}
