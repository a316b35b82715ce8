// The document of one solver results text: the text as named sections, and the model a parse
// builds from them (units, analysis description and type, the mesh, the materials, the
// boundary-condition glyphs, the FEA results or the MPM run data and archive list), and the
// material points and cracks of the archive step loaded last. This is the reading and parsing
// half; the window and the run belong to the window layer.
#pragma once

#include "inputmodel/geometry/Rect3.h"
#include "inputmodel/materials/Material.h"
#include "mesh/BoundaryCondition.h"
#include "mesh/Element.h"
#include "mesh/MaterialPointDocument.h"
#include "mesh/MaterialPointList.h"
#include "mesh/NodalPoint.h"
#include "platform/Document.h"
#include "results/ArchiveFormat.h"
#include "results/MPMArchive.h"
#include "results/PointDimensions.h"
#include "results/ResultSection.h"
#include "results/ZVUnits.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <memory>
#include <optional>
#include <vector>

/// The boundary-condition glyphs of a results set, in the order of the results text.
using BCList = std::vector<std::unique_ptr<BoundaryCondition>>;
/// The materials of a results set; 0-based material numbers index it.
using MaterialList = std::vector<std::unique_ptr<Material>>;

class ResultsDocument : public Document, public MaterialPointDocument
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
    /// Notes a file that belongs to the results set besides the results and archive files; a
    /// path already noted is not listed twice.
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
    bool isAxisymmetric() const override { return m_np == 2 || m_np == 13; }
    bool is3D() const override { return m_np == 12; }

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
    /// The background-cell record of MPM results: the smallest cell side in display units (not
    /// above 0 when no cell size is known), then the sides in x, y and z divided by it.
    const std::array<double, 4> &grid() const { return m_grid; }
    /// The grid record; none when the results give no cell size.
    std::optional<std::array<double, 4>> axisRatios() const;
    /// (smallest, largest) background cell side, from the grid record or else from the elements.
    SideRange findSideRange() const;
    /// Side files of the results set; none until the first is noted.
    const std::optional<QStringList> &moreArchives() const { return m_moreArchives; }

    // ---- materials and boundary conditions

    const MaterialList &materials() const { return m_materials; }
    QStringList materialNames() const;
    /// Whether the particles of the material at a 0-based position are drawn; true for a
    /// position without a material.
    bool drawMaterial(int index) const;
    /// Shows or hides the particles of every rigid material; the other flags stay.
    void setRigidVisible(bool visible);
    /// One 'Y' or 'N' per material; kept from parse to parse.
    const QByteArray &drawMaterials() const { return m_drawMaterials; }
    const BCList &bcList() const { return m_bcList; }

    // ---- FEA results

    /// FEA results whose nodal displacements were read.
    bool hasNodalDisplacements() const { return isFEAAnalysis() && m_arch.feaResults[0] == 'Y'; }
    /// The sum of the element energies read, in display energy units; 0 for MPM results.
    double totalEnergy() const { return m_totalEnergy; }

    // ---- MPM run data and the loaded step

    bool hasPorePressure() const { return m_hasPorePressure; }
    /// The global results file; null when there is none.
    const QString &globalPath() const { return m_globalPath; }
    void setGlobalPath(const QString &path) { m_globalPath = path; }
    /// The archive root path without its last character; the side files are named by
    /// appending to it.
    const QString &archPath() const { return m_archPath; }
    void setArchPath(const QString &path) { m_archPath = path; }
    const std::vector<std::shared_ptr<MPMArchive>> &archives() const { return m_archives; }
    const PointDimensions &pointDims() const { return m_pointDims; }

    /// Loads archive `index` (0-based, results order) as the current step; false, with the
    /// previous step still loaded, when it cannot be read.
    bool readArchive(int index);
    const MaterialPointList &mpmPoints() const { return m_mpmPoints; }
    const CrackList &mpmCracks() const { return m_mpmCracks; }
    qint32 currentLoaded() const { return m_currentLoaded; }
    int currentStep() const override { return m_currentStep; }
    /// Seconds the last successful load took.
    double readTime() const { return m_readTime; }

    // ---- what the material points ask

    std::span<const double> pointDimsOf(qint64 index) const override { return m_pointDims.entry(index); }
    const Material *materialAt(int material) const override;
    bool newUnitsVersion() const override { return m_units.newUnitsVersion(); }
    double strainScale() const override { return m_units.strainScale(); }
    double calcVelocityScale() const override { return m_units.calcVelocityScale(); }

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
    QString readMaterials();
    QString readBoundaryConditions();
    QString readNodalDisplacements();
    QString readMPMRunData();
    QString readArchiveList();
    void readPointSizes(qint64 pointCount);
    QString readElementResults();
    QString readAverageNodalStresses();
    QString readStrainEnergies();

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
    MaterialList m_materials;
    QByteArray m_drawMaterials;
    BCList m_bcList;
    double m_totalEnergy = 0.0;
    bool m_hasPorePressure = false;
    QString m_globalPath;
    QString m_archPath;
    std::vector<std::shared_ptr<MPMArchive>> m_archives;
    PointDimensions m_pointDims;
    MaterialPointList m_mpmPoints;
    CrackList m_mpmCracks;
    qint32 m_currentLoaded = -1;
    qint32 m_currentStep = -1;
    double m_readTime = 0.0;
};
