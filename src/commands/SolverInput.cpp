// The solver input of a run: the XML text that the window shows and the solver later reads,
// assembled from the run state in a fixed order of sections; the pass-through of a text that
// already is solver input; and the Entity, Header and XMLData commands that feed the assembly.
#include "commands/RunServer.h"

#include "commands/AnalysisType.h"
#include "commands/BinaryPathResolver.h"
#include "commands/InterpretController.h"
#include "inputmodel/Area.h"
#include "inputmodel/BCZone.h"
#include "inputmodel/BMPFile.h"
#include "inputmodel/CrackInput.h"
#include "inputmodel/CustomTask.h"
#include "inputmodel/Keypoint.h"
#include "inputmodel/MPMCracksInfo.h"
#include "inputmodel/Path.h"
#include "inputmodel/Region.h"
#include "inputmodel/materials/Material.h"
#include "inputmodel/xml/XMLDocument.h"
#include "inputmodel/xml/XMLElement.h"
#include "inputmodel/xml/XMLText.h"
#include "language/LocalizedMessage.h"
#include "language/NumericStart.h"
#include "platform/MainThread.h"
#include "platform/UserDefaults.h"

#include <type_traits>

namespace {

/// What the solver input takes from the user's settings; read on the main thread, which owns
/// the settings store.
struct DTDSettings
{
    bool validation = false;
    QString path;
};

// Picks the DTD by analysis type: 9 and above use the MPM path, lower types the FEA path. The call
// waits for the main thread, so both fields are filled when it returns.
DTDSettings dtdSettings(int np)
{
    DTDSettings settings;
    MainThread::performAndWait([&] {
        settings.validation = UserDefaults::standard().boolForKey(QStringLiteral("DTD Validation"));
        settings.path = BinaryPathResolver::pathForBinary(
            np >= 9 ? QStringLiteral("DTD File Path or URL") : QStringLiteral("FEA DTD File Path or URL"));
    });
    return settings;
}

/// The quoted SYSTEM literal of a DTD path: in single quotes, or in double quotes when the path
/// holds a single quote (a folder named "Bob's files"), which would otherwise end it early.
QString systemLiteral(const QString &path)
{
    const QChar quote = path.contains(u'\'') ? u'"' : u'\'';
    return quote + path + quote;
}

/// An entity's text ready for its declaration's double quotes: a double quote would end the
/// literal and a "%" would begin a parameter-entity reference, which an internal subset does
/// not allow there, so both become character references (the entity's value stays the same).
QString entityValue(const QString &text)
{
    if (!text.contains(u'"') && !text.contains(u'%'))
        return text;
    QString out = text;
    out.replace(u'%', QLatin1StringView("&#37;"));
    out.replace(u'"', QLatin1StringView("&#34;"));
    return out;
}

/// The name of a shape-function method as the GIMP element's type, or null outside 0 to 7.
QString shapeMethodName(qint64 method)
{
    // The position in the table is the method's code, so the order must not change, and the limit
    // of 7 below has to grow with any new entry.
    static const char *const names[] = {"Dirac", "uGIMP", "lCPDI", "qCPDI", "Finite", "B2GIMP", "B2SPLINE", "B2CPDI"};
    if (method < 0 || method > 7)
        return QString();
    return QString::fromLatin1(names[method]);
}

/// A child element on its own line of an element whose children sit at `indent`.
class Lines
{
public:
    // The indent has to begin with the line break, as in "\n    ", because it is written as it
    // stands before each child.
    Lines(XMLNode *parent, const char *indent) : m_parent(parent), m_indent(QString::fromLatin1(indent)) {}

    // The break goes in front of the child, so after the last one the caller adds the whitespace
    // that puts the closing tag on its own line. The text is handed on without escaping: callers
    // escape free text themselves and can pass entity references unchanged.
    XMLElement *element(const QString &name, const QString &text = QString())
    {
        m_parent->addWhitespace(m_indent);
        return m_parent->addElement_characters(name, text);
    }
    XMLElement *number(const QString &name, double value)
    {
        m_parent->addWhitespace(m_indent);
        return m_parent->addElement_doubleValue(name, value);
    }
    XMLElement *integer(const QString &name, int value)
    {
        m_parent->addWhitespace(m_indent);
        return m_parent->addElement_intValue(name, value);
    }
    const QString &indent() const { return m_indent; }

private:
    // Not owned; the node has to outlive this helper.
    XMLNode *m_parent;
    QString m_indent;
};

// Adds no whitespace, unlike Lines. The parent takes ownership, and the returned pointer is for
// filling the element while the tree exists.
XMLElement *appendElement(XMLNode *parent, const char *name)
{
    return parent->addNode(std::make_unique<XMLElement>(QString::fromLatin1(name)));
}

/// A region, an image region or an XML fragment standing in the region list.
void addRegion(const RegionEntry &region, XMLNode *parent, int np)
{
    // The entries are of different classes, and a raw fragment is written through a differently
    // named method. The choice must be made at compile time, since each instance of the lambda has
    // to compile for its own class alone.
    std::visit(
        [&](const auto &entry) {
            if constexpr (std::is_same_v<std::decay_t<decltype(*entry)>, RawXMLData>)
                entry->addToNode_np(parent, np);
            else
                entry->addToNode(parent, np);
        },
        region);
}

} // namespace

