/*
 * Builds up one crack from successive calls and then writes it as XML attributes (addSettings) and
 * children (addToNode). Coordinates of differing entry kinds lie end to end in one flat array; the
 * shape codes in 2D, or the fixed stride of three in 3D, tell how to cut it up again. The traction
 * list runs parallel to the 2D entries or to the 3D facets, so whatever adds an entry must keep
 * both in step. A crack starts as 2D or as verbatim XML, and setThreeDandZ turns a 2D one into 3D
 * before keypoints and facets are added.
 */
#include "inputmodel/CrackInput.h"

#include "inputmodel/xml/XMLElement.h"
#include "inputmodel/xml/XMLText.h"

CrackInput::CrackInput()
    : CrackInput(nullptr, 0.0, 0.0)
{
}

// The start point is entry 0, with shape 0 and traction 0, so the three lists agree from the
// beginning. Without a previous crack the thickness stays at -1, which is not written.
CrackInput::CrackInput(std::shared_ptr<CrackInput> previous, double x, double y)
    : m_prevCrk(std::move(previous))
    , m_coords{x, y}
    , m_shapes{0}
    , m_tractions{0}
{
    if (m_prevCrk)
        m_thickness = m_prevCrk->m_thickness;
}

// Shapes, coordinates and tractions stay empty here, unlike in a 2D crack.
CrackInput::CrackInput(std::shared_ptr<CrackInput> previous, const RawXMLData &xml)
    : m_prevCrk(std::move(previous))
    , m_xmlDefinition(xml)
{
}

CrackInput::~CrackInput()
{
    // A run may make many cracks; releasing them in a loop keeps the stack flat.
    std::shared_ptr<CrackInput> older = std::move(m_prevCrk);
    // Moving the link out of the older crack before that crack is destroyed leaves its own
    // destructor nothing to follow. A use count above 1 means another holder still needs that
    // crack and its chain, so the loop stops there.
    while (older && older.use_count() == 1)
        older = std::move(older->m_prevCrk);
}

// Call this while m_coords holds only the start x and y: the added z completes the first triple,
// and keypoint numbers are later taken from the array's length divided by three.
void CrackInput::setThreeDandZ(double z, const QString &label)
{
    m_coords.push_back(z);
    m_is3D = true;
    m_ptIDs.clear();
    m_ptIDs.insert(label, 1);
    m_facets.clear();
    m_plane = false;
}

// For an arc, res is negative and the call must be followed by addCoordx_y_start_end, which
// supplies the other four of its six values.
void CrackInput::addCoordx_y_res(double x, double y, int res)
{
    m_coords.push_back(x);
    m_coords.push_back(y);
    m_shapes.push_back(res);
    m_tractions.push_back(0);
}

// Adds no shape or traction, since the first half of the arc has already made its entry.
void CrackInput::addCoordx_y_start_end(double a, double b, double c, double d)
{
    m_coords.insert(m_coords.end(), {a, b, c, d});
}

bool CrackInput::addCoordx_y_z_label(double x, double y, double z, const QString &label)
{
    if (!m_is3D || m_ptIDs.contains(label))
        return false;
    m_coords.insert(m_coords.end(), {x, y, z});
    // The number is the count of triples after the insert: the first keypoint added after the
    // start makes 6 values, so it gets number 2.
    m_ptIDs.insert(label, int(m_coords.size() / 3));
    return true;
}

bool CrackInput::addCrackFacet(const QString &label1, const QString &label2, const QString &label3, double length,
    bool plane)
{
    // Once the plane is set nothing more can be added, not even a second plane. Facets may follow
    // one another freely.
    if (!m_is3D || m_plane || (plane && !m_facets.empty()))
        return false;
    const auto k1 = m_ptIDs.constFind(label1);
    const auto k2 = m_ptIDs.constFind(label2);
    const auto k3 = m_ptIDs.constFind(label3);
    // All three labels are looked up before anything changes, so a refused facet leaves the lists
    // as they were.
    if (k1 == m_ptIDs.cend() || k2 == m_ptIDs.cend() || k3 == m_ptIDs.cend())
        return false;
    m_facets.push_back({{*k1, *k2, *k3}, length});
    m_plane = plane;
    // The first facet or the plane uses the traction entry made with the crack.
    if (m_facets.size() > 1)
        m_tractions.push_back(0);
    return true;
}

void CrackInput::setTractionMaterial(int mat)
{
    // The list is empty for a verbatim XML crack. In a 3D crack without facets, the value goes to
    // the entry that the first facet or the plane will use.
    if (!m_tractions.empty())
        m_tractions.back() = mat;
}

