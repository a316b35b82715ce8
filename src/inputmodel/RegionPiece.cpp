/*
 * Turns one shape piece into XML. addToNodeRP is the entry: it writes the line start into the
 * parent, settles the kinds that have no element of their own, and leaves the rest to makeElement,
 * which picks the name and attributes by type. The box, arc angles and radius are shared storage
 * whose meaning depends on that type.
 */
#include "inputmodel/RegionPiece.h"

#include "inputmodel/xml/XMLElement.h"
#include "inputmodel/xml/XMLText.h"

namespace {

QString indent(qint32 level)
{
    // Two spaces per level, so level 3 gives six; level 0 or below gives a null string, which adds
    // nothing when appended.
    return level > 0 ? QString(2 * level, u' ') : QString();
}

void addNumber(XMLElement *element, const QString &name, double value)
{
    element->addAttribute(name, xmlNumberText(value));
}

void addBox2D(XMLElement *element, const Rect3 &box)
{
    addNumber(element, QStringLiteral("xmin"), Rect3MinX(box));
    addNumber(element, QStringLiteral("xmax"), Rect3MaxX(box));
    addNumber(element, QStringLiteral("ymin"), Rect3MinY(box));
    addNumber(element, QStringLiteral("ymax"), Rect3MaxY(box));
}

QString elementName(ShapeType type)
{
    switch (type) {
    case ShapeType::Rect:
        return QStringLiteral("Rect");
    case ShapeType::Oval:
        return QStringLiteral("Oval");
    case ShapeType::PolygonPoint:
        return QStringLiteral("pt");
    case ShapeType::Box:
        return QStringLiteral("Box");
    case ShapeType::Sphere:
        return QStringLiteral("Sphere");
    case ShapeType::Cylinder:
        return QStringLiteral("Cylinder");
    case ShapeType::Torus:
        return QStringLiteral("Torus");
    case ShapeType::Line:
        return QStringLiteral("Line");
    case ShapeType::Arc:
        return QStringLiteral("Arc");
    // Polyhedron points, end markers and commands have no name here: addToNodeRP returns before
    // asking for the first two, and makeElement handles a command before it calls this function.
    default:
        return QString();
    }
}

} // namespace

RegionPiece::RegionPiece() = default;

RegionPiece::RegionPiece(ShapeType type, const Rect3 &box)
    : m_type(type)
    , m_box(box)
{
}

RegionPiece RegionPiece::command(const QString &name, const QString &text)
{
    RegionPiece piece(ShapeType::Command, Rect3Make(0.0, 0.0, 0.0, 0.0, 0.0, 0.0));
    piece.m_theCommand = name;
    piece.m_theChars = text;
    return piece;
}