// ---- the assembly

void RunServer::inSection(XMLNode *node, const QString &name, double value, const QString &entity,
                          const QString &units)
{
    // An entity reference such as "&t;" replaces the number altogether, so a scaling the caller
    // applied to `value` has no effect on it.
    if (!entity.isEmpty())
        node->addElement_characters_units(name, entity, units);
    else
        node->addElement_doubleValue_units(name, value, units);
}

// Builds the document as a tree from the run state and then hands the text to the window. It
// changes the state on the way: the cracks get their forward links, the crack contact position may
// be filled in, and the custom tasks are used up. A second call for the same run would therefore
// not write the tasks again.
void RunServer::writeXML()
{
    RunSettings &run = m_run;
    const int np = run.np;
    const bool mpm = np > 8;
    const double timeScale = legacyUnitScaling(1000.0);
    // The name must be a key that rawXML already holds, because the result of the search is
    // dereferenced directly. A new section name used below has to be added to that table first.
    auto section = [&run](const char *name) -> const RawXMLData & {
        return *run.rawXML.constFind(QString::fromLatin1(name));
    };
    // A null text means that no XMLData command supplied this section; it decides whether an
    // otherwise empty wrapper element is written.
    auto hasText = [&](const char *name) { return !section(name).xmlData().isNull(); };

    // 1. The prolog, with the entity declarations in the internal subset.
    const DTDSettings dtd = dtdSettings(np);
    QString prolog = QStringLiteral("<?xml version='1.0' encoding='UTF-8' ?>\n<!DOCTYPE ZVQFEAInput SYSTEM ")
        + systemLiteral(dtd.path);
    // Without entities the declaration ends in a plain bracket; with them the list stands between
    // "[" and "]>", the ending that fixDOCTYPE searches for.
    if (run.entities.isEmpty()) {
        prolog += u'>';
    } else {
        prolog += QStringLiteral("\n[\n");
        for (auto entity = run.entities.cbegin(); entity != run.entities.cend(); ++entity)
            prolog += QStringLiteral("  <!ENTITY ") + entity.key() + QStringLiteral(" \"") + entityValue(entity.value())
                + QStringLiteral("\">\n");
        prolog += QStringLiteral("]>");
    }
    prolog += u'\n';

    // 2. The document.
    XMLDocument document;
    document.setRootNode(std::make_unique<XMLNode>(QStringLiteral("Root Node"), XMLNodeType::Root));
    XMLElement *input = appendElement(document.rootNode(), "ZVQFEAInput");
    input->addAttribute(QStringLiteral("version"), QStringLiteral("3"));
    input->addWhitespace(QStringLiteral("\n"));

    // 3. Header.
    input->addWhitespace(QStringLiteral("\n  "));
    XMLElement *header = appendElement(input, "Header");
    {
        Lines lines(header, "\n    ");
        // Title, user name and description are free text, so they are escaped as a whole; a "<" or
        // "&" in them would otherwise be read as markup.
        lines.element(QStringLiteral("Description"),
                      xmlEscapedText(QStringLiteral("\nTitle: ") + run.runTitle + QStringLiteral("\nUser Name: ")
                                     + run.userName + u'\n' + run.description + QStringLiteral("\n    ")));
        lines.integer(QStringLiteral("Analysis"), np);
        if (run.hasConsistentUnits) {
            // The element appears even if no single unit was given; each attribute is added only
            // for a unit that is not null.
            XMLElement *units = lines.element(QStringLiteral("ConsistentUnits"));
            if (!run.lengthU.isNull())
                units->addAttribute(QStringLiteral("length"), run.lengthU);
            if (!run.massU.isNull())
                units->addAttribute(QStringLiteral("mass"), run.massU);
            if (!run.timeU.isNull())
                units->addAttribute(QStringLiteral("time"), run.timeU);
        }
        if (!run.outFlags.isNull())
            lines.element(QStringLiteral("Output"), run.outFlags);
        // The raw text follows the elements built from the run state, and this order is kept in
        // the other sections that accept XMLData.
        section("header").addToNode(header);
        header->addWhitespace(QStringLiteral("\n  "));
    }

    // 4. MPMHeader and the MPM model, or 5. the FEA mesh.
    input->addWhitespace(QStringLiteral("\n\n  "));
    if (mpm) {
        XMLElement *mpmHeader = appendElement(input, "MPMHeader");
        Lines lines(mpmHeader, "\n    ");
        lines.integer(QStringLiteral("MPMMethod"), int(run.mpmMethod));
        if (run.skipPostExtrapolation)
            lines.element(QStringLiteral("SkipPostExtrapolation"));
        // The element is written in every MPM run; an unknown method code only leaves out its
        // type.
        XMLElement *gimp = lines.element(QStringLiteral("GIMP"));
        const QString shape = shapeMethodName(run.shapeMethod);
        if (!shape.isNull())
            gimp->addAttribute(QStringLiteral("type"), shape);
        // The codes 2, 3 and 7 are the CPDI methods in shapeMethodName's table (lCPDI, qCPDI and
        // B2CPDI); for the others the radius is left out even if it was set.
        if (run.CPDIrcrit > 0 && (run.shapeMethod == 2 || run.shapeMethod == 3 || run.shapeMethod == 7))
            lines.number(QStringLiteral("CPDIrcrit"), run.CPDIrcrit);
        if (run.mpmPtsPerElement > 0) {
            const int n = run.mpmPtsPerElement;
            // The setting counts points along one axis, the element holds the total: 2 becomes 4
            // in two dimensions and 8 in three.
            lines.integer(QStringLiteral("MatlPtsPerElement"), isThreeD() ? n * n * n : n * n);
        }

        // Timing: one element of attributes once archiving comes in groups.
        const bool groups = run.archBlocks.size() >= 2;
        if (!groups) {
            lines.number(QStringLiteral("TimeStep"), run.mpmTimeStep / timeScale);
            if (run.mpmFudge > 0)
                lines.number(QStringLiteral("TimeFactor"), run.mpmFudge);
            // The maximum time is left out when there is neither a positive number nor an entity.
            // The entity needs its own test, because the number beside it may still be 0.
            if (run.mpmMaxTime > 0 || !run.maxTimeEntity.isEmpty()) {
                mpmHeader->addWhitespace(lines.indent());
                inSection(mpmHeader, QStringLiteral("MaxTime"), run.mpmMaxTime / timeScale, run.maxTimeEntity);
            }
        } else {
            XMLElement *timing = lines.element(QStringLiteral("Timing"));
            timing->addAttribute(QStringLiteral("max"), xmlNumberText(run.mpmMaxTime / timeScale));
            timing->addAttribute(QStringLiteral("step"), xmlNumberText(run.mpmTimeStep / timeScale));
            if (run.mpmFudge > 0)
                timing->addAttribute(QStringLiteral("CFL"), xmlNumberText(run.mpmFudge));
        }
        if (run.transportFudge > 0)
            lines.number(QStringLiteral("TransTimeFactor"), run.transportFudge);

        XMLElement *root = lines.element(QStringLiteral("ArchiveRoot"), xmlEscapedText(run.mpmArchPath));
        if (run.makeUnique)
            root->addAttribute(QStringLiteral("unique"), QStringLiteral("1"));
        // With one block its values become separate elements; with two or more each block becomes
        // one ArchiveGroup with the values as attributes, which keeps a start time and its
        // interval together.
        for (const ArchiveBlock &block : run.archBlocks) {
            const QString time = block.timeEntity.isEmpty() ? xmlNumberText(block.time) : block.timeEntity;
            const bool hasFirst = !block.firstEntity.isEmpty() || block.firstTime > 0;
            const QString first = block.firstEntity.isEmpty() ? xmlNumberText(block.firstTime) : block.firstEntity;
            if (!groups) {
                XMLElement *archive = lines.element(QStringLiteral("ArchiveTime"), time);
                if (block.maxProps > 0)
                    archive->addAttribute(QStringLiteral("maxProps"), QString::number(block.maxProps));
                if (hasFirst)
                    lines.element(QStringLiteral("FirstArchiveTime"), first);
            } else {
                XMLElement *group = lines.element(QStringLiteral("ArchiveGroup"));
                group->addAttribute(QStringLiteral("time"), time);
                if (block.maxProps > 0)
                    group->addAttribute(QStringLiteral("maxProps"), QString::number(block.maxProps));
                if (hasFirst)
                    group->addAttribute(QStringLiteral("start"), first);
            }
        }
        lines.element(QStringLiteral("MPMArchiveOrder"), run.mpmOrder);
        lines.element(QStringLiteral("CrackArchiveOrder"), run.crackOrder);

        if (!run.globArchive.isEmpty()) {
            // 0 is a time that gets written here; a negative number stands for none given. Without
            // any global request the time is not written at all.
            if (run.globArchTime >= 0 || !run.globArchTimeEntity.isEmpty()) {
                mpmHeader->addWhitespace(lines.indent());
                inSection(mpmHeader, QStringLiteral("GlobalArchiveTime"), run.globArchTime / timeScale,
                          run.globArchTimeEntity);
            }
            for (const GlobalArchiveRequest &request : run.globArchive) {
                XMLElement *global = lines.element(QStringLiteral("GlobalArchive"));
                global->addAttribute(QStringLiteral("type"), xmlEscapedText(request.type));
                // The code tells where the quantity is taken: -10000 selects the point named in
                // `point`, 0 adds no restriction, and any other code is written as a material
                // number.
                if (request.code == -10000)
                    global->addAttribute(QStringLiteral("pt"), request.point);
                else if (request.code != 0)
                    global->addAttribute(QStringLiteral("material"), QString::number(request.code));
            }
        }

        const QString damping = xmlNumberText(run.mpmDamping);
        // The test uses the text that would be written, so a value that prints as 0 counts as no
        // damping. The element is still needed with the text 0 when a function or PIC damping is
        // set, because these are its attributes.
        if (damping != u'0' || !run.mpmDampFunction.isEmpty() || run.PICDamping > 0) {
            XMLElement *element = lines.element(QStringLiteral("Damping"), damping);
            if (!run.mpmDampFunction.isEmpty())
                element->addAttribute(QStringLiteral("function"), xmlEscapedText(run.mpmDampFunction));
            if (run.PICDamping > 0)
                element->addAttribute(QStringLiteral("PIC"), xmlNumberText(run.PICDamping));
            // The order is written only along with PIC damping and above 1, and as an element of
            // its own beside Damping.
            if (run.PICDamping > 0 && run.XPICOrder > 1)
                lines.element(QStringLiteral("XPIC"))
                    ->addAttribute(QStringLiteral("order"), QString::number(run.XPICOrder));
        }
        if (run.mpmPDamping > 0 || !run.mpmPDampFunction.isEmpty()) {
            XMLElement *element = lines.number(QStringLiteral("PDamping"), run.mpmPDamping);
            if (!run.mpmPDampFunction.isEmpty())
                element->addAttribute(QStringLiteral("function"), xmlEscapedText(run.mpmPDampFunction));
        }
        // Writes one kind of feedback damping. A gain of 0 switches it off, and its target and
        // limit are then dropped too; a limit of 0 or less means no limit is written.
        auto feedback = [&](const char *name, double gain, const QString &target, double max) {
            if (gain == 0)
                return;
            XMLElement *element = lines.number(QString::fromLatin1(name), gain);
            if (!target.isEmpty())
                element->addAttribute(QStringLiteral("target"), xmlEscapedText(target));
            if (max > 0)
                element->addAttribute(QStringLiteral("max"), xmlNumberText(max));
        };
        feedback("FeedbackDamping", run.mpmFeedbackDamping, run.feedbackTarget, run.maxAlpha);
        feedback("PFeedbackDamping", run.mpmPFeedbackDamping, run.pfeedbackTarget, run.maxPAlpha);
        if (run.refTemp != 0)
            lines.number(QStringLiteral("StressFreeTemp"), run.refTemp);

        // The two forms exclude each other: 2 writes Poroelasticity, 1 writes Diffusion, and any
        // other value writes neither. The styles in otherDiffusion are added independently, one
        // element each.
        if (run.hasDiffusion == 2) {
            XMLElement *poro = lines.element(QStringLiteral("Poroelasticity"));
            poro->addAttribute(QStringLiteral("reference"), xmlNumberText(run.concReference));
            poro->addAttribute(QStringLiteral("viscosity"), xmlNumberText(run.concViscosity));
        } else if (run.hasDiffusion == 1) {
            XMLElement *diffusion = lines.element(QStringLiteral("Diffusion"));
            diffusion->addAttribute(QStringLiteral("reference"), xmlNumberText(run.concReference));
            if (run.noLimitConc)
                diffusion->addAttribute(QStringLiteral("nolimit"), QStringLiteral("1"));
        }
        for (double style : run.otherDiffusion)
            lines.element(QStringLiteral("Diffusion"))->addAttribute(QStringLiteral("style"), xmlNumberText(style));

        MPMCracksInfo *cracks = run.crackSettings.get();
        // Crack settings are written only if the run has a crack; settings alone leave no trace in
        // the header.
        if (run.currentCrack && cracks) {
            // A value of -10 or less means no position was set for cracks. Outside multimaterial
            // mode they then take the general contact position, and this has to happen before
            // addToNode writes it. In multimaterial mode the general position goes into that
            // element instead.
            if (!run.multiMaterialMode && cracks->contactPositionCracks() <= -10)
                cracks->setContactPositionCracks(cracks->contactPosition());
            cracks->addToNode(mpmHeader);
        }

        if (run.multiMaterialMode) {
            XMLElement *mode = lines.element(QStringLiteral("MultiMaterialMode"));
            if (run.mmLump >= 0)
                mode->addAttribute(QStringLiteral("Lumping"), QString::number(run.mmLump));
            mode->addAttribute(QStringLiteral("Normals"), QString::number(run.mmNormals));
            // With the value 4 the normal is described by two angles. A rigid bias is written only
            // with the other choices, so one set together with 4 is dropped.
            if (run.mmNormals == 4) {
                mode->addAttribute(QStringLiteral("Azimuth"), xmlNumberText(run.mmAzimuth));
                mode->addAttribute(QStringLiteral("Polar"), xmlNumberText(run.mmPolar));
            } else if (run.mmRigidBias > 0) {
                mode->addAttribute(QStringLiteral("RigidBias"), xmlNumberText(run.mmRigidBias));
            }
            Lines inside(mode, "\n      ");
            // Exactly one Friction element is written: a contact law by material number if one is
            // set, otherwise the interface parameters, otherwise the plain coefficient. An earlier
            // choice hides the later ones even when they are set.
            if (run.mmDefaultFrictionMat >= 1) {
                inside.element(QStringLiteral("Friction"))
                    ->addAttribute(QStringLiteral("law"), QString::number(run.mmDefaultFrictionMat));
            } else if (run.mmUseInterface) {
                XMLElement *friction = inside.element(QStringLiteral("Friction"), QStringLiteral("11"));
                friction->addAttribute(QStringLiteral("Dn"), xmlNumberText(run.mmDn));
                // A value of -100 or less stands for not given and leaves the attribute out.
                if (run.mmDnc > -100)
                    friction->addAttribute(QStringLiteral("Dnc"), xmlNumberText(run.mmDnc));
                friction->addAttribute(QStringLiteral("Dt"), xmlNumberText(run.mmDt));
            } else {
                inside.number(QStringLiteral("Friction"), run.mmDefaultFriction);
            }
            if (cracks && cracks->contactPosition() > -10)
                inside.number(QStringLiteral("ContactPosition"), cracks->contactPosition());
            mode->addWhitespace(QStringLiteral("\n    "));
        }

        // A negative leave limit is written as well, since only 0 means none; the delete limit
        // below must be positive.
        if (run.leaveLimit != 0)
            lines.integer(QStringLiteral("LeaveLimit"), run.leaveLimit);
        if (run.deleteLimit > 0)
            lines.integer(QStringLiteral("DeleteLimit"), run.deleteLimit);
        if (run.extrapolateRigid)
            lines.element(QStringLiteral("ExtrapolateRigid"));
        if (run.trackSpin)
            lines.element(QStringLiteral("TrackParticleSpin"));
        if (run.exactTractions)
            lines.element(QStringLiteral("ExactTractions"));
        section("mpmheader").addToNode(mpmHeader);
        mpmHeader->addWhitespace(QStringLiteral("\n  "));

        // The raw mesh and grid sections are passed along, because the elements they belong in are
        // created by the grid and not here.
        run.grid.addNode(input, np, section("mesh"), section("grid"));

        if (!run.regions.empty()) {
            input->addWhitespace(QStringLiteral("\n\n  "));
            XMLElement *points = appendElement(input, "MaterialPoints");
            for (const RegionEntry &region : run.regions)
                addRegion(region, points, np);
            points->addWhitespace(QStringLiteral("\n  "));
        }

        if (run.currentCrack) {
            // The chain is held from the newest crack back; it is written from the first.
            CrackInput *first = run.currentCrack.get();
            // Walks back and sets the forward links on the way. With C the newest after B and A,
            // it sets B's next to C and A's next to B and stops at A, so the loop below writes A,
            // B, C.
            for (; first->prevCrk(); first = first->prevCrk())
                first->prevCrk()->setNextCrk(first);
            for (CrackInput *crack = first; crack; crack = crack->nextCrk()) {
                // Each crack gets a CrackList element of its own.
                input->addWhitespace(QStringLiteral("\n\n  "));
                XMLElement *list = appendElement(input, "CrackList");
                crack->addSettings(list);
                crack->addToNode(list);
                list->addWhitespace(QStringLiteral("\n  "));
            }
        }
    } else {
        XMLElement *mesh = appendElement(input, "Mesh");
        mesh->addWhitespace(QStringLiteral("\n    "));
        XMLElement *keypoints = appendElement(mesh, "Keypoints");
        for (const std::shared_ptr<Keypoint> &keypoint : run.keypoints)
            keypoint->addToNode(keypoints);
        keypoints->addWhitespace(QStringLiteral("\n    "));
        mesh->addWhitespace(QStringLiteral("\n    "));
        for (const std::shared_ptr<Path> &path : run.paths)
            path->addToNode(mesh);
        mesh->addWhitespace(QStringLiteral("\n    "));
        for (const std::shared_ptr<Area> &area : run.areas)
            area->addToNode(mesh);
        // The raw mesh text goes inside the Mesh element, after the keypoints, paths and areas.
        section("mesh").addToNode(mesh);
        mesh->addWhitespace(QStringLiteral("\n  "));

        if (!run.regions.empty()) {
            input->addWhitespace(QStringLiteral("\n  "));
            // FEA regions stand directly in the root element, whereas MPM regions are wrapped in
            // MaterialPoints.
            for (const RegionEntry &region : run.regions)
                addRegion(region, input, np);
        }
    }

    // 6. Materials.
    for (MaterialEntry &entry : run.materials) {
        // An entry has either a material built by commands or the raw fragment from XMLData. They
        // are written in list order, which matches the 1-based numbers that readMatID returns, so
        // the list must not be sorted or filtered here.
        if (entry.material)
            entry.material->addToNode(input, np);
        else if (entry.xml)
            entry.xml->addToNode(input);
    }

    // 7. Grid boundary conditions, with the FEA requests that live among them.
    auto addBCs = [&](const std::vector<BCEntry> &list, XMLNode *parent) {
        // The entries are of several classes, raw fragments among them, and share only the
        // addToNode call; the order of the commands is kept.
        for (const BCEntry &bc : list)
            std::visit([&](const auto &entry) { entry->addToNode(parent); }, bc);
    };
    // The key has three states: null means nothing was requested, empty means the point is given
    // by x and y, and other text names a keypoint. Replacing a null key by an empty one would
    // therefore write a request at the stored coordinates.
    auto pointRequest = [&](Lines &lines, const char *name, const QString &key, double x, double y) {
        if (key.isNull())
            return;
        XMLElement *element = lines.element(QString::fromLatin1(name));
        if (!key.isEmpty()) {
            element->addAttribute(QStringLiteral("keypt"), xmlEscapedText(key));
        } else {
            element->addAttribute(QStringLiteral("x"), xmlNumberText(x));
            element->addAttribute(QStringLiteral("y"), xmlNumberText(y));
        }
    };
    if (!run.nodalBCs.empty() || run.periodic != 0) {
        input->addWhitespace(QStringLiteral("\n\n  "));
        XMLElement *gridBCs = appendElement(input, "GridBCs");
        Lines lines(gridBCs, "\n    ");
        pointRequest(lines, "Cracktip", run.cracktipKey, run.cracktipX, run.cracktipY);
        addBCs(run.nodalBCs, gridBCs);
        const char *const dofs[] = {"x", "y"};
        const char *const slopes[] = {"slope", "shear"};
        for (int d = 0; d < 2; ++d) {
            // Bit 0 stands for x and bit 1 for y, so 1 writes x, 2 writes y and 3 writes both. The
            // same index picks the names above: a slope goes out as "slope" for x and as "shear"
            // for y.
            if (!(run.periodic & (1 << d)))
                continue;
            XMLElement *periodic = lines.element(QStringLiteral("Periodic"));
            periodic->addAttribute(QStringLiteral("dof"), QString::fromLatin1(dofs[d]));
            if (run.periodicDelta[d])
                periodic->addAttribute(QStringLiteral("delta"), xmlNumberText(run.theDelta[d]));
            if (run.periodicSlope[d])
                periodic->addAttribute(QString::fromLatin1(slopes[d]), xmlNumberText(run.theSlope[d]));
        }
        pointRequest(lines, "Resequence", run.resequenceKey, run.resequenceX, run.resequenceY);
        gridBCs->addWhitespace(QStringLiteral("\n  "));
    }

    // 8. Particle boundary conditions.
    if (!run.loadedPts.empty()) {
        input->addWhitespace(QStringLiteral("\n\n  "));
        XMLElement *particleBCs = appendElement(input, "ParticleBCs");
        addBCs(run.loadedPts, particleBCs);
        particleBCs->addWhitespace(QStringLiteral("\n  "));
    }

    // 9. and 10. Thermal settings (and gravity for MPM).
    if (mpm) {
        // The wrapper is written only if something will stand in it, so a new thermal setting must
        // be added to this condition as well.
        if (run.hasConduction || run.doEnergyCoupling || hasText("thermal")) {
            input->addWhitespace(QStringLiteral("\n\n  "));
            XMLElement *thermal = appendElement(input, "Thermal");
            Lines lines(thermal, "\n    ");
            // The heating options belong to conduction and are ignored without it; energy coupling
            // stands on its own.
            if (run.hasConduction) {
                lines.element(QStringLiteral("Conduction"));
                if (run.doCrackTipHeating)
                    lines.element(QStringLiteral("CrackTipHeating"));
                if (run.doCrackContactHeating)
                    lines.element(QStringLiteral("CrackContactHeating"));
                if (run.doMatContactHeating)
                    lines.element(QStringLiteral("ContactHeating"));
            }
            if (run.doEnergyCoupling)
                lines.element(QStringLiteral("EnergyCoupling"));
            section("thermal").addToNode(thermal);
            thermal->addWhitespace(QStringLiteral("\n  "));
        }
        if (!run.gravity.isEmpty() || hasText("gravity")) {
            input->addWhitespace(QStringLiteral("\n\n  "));
            XMLElement *gravity = appendElement(input, "Gravity");
            // The body-force lines are ready-made elements (the Gravity command).
            gravity->addCharacters(run.gravity);
            section("gravity").addToNode(gravity);
            gravity->addWhitespace(QStringLiteral("\n  "));
        }
    } else if (!run.feaDeltaTemp.isNull() || hasText("thermal")) {
        input->addWhitespace(QStringLiteral("\n\n  "));
        XMLElement *thermal = appendElement(input, "Thermal");
        if (!run.feaDeltaTemp.isNull()) {
            Lines lines(thermal, "\n    ");
            // Works on a copy, so the text in the run state keeps its spacing.
            QString temperature = run.feaDeltaTemp;
            lines.element(QStringLiteral("Temperature"), xmlEscapedText(Expression::removeWhiteSpaces(temperature)));
            // Written together with the temperature whatever its value, while the MPM header
            // leaves out a reference temperature of 0.
            lines.number(QStringLiteral("StressFreeTemp"), run.refTemp);
        }
        section("thermal").addToNode(thermal);
        thermal->addWhitespace(QStringLiteral("\n  "));
    }

    // 11. Custom tasks; each is released once written, so the chain is gone afterwards.
    if (run.firstTask || hasText("customtasks")) {
        input->addWhitespace(QStringLiteral("\n\n  "));
        XMLElement *tasks = appendElement(input, "CustomTasks");
        // This second reference is dropped first, as it would keep a task alive after the loop has
        // passed it.
        run.currentTask.reset();
        // Moving the first pointer out empties it in the run state, and takeNextTask hands over
        // the link before the current task is let go, so each task lives just until it has been
        // written.
        for (std::shared_ptr<CustomTask> task = std::move(run.firstTask); task; task = task->takeNextTask()) {
            task->addTaskNode(tasks);
            tasks->addWhitespace(QStringLiteral("\n  "));
        }
        if (hasText("customtasks")) {
            section("customtasks").addToNode(tasks);
            tasks->addWhitespace(QStringLiteral("\n  "));
        }
    }

    // 12. The end section.
    section("end").addToNode(input);
    input->addWhitespace(QStringLiteral("\n\n"));

    // What the run printed sits between the prolog and the document, which XML allows only as
    // a comment.
    const QString start = prolog + run.printed.opening();
    const QString body = run.printed.closing() + document.xmlOutputFile();
    // Both texts are complete before the window is asked for, so only the hand-over takes place
    // there.
    onController([&](InterpretController &window) {
        window.startString(start);
        window.appendString(body);
    });
}

