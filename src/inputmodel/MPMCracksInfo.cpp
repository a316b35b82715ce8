/*
 * Collects the settings that hold for all cracks and writes them as one Cracks element. The
 * setters store what they are given, checking nothing but the index of the two-slot arrays, and
 * raise one shared mark without which addToNode writes nothing. Optional settings start at a value
 * or flag that stands for "not given", so the writer decides tag by tag from the stored state.
 * Setters can therefore be called in any order, and a repeated call replaces the earlier value.
 */
#include "inputmodel/MPMCracksInfo.h"

#include "inputmodel/xml/XMLElement.h"
#include "inputmodel/xml/XMLText.h"

#include <memory>

void MPMCracksInfo::setPropagate(int criterion, int index)
{
    // Guards the two-slot array against an index outside it; the mark below is raised even then.
    if (index == 0 || index == 1)
        m_propagate[index] = criterion;
    m_hasInfo = true;
}

void MPMCracksInfo::setPropagateDirection(int direction, int index)
{
    if (index == 0 || index == 1)
        m_propDirection[index] = direction;
    m_hasInfo = true;
}

void MPMCracksInfo::setPropagateTractionMaterial(int mat, int index)
{
    if (index == 0 || index == 1)
        m_propTractionMaterial[index] = mat;
    m_hasInfo = true;
}

void MPMCracksInfo::setJSize(int size)
{
    m_jSize = size;
    // Any one J setting is enough for a JContour element; the others keep their start values.
    m_jType = 1;
    m_hasInfo = true;
}

void MPMCracksInfo::setJTerms(int terms)
{
    m_jTerms = terms;
    m_jType = 1;
    m_hasInfo = true;
}

void MPMCracksInfo::setUseGrid(int useGrid)
{
    m_jUseGrid = useGrid;
    m_jType = 1;
    m_hasInfo = true;
}

void MPMCracksInfo::setMovePlane(int style)
{
    m_moveOnlySurfaces = style;
    m_hasInfo = true;
}

void MPMCracksInfo::setMovePlanePreventCrossings(int prevent)
{
    m_preventSurfaceCrossings = prevent;
    m_hasInfo = true;
}

void MPMCracksInfo::setContactPosition(double value)
{
    m_contactPosition = value;
    m_hasInfo = true;
}

void MPMCracksInfo::setContactPositionCracks(double value)
{
    m_contactPositionCracks = value;
    m_hasInfo = true;
}

void MPMCracksInfo::setPropagateLength(double value)
{
    m_propagateLength = value;
    m_hasInfo = true;
}

void MPMCracksInfo::setDefaultCrackContactLaw(int mat)
{
    m_contactLawNum = mat;
    m_hasInfo = true;
}

void MPMCracksInfo::setDefaultCrackFriction(double friction)
{
    m_friction = friction;
    m_hasInfo = true;
}

void MPMCracksInfo::setInterfaceDt(double Dt, double Dnt, double Dnc)
{
    m_Dt = Dt;
    m_Dnt = Dnt;
    m_Dnc = Dnc;
    m_hasInfo = true;
    // Needed besides the three values because their start value 0 is also a valid setting.
    m_hasInterface = true;
}

void MPMCracksInfo::addToNode(XMLNode *parent) const
{
    if (!m_hasInfo)
        return;
    parent->addWhitespace(QStringLiteral("\n    "));
    XMLElement *cracks = parent->addNode(std::make_unique<XMLElement>(QStringLiteral("Cracks")));
    // Starts each child on its own line and returns it, so that the caller can still add
    // attributes after it has been placed in the tree.
    auto child = [cracks](const QString &name, const QString &text = QString()) {
        cracks->addWhitespace(QStringLiteral("\n      "));
        return cracks->addElement_characters(name, text);
    };

    const char16_t *const propagateTags[] = {u"Propagate", u"AltPropagate"};
    for (int i = 0; i < 2; ++i) {
        // The criterion alone decides whether the tag appears: a direction or traction material
        // stored for a slot whose criterion is still -1 is not written, while criterion 0 is.
        if (m_propagate[i] < 0)
            continue;
        XMLElement *propagate = child(QString::fromUtf16(propagateTags[i]));
        propagate->addAttribute(QStringLiteral("criterion"), QString::number(m_propagate[i]));
        if (m_propDirection[i] > 0)
            propagate->addAttribute(QStringLiteral("direction"), QString::number(m_propDirection[i]));
        if (m_propTractionMaterial[i] > 0)
            propagate->addAttribute(QStringLiteral("traction"), QString::number(m_propTractionMaterial[i]));
    }

    if (m_propagateLength > 0.0)
        child(QStringLiteral("PropagateLength"), xmlNumberText(m_propagateLength));

    // One Friction tag at most, by precedence: a contact law, then the interface values, then the
    // coefficient. With law 3 and friction 0.3 both set, only law='3' is written.
    if (m_contactLawNum >= 1) {
        child(QStringLiteral("Friction"))->addAttribute(QStringLiteral("law"), QString::number(m_contactLawNum));
    } else if (m_hasInterface) {
        XMLElement *friction = child(QStringLiteral("Friction"), QStringLiteral("11"));
        friction->addAttribute(QStringLiteral("Dt"), xmlNumberText(m_Dt));
        friction->addAttribute(QStringLiteral("Dnt"), xmlNumberText(m_Dnt));
        friction->addAttribute(QStringLiteral("Dnc"), xmlNumberText(m_Dnc));
    } else if (m_friction > -90.0) {
        child(QStringLiteral("Friction"), xmlNumberText(m_friction));
    }

    if (m_contactPositionCracks > -10.0)
        child(QStringLiteral("ContactPosition"), xmlNumberText(m_contactPositionCracks));

    // With only setJTerms(1) called, the element carries type 1, the start size 2 and terms 1, and
    // no gridenergy.
    if (m_jType >= 0) {
        XMLElement *contour = child(QStringLiteral("JContour"));
        contour->addAttribute(QStringLiteral("type"), QStringLiteral("1"));
        contour->addAttribute(QStringLiteral("size"), QString::number(m_jSize));
        if (m_jTerms != -1)
            contour->addAttribute(QStringLiteral("terms"), QString::number(m_jTerms));
        if (m_jUseGrid != 0)
            contour->addAttribute(QStringLiteral("gridenergy"), QString::number(m_jUseGrid));
    }

    // Either setting brings the element in; each attribute is then added only for 0 or 1, so
    // another stored value leaves its attribute out.
    if (m_moveOnlySurfaces != -1 || m_preventSurfaceCrossings != -1) {
        XMLElement *move = child(QStringLiteral("MovePlane"));
        if (m_moveOnlySurfaces == 0 || m_moveOnlySurfaces == 1)
            move->addAttribute(QStringLiteral("type"), m_moveOnlySurfaces == 1 ? QStringLiteral("avg") : QStringLiteral("cm"));
        if (m_preventSurfaceCrossings == 0 || m_preventSurfaceCrossings == 1)
            move->addAttribute(QStringLiteral("prevent"),
                m_preventSurfaceCrossings == 1 ? QStringLiteral("yes") : QStringLiteral("no"));
    }

    cracks->addWhitespace(QStringLiteral("\n    "));
}