void CrackInput::setCrackFriction(double friction)
{
    m_customFriction = true;
    m_friction = friction;
}

void CrackInput::setCrackInterfaceDt(double Dt, double Dnt, double Dnc)
{
    m_Dt = Dt;
    m_Dnt = Dnt;
    m_Dnc = Dnc;
    m_customInterface = true;
}

void CrackInput::addSettings(XMLElement *element) const
{
    if (m_xmlDefinition)
        return;
    // The contact law is the one setting that a 3D crack writes; those below are for 2D.
    if (m_contactLawNum > 0)
        element->addAttribute(QStringLiteral("law"), QString::number(m_contactLawNum));
    if (m_is3D)
        return;
    // At most one of these is written: fixed wins over the interface values, and these win over
    // friction, whatever order they were set in.
    if (m_fixed) {
        element->addAttribute(QStringLiteral("type"), QStringLiteral("fixed"));
    } else if (m_customInterface) {
        element->addAttribute(QStringLiteral("Dt"), xmlNumberText(m_Dt));
        element->addAttribute(QStringLiteral("Dnt"), xmlNumberText(m_Dnt));
        element->addAttribute(QStringLiteral("Dnc"), xmlNumberText(m_Dnc));
    } else if (m_customFriction) {
        element->addAttribute(QStringLiteral("friction"), xmlNumberText(m_friction));
    }
    if (m_tractionProp > 0)
        element->addAttribute(QStringLiteral("Tprop"), QString::number(m_tractionProp));
}

void CrackInput::addToNode(XMLElement *element) const
{
    if (m_xmlDefinition) {
        m_xmlDefinition->addToNode(element);
        return;
    }
    if (m_is3D) {
        // A true m_plane means that m_facets holds exactly one item, which addPlane relies on when
        // it takes the front.
        if (m_plane)
            addPlane(element);
        else
            addMesh(element);
        return;
    }
    // The start point alone makes no crack, so nothing is written, not even a thickness.
    if (m_shapes.size() < 2)
        return;
    add2DEntries(element);
    if (m_thickness > 0.0) {
        element->addWhitespace(QStringLiteral("\n    "));
        element->addElement_doubleValue(QStringLiteral("Thickness"), m_thickness);
    }
}

// Walks shapes and coordinates together. A start point, a line with code 10 and an arc with code
// -8 use 2, 2 and 6 values, so the read position goes 0, 2, 4, 10. The current point carries the
// end of one entry over to the next, because a line stores only its end.
void CrackInput::add2DEntries(XMLElement *element) const
{
    double currentX = 0.0;
    double currentY = 0.0;
    std::size_t at = 0;
    // Needs at least one shape, or the subtraction would wrap round; addToNode calls this with two
    // or more.
    const std::size_t last = m_shapes.size() - 1;
    for (std::size_t i = 0; i <= last; ++i) {
        const int shape = m_shapes[i];
        const std::size_t needed = shape < 0 ? 6 : 2;
        if (at + needed > m_coords.size())
            return; // an arc whose second half never came; nothing sensible follows
        const double *values = m_coords.data() + at;
        at += needed;

        element->addWhitespace(QStringLiteral("\n    "));
        XMLElement *entry;
        if (shape == 0) {
            entry = element->addElement_characters(QStringLiteral("pt"));
            entry->addAttribute(QStringLiteral("x"), xmlNumberText(values[0]));
            entry->addAttribute(QStringLiteral("y"), xmlNumberText(values[1]));
            currentX = values[0];
            currentY = values[1];
        } else if (shape > 0) {
            entry = element->addElement_characters(QStringLiteral("Line"));
            entry->addAttribute(QStringLiteral("xmin"), xmlNumberText(currentX));
            entry->addAttribute(QStringLiteral("ymin"), xmlNumberText(currentY));
            entry->addAttribute(QStringLiteral("xmax"), xmlNumberText(values[0]));
            entry->addAttribute(QStringLiteral("ymax"), xmlNumberText(values[1]));
            entry->addAttribute(QStringLiteral("resolution"), QString::number(shape));
            currentX = values[0];
            currentY = values[1];
        } else {
            entry = element->addElement_characters(QStringLiteral("Circle"));
            entry->addAttribute(QStringLiteral("xmin"), xmlNumberText(values[0]));
            entry->addAttribute(QStringLiteral("ymin"), xmlNumberText(values[1]));
            entry->addAttribute(QStringLiteral("xmax"), xmlNumberText(values[2]));
            entry->addAttribute(QStringLiteral("ymax"), xmlNumberText(values[3]));
            entry->addAttribute(QStringLiteral("resolution"), QString::number(-shape));
            entry->addAttribute(QStringLiteral("start_angle"), xmlNumberText(values[4]));
            entry->addAttribute(QStringLiteral("end_angle"), xmlNumberText(values[5]));
            currentX = values[2];
            currentY = values[3];
        }

        // Both 0 and -1 mean no tip attribute, while other negative numbers such as -2 are
        // written. With two or more entries, the begin and end tips fall on different elements.
        if (i == 0 && m_beginMat != 0 && m_beginMat != -1)
            entry->addAttribute(QStringLiteral("tip"), QString::number(m_beginMat));
        if (i == last && m_endMat != 0 && m_endMat != -1)
            entry->addAttribute(shape == 0 ? QStringLiteral("tip") : QStringLiteral("end_tip"), QString::number(m_endMat));
        if (i < m_tractions.size() && m_tractions[i] > 0)
            entry->addAttribute(QStringLiteral("mat"), QString::number(m_tractions[i]));
    }
}