// ---- ready solver input

int RunServer::findAnalysis(const QString &text, QString *problem)
{
    const QString missing = LocalizedMessage("No <Analysis> command could be found in the <Header>.");
    // Failure is returned as the negative of a text location, which passThroughXML turns back to
    // show the place. The reason goes to `problem` if the caller wants it.
    auto fail = [&](qsizetype location, const QString &why) {
        if (problem)
            *problem = why;
        return -int(location);
    };
    const qsizetype header = text.indexOf(QLatin1StringView("<Header>"));
    // Without a header there is no location to report. 1 is used because 0 has no negative and
    // would be taken for analysis type 0.
    if (header < 0)
        return fail(1, missing);
    const qsizetype headerEnd = text.indexOf(QLatin1StringView("</Header>"));
    // Also covers a missing end tag, since -1 is less than any header position.
    if (headerEnd < header)
        return fail(header, missing);
    const qsizetype analysis = text.indexOf(QLatin1StringView("<Analysis>"), header);
    // An element found beyond the header's end does not count, even if it has the right name.
    if (analysis < 0 || analysis > headerEnd)
        return fail(header, missing);
    // 10 is the length of the opening tag, so this is the first character of the value.
    const qsizetype valueStart = analysis + 10;
    const qsizetype analysisEnd = text.indexOf(QLatin1StringView("</Analysis>"), valueStart);
    if (analysisEnd < 0 || analysisEnd > headerEnd)
        return fail(analysis, missing);

    // Only a whole number of 0 or more names a type; anything else would be read as some other
    // analysis (a word as 0, plane strain FEA) or be taken for a location.
    const QString value = text.mid(valueStart, analysisEnd - valueStart).trimmed();
    double number = 0;
    qsizetype end = 0;
    // The number has to fill the whole trimmed text: "10" passes, while "10 x" stops too early,
    // "10.5" is not whole and "-1" is negative.
    if (!zvq_numericStart(value, &number, &end) || end != value.size() || number < 0 || number != int(number))
        return fail(analysis,
                    LocalizedMessage("The <Analysis> element in the <Header> does not hold an analysis type number."));
    return int(number);
}

