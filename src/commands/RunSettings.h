// Everything one analysis accumulates while its commands run: the run state of the interpreter
// back end, with the value every run starts from.
#pragma once

#include "commands/PrintedOutput.h"
#include "inputmodel/MPMCracksInfo.h"
#include "inputmodel/MPMGridInfo.h"
#include "inputmodel/RawXMLData.h"
#include "language/ScriptValue.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

#include <memory>
#include <optional>
#include <variant>
#include <vector>

class Area;
class BCZone;
class BMPFile;
class CrackInput;
class CustomTask;
class Keypoint;
class Material;
class MPMCracksInfo;
class Path;
class Region;

/// One entry of the material list: a material of the input model, or an XML fragment that stands
/// in for one (XMLData material). The list keeps the ID by which commands name the material
/// beside it, since material lookups compare IDs only.
struct MaterialEntry
{
    QString matID;                       ///< compared exactly
    std::shared_ptr<Material> material;  ///< one of the two is set
    std::shared_ptr<RawXMLData> xml;
};

/// An entry of the region list: a region, an image region or an XML fragment.
using RegionEntry = std::variant<std::shared_ptr<Region>, std::shared_ptr<BMPFile>, std::shared_ptr<RawXMLData>>;
/// An entry of a boundary-condition list: a closed zone or an XML fragment.
using BCEntry = std::variant<std::shared_ptr<BCZone>, std::shared_ptr<RawXMLData>>;

/// One archive time block of the ArchiveTime command.
struct ArchiveBlock
{
    double time = -1;      ///< archive interval, unless given as an entity
    QString timeEntity;    ///< "&name;" when the interval is an entity; none otherwise
    int maxProps = 0;      ///< archives to keep; written when above 0
    double firstTime = -1; ///< first archive time, unless given as an entity
    QString firstEntity;
};

/// One GlobalArchive request: the quantity, and a code (0 none, -10000 a point, else a material).
struct GlobalArchiveRequest
{
    QString type;
    int code = 0;
    QString point; ///< the point text when code is -10000
};

/// A default-constructed RunSettings holds the start values of a run; the back end resets it at
/// the start of every run and releases it at the end, so nothing one run sets reaches the next.
/// Only the run's worker thread touches it. Optional numeric settings use sentinels meaning "not
/// set" (-1, -10, -100, -101, 1e15 for the time step) and are written only when set.
struct RunSettings
{
    RunSettings();

    int dump = 0;                ///< echo bits: 1 as read, 2 after evaluation (Dump)
    QString runTitle;            ///< none until Title
    QString userName;            ///< none until Name
    QString description = QStringLiteral("");
    /// The nine verbatim sections of XMLData, each empty at the start.
    QHash<QString, RawXMLData> rawXML;

    // ---- archiving
    QString mpmOrder = QStringLiteral("iYYYYNNNNNNNNNNNNNNNNN");
    QString crackOrder = QStringLiteral("iYNNN");
    bool toArchive = false;
    QList<GlobalArchiveRequest> globArchive;
    QList<ArchiveBlock> archBlocks;
    double globArchTime = -1;
    QString globArchTimeEntity;
    QString mpmArchPath = QStringLiteral("results/data.");
    bool makeUnique = false;

    // ---- analysis type and elements
    int np = 11;                 ///< AnalysisType: plane stress MPM
    bool npLocked = false;       ///< set by the first type-dependent command
    bool trackSpin = false;      ///< a particle-spin form of the Analysis command
    int lnameEl = 0;             ///< ElementType
    bool flipTriangles = false;

