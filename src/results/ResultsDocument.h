// The document of one solver results text: the text as named sections, and the model a parse
// builds from them (units, analysis description and type, the mesh). This is the reading and
// parsing half; the window and the run belong to the window layer, and the materials, boundary
// conditions, FEA results and archive list are read by the later table readers.
#pragma once

#include "inputmodel/geometry/Rect3.h"
#include "mesh/Element.h"
#include "mesh/NodalPoint.h"
#include "platform/Document.h"
#include "results/ArchiveFormat.h"
#include "results/ResultSection.h"
#include "results/ZVUnits.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <optional>
#include <vector>

class ResultsDocument : public Document
{
    Q_OBJECT
public:
    /// The document types of results files ("mpm" and "fea") and the refused package type.
    static const QString MPMResultsType;
    static const QString FEAResultsType;
    static const QString MPMPackageType;

    explicit ResultsDocument(QObject *parent = nullptr);
    ~ResultsDocument() override;

    // ---- sections

    /// Cuts the text into sections, replacing the old list; parses nothing.
    void setResults(const QString &text);
    const std::vector<ResultSection> &resultParts() const { return m_resultParts; }
    /// The content of the first section whose name begins with `key` (case counts); the empty
    /// text when none does.
    QString resultsSection(QStringView key) const;
    /// The whole text rebuilt from the sections: each content followed by "\n\n".
    QString results() const;

    // ---- parsing

    /// Parses the sections into the model. Answers a null text on success; "rescale" when
    /// `checkRescale` allowed the display length unit to change for a tiny mesh and it did (the
    /// caller parses again); otherwise the message saying why parsing stopped. Nothing is thrown.
    /// The model keeps what was read before a failure, and every object in it is whole.
    QString decodeResults(bool checkRescale);
    /// Forgets the parsed model.
    void clearResults();
    /// The data lines of one table in `section`: after the column heading line that begins with
    /// `after` (or with `oldAfter`, when given) and the underline that follows it; or the whole
    /// text of the side file a "File:" line names; or the whole section. Throws VKSFileError
    /// when a side file cannot be read or its name leaves the results folder.
    QString extractDataFrom(const QString &section, QStringView after, QStringView oldAfter = {});
    /// Switches the display length unit to nm or μm when the mesh is tiny in display units, and
    /// answers whether the unit changed. It only ever switches to a smaller unit, so repeated
    /// parses settle instead of alternating.
    bool needsMeshRescaling();
    /// The path of `name` in the folder of the results file; null without a file.
    QString rootPath(const QString &name) const;
    QString myFileName() const { return filePath(); }
    /// Notes a file that belongs to the results set besides the results and archive files.
    void addMoreArchives(const QString &path);

    // ---- the model

    const QString &analTitle() const { return m_analTitle; }
    const QString &analUser() const { return m_analUser; }
    qint32 nnodes() const { return m_nnodes; }
    qint32 nelems() const { return m_nelems; }
    /// The AnalysisType of the results.
    qint32 np() const { return m_np; }
    void setNp(qint32 np) { m_np = np; }
    bool isFEAAnalysis() const { return m_np < 9; }
    bool isMPMAnalysis() const { return m_np > 8; }
    bool isAxisymmetric() const { return m_np == 2 || m_np == 13; }
    bool is3D() const { return m_np == 12; }

    const NodeList &nodes() const { return m_nodes; }
    const ElementList &elements() const { return m_elements; }
    /// Whether the mesh holds interface elements (the sixth FEA result flag).
    bool hasInterfaceElements() const { return m_arch.feaResults[5] == 'Y'; }
    /// The undeformed and displaced mesh boxes, in display length units.
    const Rect3 &meshBounds() const { return m_meshBounds; }
    const Rect3 &dispMeshBounds() const { return m_dispMeshBounds; }

    ZVUnits &units() { return m_units; }
    const ZVUnits &units() const { return m_units; }
    /// The archive format of the results set; it refers to this document and its units.
    ArchiveFormat &arch() { return m_arch; }
    const ArchiveFormat &arch() const { return m_arch; }
    /// The background-cell record of MPM results; its first value is -1 when no cell size is
    /// known.
    const std::array<double, 4> &grid() const { return m_grid; }
    /// Side files of the results set; none until the first is noted.
    const std::optional<QStringList> &moreArchives() const { return m_moreArchives; }
    qint32 currentLoaded() const { return m_currentLoaded; }
    qint32 currentStep() const { return m_currentStep; }

protected:
    bool readFromPath(const QString &path, const QString &type, QString *error) override;
    bool readFromData(const QByteArray &data, const QString &type, QString *error) override;

private:
    /// The message of a type that cannot be read; null for the two results types.
    static QString refusedTypeMessage(const QString &type);

    /// extractDataFrom without copying: a view into `section`, or into `sideFile`, which then
    /// holds the side file's text. Both must outlive the view.
    QStringView locateData(const QString &section, QStringView after, QStringView oldAfter, QString &sideFile);
    void readUnitsLine();
    void readAnalysisDescription();
    QString readCountsAndType();
    QString readNodes(bool checkRescale);
    QString readElements();

    std::vector<ResultSection> m_resultParts;

    QString m_analTitle;
    QString m_analUser;
    qint32 m_nnodes = 0;
    qint32 m_nelems = 0;
    qint32 m_np = 11;
    NodeList m_nodes;
    ElementList m_elements;
    Rect3 m_meshBounds;
    Rect3 m_dispMeshBounds;
    ZVUnits m_units;
    ArchiveFormat m_arch;
    std::array<double, 4> m_grid = {-1.0, 0.0, 0.0, 0.0};
    std::optional<QStringList> m_moreArchives;
    qint32 m_currentLoaded = -1;
    qint32 m_currentStep = -1;
};