// Writes the corners as nine attributes, V0x to V2z, with the coordinates themselves instead of
// keypoint numbers.
void CrackInput::addPlane(XMLElement *element) const
{
    const Facet &plane = m_facets.front();
    element->addWhitespace(QStringLiteral("\n    "));
    XMLElement *node = element->addElement_characters(QStringLiteral("Plane"));
    static const char16_t *const axes[] = {u"x", u"y", u"z"};
    for (int corner = 0; corner < 3; ++corner) {
        // Keypoint numbers start at 1 and each takes three values, so keypoint 2 begins at index
        // 3.
        const std::size_t base = std::size_t(plane.keypoints[corner] - 1) * 3;
        for (int axis = 0; axis < 3; ++axis) {
            node->addAttribute(QStringLiteral("V%1%2").arg(corner).arg(QString::fromUtf16(axes[axis])),
                xmlNumberText(m_coords[base + axis]));
        }
    }
    if (plane.length > 0.0)
        node->addAttribute(QStringLiteral("length"), xmlNumberText(plane.length));
    if (m_tractions.front() > 0)
        node->addAttribute(QStringLiteral("mat"), QString::number(m_tractions.front()));
}

void CrackInput::addMesh(XMLElement *element) const
{
    element->addWhitespace(QStringLiteral("\n    "));
    XMLElement *mesh = element->addElement_characters(QStringLiteral("Mesh"));

    mesh->addWhitespace(QStringLiteral("\n      "));
    XMLElement *nodes = mesh->addElement_characters(QStringLiteral("NodeList"));
    // Nodes must be written in stored order, since the elem entries below refer to them by their
    // position counted from 1.
    for (std::size_t at = 0; at + 3 <= m_coords.size(); at += 3) {
        nodes->addWhitespace(QStringLiteral("\n        "));
        XMLElement *pt = nodes->addElement_characters(QStringLiteral("pt"));
        pt->addAttribute(QStringLiteral("x"), xmlNumberText(m_coords[at]));
        pt->addAttribute(QStringLiteral("y"), xmlNumberText(m_coords[at + 1]));
        pt->addAttribute(QStringLiteral("z"), xmlNumberText(m_coords[at + 2]));
    }
    nodes->addWhitespace(QStringLiteral("\n      "));

    mesh->addWhitespace(QStringLiteral("\n      "));
    XMLElement *elements = mesh->addElement_characters(QStringLiteral("ElementList"));
    for (std::size_t f = 0; f < m_facets.size(); ++f) {
        const Facet &facet = m_facets[f];
        elements->addWhitespace(QStringLiteral("\n        "));
        XMLElement *elem = elements->addElement_characters(QStringLiteral("elem"),
            QStringLiteral("%1,%2,%3").arg(facet.keypoints[0]).arg(facet.keypoints[1]).arg(facet.keypoints[2]));
        elem->addAttribute(QStringLiteral("type"), QStringLiteral("1"));
        if (facet.length > 0.0)
            elem->addAttribute(QStringLiteral("length"), xmlNumberText(facet.length));
        if (f < m_tractions.size() && m_tractions[f] > 0)
            elem->addAttribute(QStringLiteral("czm"), QString::number(m_tractions[f]));
    }
    elements->addWhitespace(QStringLiteral("\n      "));

    mesh->addWhitespace(QStringLiteral("\n    "));
}