std::unique_ptr<XMLElement> RegionPiece::makeElement() const
{
    if (m_type == ShapeType::Command) {
        auto element = std::make_unique<XMLElement>(m_theCommand);
        // Null and empty differ: null text adds no character data at all, while an empty but
        // non-null string still goes through addCharacters.
        if (!m_theChars.isNull())
            element->addCharacters(xmlEscapedText(m_theChars));
        return element;
    }

    auto element = std::make_unique<XMLElement>(elementName(m_type));
    XMLElement *e = element.get();
    switch (m_type) {
    case ShapeType::Rect:
    case ShapeType::Oval:
        addBox2D(e, m_box);
        // The sector is written only for a non-negative start below the end: 0 to 90 gives an arc
        // child, while 90 to 90 or the initial -1 to -10 gives none.
        if (m_arcEnd > m_arcStart && m_arcStart >= 0.0) {
            e->addWhitespace(QStringLiteral("\n        ") + indent(m_level));
            XMLElement *arc = e->addNode(std::make_unique<XMLElement>(QStringLiteral("arc")));
            addNumber(arc, QStringLiteral("start"), m_arcStart);
            addNumber(arc, QStringLiteral("end"), m_arcEnd);
        }
        break;
    case ShapeType::PolygonPoint:
        addNumber(e, QStringLiteral("x"), Rect3MinX(m_box));
        addNumber(e, QStringLiteral("y"), Rect3MinY(m_box));
        break;
    case ShapeType::Box:
    case ShapeType::Sphere:
    case ShapeType::Cylinder:
    case ShapeType::Torus:
        addBox2D(e, m_box);
        addNumber(e, QStringLiteral("zmin"), Rect3MinZ(m_box));
        addNumber(e, QStringLiteral("zmax"), Rect3MaxZ(m_box));
        // The radius is left out at exactly 1.0 for a cylinder, but at 0 or below for a torus,
        // whose initial -1 thus stays unwritten.
        if (m_type == ShapeType::Cylinder) {
            e->addAttribute(QStringLiteral("axis"), QString::number(m_axis));
            if (m_radius != 1.0)
                addNumber(e, QStringLiteral("radius"), m_radius);
        } else if (m_type == ShapeType::Torus) {
            e->addAttribute(QStringLiteral("axis"), QString::number(m_axis));
            if (m_radius > 0.0)
                addNumber(e, QStringLiteral("radius"), m_radius);
        }
        break;
    case ShapeType::Line:
        addNumber(e, QStringLiteral("x1"), Rect3MinX(m_box));
        addNumber(e, QStringLiteral("x2"), Rect3MaxX(m_box));
        addNumber(e, QStringLiteral("y1"), Rect3MinY(m_box));
        addNumber(e, QStringLiteral("y2"), Rect3MaxY(m_box));
        if (m_is3D) {
            addNumber(e, QStringLiteral("z1"), Rect3MinZ(m_box));
            addNumber(e, QStringLiteral("z2"), Rect3MaxZ(m_box));
            if (m_radius > 0.0)
                addNumber(e, QStringLiteral("tolerance"), m_radius);
        } else if (m_arcStart > 0.0) {
            addNumber(e, QStringLiteral("tolerance"), m_arcStart);
        }
        break;
    case ShapeType::Arc:
        addNumber(e, QStringLiteral("x1"), Rect3MinX(m_box));
        addNumber(e, QStringLiteral("x2"), Rect3MaxX(m_box));
        addNumber(e, QStringLiteral("y1"), Rect3MinY(m_box));
        addNumber(e, QStringLiteral("y2"), Rect3MaxY(m_box));
        addNumber(e, QStringLiteral("start"), m_arcStart);
        addNumber(e, QStringLiteral("end"), m_arcEnd);
        if (m_radius > 0.0)
            addNumber(e, QStringLiteral("tolerance"), m_radius);
        break;
    default:
        break;
    }
    return element;
}

std::unique_ptr<XMLElement> RegionPiece::addToNodeRP(XMLNode *parent) const
{
    // Comes before the type is looked at, so an end marker also leaves a line start in the parent
    // though it writes nothing else.
    if (parent)
        parent->addWhitespace(QStringLiteral("\n      "));

    switch (m_type) {
    case ShapeType::PolyEnd:
        return nullptr;
    case ShapeType::PolyhedronPoint: {
        if (parent) {
            // Coordinates go in as bare text separated by single spaces, one point to a line,
            // instead of as attributes of a child element.
            QString text = xmlNumberText(Rect3MinX(m_box));
            text += QLatin1Char(' ');
            text += xmlNumberText(Rect3MinY(m_box));
            text += QLatin1Char(' ');
            text += xmlNumberText(Rect3MinZ(m_box));
            parent->addCharacters(text);
        }
        return nullptr;
    }
    case ShapeType::PolygonPoint:
        // Adds to the six spaces already written: a point at level 1 starts after 6 + 2 + 2 = 10
        // spaces.
        if (parent)
            parent->addWhitespace(QStringLiteral("  ") + indent(m_level));
        break;
    default:
        break;
    }

    auto element = makeElement();
    if (!parent)
        return element;
    // Ownership moves to the parent, so null is returned and the caller has nothing to keep.
    parent->addNode(std::move(element));
    return nullptr;
}

void RegionPiece::addToNode(XMLNode *parent, int) const
{
    // The result can be dropped: with a parent it is null in each case.
    addToNodeRP(parent);
}
