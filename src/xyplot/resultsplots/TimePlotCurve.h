// The curve of one time plot: one quantity of an MPM results set against time, one point per
// archive file. It reads every archive itself, record by record, with its own copy of the
// archive format, so it runs on a worker while the results window shows another step.
#pragma once

#include "results/ArchiveFormat.h"

#include <QFile>
#include <QPointF>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class CrackSegment;
class MPMArchive;
class MaterialPoint;
class MaterialPointDocument;
class ParticleExpressionContext;
class ResultsDocument;

/// What the option sheet chose for one time plot (the sheet's values when it plots).
struct TimePlotSettings
{
    /// Final PlotComponent code.
    int code = 1;
    /// 1-based particle, material and crack numbers.
    int ptNum = 1;
    int matNum = 1;
    int crackNum = 1;
    /// 0 the start of the crack, 1 its end.
    int tipNum = 0;
    /// 0 one particle, 1 all particles, 2 one material.
    int matNumOption = 0;
    /// Summed instead of averaged over particles.
    bool sumOnly = false;
    /// Rotation of tensor and vector components, in degrees.
    double angle = 0.0;
    /// Expression and its title of code 35.
    QString expression;
    QString expressionTitle;
};

class TimePlotCurve
{
public:
    /// Which reader a code takes.
    enum Group { CrackTip, WholeCrack, Totals, Global, Particle };
    static Group group(int code);
    /// Whether the code's reader is the totals reader for these settings.
    static bool readsTotals(const TimePlotSettings &settings);
    /// The curve name after the quantity title: " (pt 1)", " (total all pts)", ...
    static QString nameSuffix(const TimePlotSettings &settings);
    /// The quantity title followed by the suffix; the expression title for 35.
    static QString curveName(const TimePlotSettings &settings, const ResultsDocument &doc);

    /// Made on the main thread: the archive list and the format are copied here, since the
    /// results window may load a step (which writes the document's format) or list new
    /// archives while the curve is computed. The document is read for its materials and units
    /// only afterwards; it must outlive the computation.
    TimePlotCurve(const ResultsDocument &doc, const TimePlotSettings &settings);
    ~TimePlotCurve();
    TimePlotCurve(const TimePlotCurve &) = delete;
    TimePlotCurve &operator=(const TimePlotCurve &) = delete;

    /// Called once per archive visited (the progress indicator advances by one).
    void setProgress(std::function<void()> advance) { m_advance = std::move(advance); }
    /// Set from another thread to end the computation after the archive being read.
    void setStopFlag(const std::atomic<bool> *stop) { m_stop = stop; }

    /// Null when the archives hold what the quantity needs; else why not, for the user.
    QString unavailableMessage() const;
    /// Reads every archive and answers the number of points added. Not for the global results
    /// (code 52), which are imported as a table instead.
    int compute();

    /// Every particle of the totals decoded whole rather than only the fields the quantity
    /// reads: the reference the field reading is checked against.
    void setWholeParticles(bool whole) { m_wholeParticles = whole; }

    const std::vector<QPointF> &points() const { return m_points; }
    /// Null when every archive was visited; else why the curve ended early (naming the file).
    const QString &message() const { return m_message; }

    // ---- the archive files as this reader sees them

    /// The header check of an open archive: the format's version and record sizes for it (version
    /// 0 when it cannot be read with the format), the number of whole records and the offset of
    /// the first one.
    static qint64 archFileVersion(QFile &file, qint64 &records, ArchiveFormat &format);
    /// The signed 16-bit number at bytes 12 and 13 of a record, in the archive's byte order.
    static qint16 getMatnum(const char *record, const ArchiveFormat &format);

private:
    struct OpenArchive;
    struct TotalsPart;
    struct TotalsWorker;
    struct TotalsRun;
    /// The record fields the totals decode for the settings.
    quint32 totalsFields() const;
    /// Takes the shares of the run not yet taken, reads and sums each, until none is left.
    void sumParts(TotalsWorker &worker, TotalsRun &run) const;
    /// Adds the counted particles of one share's records to its sums; `doc` answers for the
    /// archive's step.
    void sumRecords(TotalsWorker &worker, TotalsPart &part, const char *records, double time,
                    const MaterialPointDocument &doc) const;
    /// Opens archive `index` and checks its header; false when it adds no point (it cannot be
    /// opened, is shorter than 4 bytes or fails the check). A record that cannot be read after
    /// that sets the message and ends the computation.
    bool openArchive(int index, OpenArchive &open);
    bool readAt(OpenArchive &open, qint64 offset, char *into, qint64 size);
    void failRead(const QString &path);
    bool keepGoing(int index);

    int plotParticleData();
    int plotTotaledData();
    int plotCrackData();
    /// The value of the crack quantity for crack records [first, end) of the open file.
    double crackValue(OpenArchive &open, qint64 first, qint64 end);
    double pointValue(MaterialPoint &point, double time, const MaterialPointDocument &doc);
    void addPoint(double time, double value);

    const ResultsDocument &m_doc;
    TimePlotSettings m_settings;
    ArchiveFormat m_arch;
    std::vector<std::shared_ptr<MPMArchive>> m_archives;
    /// Per 0-based material number: a rigid material, whose particles no total counts.
    std::vector<char> m_rigid;
    std::unique_ptr<ParticleExpressionContext> m_expression;
    std::function<void()> m_advance;
    const std::atomic<bool> *m_stop = nullptr;
    std::vector<QPointF> m_points;
    QString m_message;
    bool m_ended = false;
    bool m_wholeParticles = false;
};