QString RunServer::fixDOCTYPE(const QString &text, const QString &dtdPath)
{
    // Replaces only the quoted path after SYSTEM. Whenever the declaration lacks the expected
    // form, the text comes back unchanged, so a failed match never damages the input.
    const qsizetype doctype = text.indexOf(QLatin1StringView("<!DOCTYPE"));
    if (doctype < 0)
        return text;
    qsizetype end = text.indexOf(u'>', doctype);
    if (end < 0)
        return text;
    const qsizetype subset = text.indexOf(u'[', doctype);
    // A "[" before the first ">" opens an internal subset. The entity declarations in it have
    // brackets of their own, so that first ">" does not end the declaration and the search goes on
    // to "]>".
    if (subset >= 0 && subset < end) {
        end = text.indexOf(QLatin1StringView("]>"), subset);
        if (end < 0)
            return text;
    }
    // The DTD's own SYSTEM comes before the internal subset; one inside it belongs to an
    // entity declaration, whose file must stay as it is.
    const qsizetype system = text.indexOf(QLatin1StringView("SYSTEM"), doctype);
    if (system < 0 || system > (subset >= 0 && subset < end ? subset : end))
        return text;
    // Steps over SYSTEM's 6 letters and the four whitespace characters of XML to the opening
    // quote.
    qsizetype open = system + 6;
    while (open < end && (text[open] == u' ' || text[open] == u'\t' || text[open] == u'\n' || text[open] == u'\r'))
        ++open;
    if (open >= end || (text[open] != u'\'' && text[open] != u'"'))
        return text;
    // The literal ends at the same kind of quote that began it, so a path in double quotes may
    // contain a single quote.
    const qsizetype close = text.indexOf(text[open], open + 1);
    if (close < 0 || close > end)
        return text;
    // Everything from SYSTEM to the closing quote is exchanged, and the rest, including an
    // internal subset, is kept: SYSTEM "old.dtd" [ becomes SYSTEM '/d/new.dtd' [ for the path
    // /d/new.dtd.
    return text.left(system) + QStringLiteral("SYSTEM ") + systemLiteral(dtdPath) + text.mid(close + 1);
}