    // ---- MPM run settings
    qint64 mpmMethod = 2;
    bool skipPostExtrapolation = true;
    qint64 shapeMethod = 0;
    int mpmPtsPerElement = -1;
    int nmpms = 0;
    double mpmTimeStep = 1e15;
    double mpmMaxTime = -1;
    QString maxTimeEntity;
    double mpmFudge = -1;
    double transportFudge = -1;
    double mpmDamping = 0;
    double mpmPDamping = 0;
    QString mpmDampFunction = QStringLiteral("");
    QString mpmPDampFunction = QStringLiteral("");
    double PICDamping = -1;
    int XPICOrder = 1;
    double mpmFeedbackDamping = 0;
    double mpmPFeedbackDamping = 0;
    int leaveLimit = 0;
    int deleteLimit = 0;
    QString feedbackTarget;
    QString pfeedbackTarget;
    double maxAlpha = -1;
    double maxPAlpha = -1;
    int hasDiffusion = 0;        ///< 0 none, 1 diffusion, 2 poroelasticity
    double concReference = 0;
    bool noLimitConc = false;
    double concViscosity = 1;
    QList<double> otherDiffusion;
    double refTemp = 0;
    QString feaDeltaTemp;        ///< FEA temperature expression; none until set
    bool hasConduction = false;
    bool extrapolateRigid = false;
    bool doCrackTipHeating = false;
    bool doCrackContactHeating = false;
    bool doMatContactHeating = false;
    bool doEnergyCoupling = false;
    QString gravity = QStringLiteral("");
    double CPDIrcrit = -1;
    bool exactTractions = false;

    // ---- FEA settings
    int periodic = 0;            ///< bit 1 x, bit 2 y
    bool periodicDelta[2] = {false, false};
    bool periodicSlope[2] = {false, false};
    double theDelta[2] = {0, 0};
    double theSlope[2] = {0, 0};
    double originX = 0;
    double originY = 0;
    QString resequenceKey;
    QString cracktipKey;
    double resequenceX = 0;
    double resequenceY = 0;
    double cracktipX = 0;
    double cracktipY = 0;
    QString outFlags;            ///< FEA output flags; none until the first Output command

    // ---- the model
    MPMGridInfo grid;
    std::optional<MaterialEntry> currentMat; ///< the material whose block is open
    std::vector<MaterialEntry> materials;    ///< in order of definition
    std::shared_ptr<Region> currentRegion;
    std::vector<RegionEntry> regions;
    // ---- regions and shapes (RegionCommands.cpp)
    /// The image region whose block is open (BMPRegion); at most one of it and currentRegion is
    /// set, since region blocks do not nest.
    std::shared_ptr<BMPFile> currentBMP;
    std::shared_ptr<BCZone> currentBC;
    std::vector<BCEntry> nodalBCs;  ///< grid boundary conditions
    std::vector<BCEntry> loadedPts; ///< particle boundary conditions
    /// The current boundary-condition ID. It lives in the run state rather than in a class-wide
    /// field, so that two windows interpreting at once keep their own.
    int currentBCID = 0;
    std::shared_ptr<CrackInput> currentCrack; ///< newest crack of the chain
    /// Global crack settings, made anew with every run's settings.
    std::shared_ptr<MPMCracksInfo> crackSettings = std::make_shared<MPMCracksInfo>();
    std::shared_ptr<Path> currentPath;
    std::vector<std::shared_ptr<Path>> paths;
    std::shared_ptr<Area> currentArea;
    std::vector<std::shared_ptr<Area>> areas;
    std::vector<std::shared_ptr<Keypoint>> keypoints;
    std::shared_ptr<CustomTask> firstTask;
    std::shared_ptr<CustomTask> currentTask;

    // ---- multimaterial mode
    bool multiMaterialMode = false;
    int mmLump = -1;
    int mmDcheck = 1;
    int mmNormals = 2;
    int mmDefaultFrictionMat = 0;
    double mmDefaultFriction = 0;
    bool mmUseInterface = false;
    double mmDn = -1;
    double mmDt = -1;
    double mmDnc = -101;
    double mmRigidBias = -1;
    double mmAzimuth = 0;
    double mmPolar = 0;

    // ---- entities and units
    /// Entity name to replacement text, in name order so the solver input is reproducible.
    QMap<QString, QString> entities;
    bool hasConsistentUnits = false;
    QString lengthU;
    QString massU;
    QString timeU;

    // ---- solver input assembly (SolverInput.cpp)
    /// What the run printed before its solver input, kept fit to be closed into one comment.
    PrintedOutput printed;

    // ---- handler names and control scripts
    QString cmdFormat = QStringLiteral("do%c%@:");
    QString scriptRoot;          ///< folder of the script's file with its "/"; none outside script mode
    /// Control-script objects by name; a run starts with "None", the none value.
    QHash<QString, ScriptValue> scriptObjects;
};