int RunServer::passThroughXML(const QString &text)
{
    QString problem;
    const int type = findAnalysis(text, &problem);
    // The control is set to stopped before the message goes out. Negating the type gives back the
    // text location, which the window receives with the reason.
    if (type < 0) {
        m_control.store(RunStoppedByError);
        const QString message = LocalizedMessage("Undefined analysis type.");
        onController([&](InterpretController &window) { window.handleError(message, problem, -qsizetype(type)); });
        return AnalysisType::Stopped;
    }

    const qsizetype comment = text.indexOf(QLatin1StringView("<!--processors "));
    if (comment >= 0) {
        // 15 is the length of the comment's opening with its space. The number is looked for up to
        // the comment's end, but no further than 50 characters from its start, so an unclosed
        // comment does not draw in the rest of the text.
        const qsizetype from = comment + 15;
        const qsizetype within = qMin(text.size(), comment + 50);
        qsizetype to = text.indexOf(QLatin1StringView("-->"), comment);
        if (to < 0 || to > within)
            to = within;
        const int count = zvq_integerStart(QStringView(text).mid(from, qMax<qsizetype>(0, to - from)));
        // A missing or non-positive number leaves the processor count as it was.
        if (count > 0)
            setNumProcessors(count);
    }

    const DTDSettings dtd = dtdSettings(type);
    // Ready input keeps its own DTD path unless validation is on, whereas writeXML puts the path
    // from the settings into every document it builds.
    const QString output = dtd.validation ? fixDOCTYPE(text, dtd.path) : text;
    onController([&](InterpretController &window) { window.appendString(output); });
    return type;
}

// ---- commands that feed the assembly

void RunServer::doEntity(QStringList &)
{
    QString name;
    QString text;
    if (!m_read.string(&name) || !m_read.string(&text))
        return;
    // A repeated name replaces the earlier text. From here on readDouble accepts the name in place
    // of a number; the text is stored as given and made ready for its declaration only in
    // writeXML.
    m_run.entities.insert(name, text);
}

void RunServer::doHeader(QStringList &command)
{
    const QString block = m_parce ? m_parce->collectBlock(u"endheader") : QString();
    // Null means the end command is missing, while an empty block is accepted.
    if (block.isNull()) {
        outputError(LocalizedMessage("No matching EndHeader command was found"), &command);
        return;
    }
    // Several Header commands add up, each block starting on a new line.
    if (!m_run.description.isEmpty())
        m_run.description += u'\n';
    m_run.description += block;
}

void RunServer::doXmldata(QStringList &command)
{
    QString section = QStringLiteral("end");
    if (m_read.more()) {
        m_read.string(&section);
        section = section.toLower();
    }
    // The block is collected before the section name is judged, so the errors about the section
    // below come after its text has been taken.
    const QString block = m_parce ? m_parce->collectBlock(u"endxmldata") : QString();
    if (block.isNull()) {
        outputError(LocalizedMessage("No matching EndXMLData was found"), &command);
        return;
    }

    if (section == QLatin1StringView("materialpoints")) {
        // A fragment becomes an entry of its own in the region list, so it cannot come while a
        // region or an image region is still being defined.
        if (m_run.currentRegion || m_run.currentBMP) {
            outputError(LocalizedMessage("XMLData insert in 'materialpoints' must be between regions"), &command);
            return;
        }
        m_run.regions.push_back(std::make_shared<RawXMLData>(block));
    } else if (section == QLatin1StringView("material")) {
        QString matID;
        if (!m_read.more() || !m_read.string(&matID) || matID.isEmpty()) {
            outputError(LocalizedMessage("XML material element needs to provide the material name"), &command);
            return;
        }
        // A positive answer is the position of an existing material. The name is known not to be
        // empty here, so readMatID compares it and does not read a further argument.
        if (readMatID(matID) > 0) {
            outputError(LocalizedMessage("Duplicate material ID in XML material element."), &command);
            return;
        }
        auto xml = std::make_shared<RawXMLData>(block);
        xml->setMatID(matID);
        // The material pointer is left null, which makes writeXML write the fragment instead. The
        // entry takes the next number in the list like any other material.
        m_run.materials.push_back(MaterialEntry{matID, nullptr, std::move(xml)});
    } else if (section == QLatin1StringView("cracklist")) {
        // The new crack takes the former newest as its predecessor and then replaces it, which
        // builds the backward chain that writeXML turns round.
        m_run.currentCrack = std::make_shared<CrackInput>(m_run.currentCrack, RawXMLData(block));
    } else if (section == QLatin1StringView("gridbcs")) {
        m_run.nodalBCs.push_back(std::make_shared<RawXMLData>(block));
    } else if (section == QLatin1StringView("particlebcs")) {
        m_run.loadedPts.push_back(std::make_shared<RawXMLData>(block));
    } else if (auto named = m_run.rawXML.find(section); named != m_run.rawXML.end()) {
        // Blocks for the same section are appended in command order. Only names already present in
        // the table are accepted, so a mistyped section ends in the error below and creates no new
        // entry.
        named->appendXmlData(block);
    } else {
        outputError(LocalizedMessage("Unknown type of XML data element"), &command);
    }
}
