/*
 * Keeps where a group of boundary conditions applies and turns command arguments into the
 * conditions it holds. The tables and predicates in the unnamed namespace tell addCondition which
 * words a type accepts and which parameters to read. It takes the arguments from the reader in a
 * fixed order, gathers the numbers in slots and appends a BCStyle. Conditions keep the order in
 * which they were added, and addToNode writes the zone's geometry first and then lets each
 * condition append itself.
 */
#include "inputmodel/BCZone.h"

#include "inputmodel/KeywordCode.h"
#include "inputmodel/geometry/Tolerance.h"
#include "inputmodel/xml/XMLElement.h"
#include "inputmodel/xml/XMLText.h"
#include "language/LocalizedMessage.h"
#include "language/ReadInterface.h"

#include <algorithm>
#include <cmath>

namespace {

using Type = BCConditionType;

// Direction words. Numbers are accepted only when they are codes of the condition's table.
const KeywordCode commonDirections[] = {{"x", 1}, {"r", 1}, {"y", 2}, {"z", 3}, {"n", 1}, {"t", 2}};
// The digits of a skew code are its axes, and BCStyle::addToNode compares them with 12 and 123 to
// decide how many angles to write. The order of entries matters too: an axisymmetric analysis uses
// just the first eight, up to skewrz.
const KeywordCode velocityDirections[] = {{"x", 1}, {"r", 1}, {"y", 2}, {"z", 3}, {"n", 1}, {"t", 2},
    {"skewxy", 12}, {"skewrz", 12}, {"skewxz", 13}, {"skewyz", 23}, {"skewxyz", 123}};
/// The velocity words of an axisymmetric analysis: only the first skew pair.
constexpr size_t axisymmetricVelocityDirections = 8;
const KeywordCode displacementDirections[] = {
    {"x", 1}, {"r", 1}, {"y", 2}, {"z", 3}, {"n", 1}, {"t", 2}, {"skewxy", 0}};
// Codes must stay below 100, because addCondition adds the face as hundreds and BCStyle::addToNode
// splits the sum again.
const KeywordCode tractionDirections[] = {
    {"x", 1}, {"r", 1}, {"y", 2}, {"z", 3}, {"n", 1}, {"t", 2}, {"normal", 11}, {"shear", 12}};
// The words "1" and "2" become 4 and 5; BCStyle::addToNode subtracts 3 to write 1 and 2 again.
const KeywordCode fluxDirections[] = {{"1", 4}, {"external", 4}, {"2", 5}, {"coupled", 5}};

// Time styles: "silent" only for loads and fluxes, "gradient" only for velocities.
const KeywordCode styleWords[] = {{"constant", 1}, {"linear", 2}, {"sine", 3}, {"sin", 3}, {"cosine", 4},
    {"cos", 4}, {"function", 6}, {"silent", 5}};
// Counts the entries before "silent", which must stay last in styleWords: stylesFor adds one to
// this count to let it in.
constexpr size_t baseStyles = 7;

const KeywordCode phaseWords[] = {{"solvent", 1}, {"moisture", 1}, {"pressure", 2}, {"fracture", 3},
    {"battery", 4}, {"conduction", 5}};

// These three must equal the codes in the tables above, and BCStyle::addToNode tests the same
// numbers as literals.
constexpr int fluxCoupled = 5;
constexpr int functionStyle = 6;
constexpr int gradientStyle = 7;

// Returns a view of a table, so the tables must outlive the call; the constants at namespace scope
// do.
std::span<const KeywordCode> directionsFor(Type type, bool axisymmetric)
{
    switch (type) {
    case Type::Velocity:
        return axisymmetric ? std::span(velocityDirections, axisymmetricVelocityDirections)
                            : std::span(velocityDirections);
    case Type::Displacement:
        return displacementDirections;
    case Type::Traction:
        return tractionDirections;
    case Type::ConcentrationFlux:
    case Type::HeatFlux:
        return fluxDirections;
    default:
        return commonDirections;
    }
}

std::span<const KeywordCode> stylesFor(Type type)
{
    const std::span<const KeywordCode> all(styleWords);
    switch (type) {
    case Type::Load:
    case Type::ConcentrationFlux:
    case Type::HeatFlux:
        return all.first(baseStyles + 1);
    case Type::Velocity: {
        // Static, because the returned span points into this array after the function has ended.
        static const KeywordCode velocityStyles[] = {{"constant", 1}, {"linear", 2}, {"sine", 3}, {"sin", 3},
            {"cosine", 4}, {"cos", 4}, {"function", 6}, {"gradient", 7}};
        return velocityStyles;
    }
    default:
        return all.first(baseStyles);
    }
}

// A type not listed reads no direction word and keeps direction 0.
bool hasDirection(Type type)
{
    switch (type) {
    case Type::Velocity:
    case Type::Load:
    case Type::Displacement:
    case Type::FEALoad:
    case Type::Stress:
    case Type::Rotation:
    case Type::ConcentrationFlux:
    case Type::HeatFlux:
    case Type::Traction:
        return true;
    default:
        return false;
    }
}

// The types here must also be in hasDirection, since the face is added to the direction code.
bool hasFace(Type type)
{
    return type == Type::ConcentrationFlux || type == Type::HeatFlux || type == Type::Traction;
}

// A type not listed reads no style word and keeps style 1, so its numbers start directly after the
// direction, if it has one.
bool hasStyle(Type type)
{
    switch (type) {
    case Type::Velocity:
    case Type::Load:
    case Type::Concentration:
    case Type::Temperature:
    case Type::ConcentrationFlux:
    case Type::HeatFlux:
    case Type::Traction:
        return true;
    default:
        return false;
    }
}

} // namespace

BCZone::BCZone(BCBlockType type)
    : m_type(type)
{
}

// The meaning of the four numbers depends on the type. For a LoadRect, (10, 5, 2, 8) gives x from
// 2 to 10 and y from 5 to 8. For the others the same numbers are x1 = 10, x2 = 5, y1 = 2 and y2 =
// 8, left unsorted because a line or arc runs between two points.
BCZone::BCZone(BCBlockType type, double p1, double p2, double p3, double p4)
    : m_type(type)
{
    if (type == BCBlockType::LoadRect) {
        m_x1 = std::min(p1, p3);
        m_x2 = std::max(p1, p3);
        m_y1 = std::min(p2, p4);
        m_y2 = std::max(p2, p4);
    } else {
        m_x1 = p1;
        m_x2 = p2;
        m_y1 = p3;
        m_y2 = p4;
    }
    if (type == BCBlockType::GridBC || type == BCBlockType::ParticleBC)
        m_zoneRegion = std::make_unique<Region>();
}

// A null keypoint name is what later makes addToNode write x and y instead of the name.
BCZone BCZone::point(double x, double y, const QString &keypt)
{
    BCZone zone(BCBlockType::FixPoint);
    zone.m_x1 = x;
    zone.m_y1 = y;
    zone.m_keypt = keypt;
    zone.m_tolerance = keypt.isNull() ? -1.0 : 0.0;
    return zone;
}

// The path name shares m_keypt with keypoint names; the type tells them apart, so path() answers
// for a FixLine and no other kind.
BCZone BCZone::alongPath(const QString &path)
{
    BCZone zone(BCBlockType::FixLine);
    zone.m_keypt = path;
    zone.m_tolerance = 0.0;
    return zone;
}

// Zero is kept as zero, and addToNode writes a tolerance only when it is above zero.
void BCZone::setTolerance(double tolerance)
{
    m_tolerance = std::fabs(tolerance);
}

void BCZone::setArcStart(double start, double end)
{
    m_startAngle = start;
    m_endAngle = end;
}

// Taking the smaller and larger value on each axis keeps x1 <= x2, y1 <= y2 and z1 <= z2 whichever
// way round the box reports them.
void BCZone::setBox(const Rect3 &box)
{
    m_x1 = std::min(Rect3MinX(box), Rect3MaxX(box));
    m_x2 = std::max(Rect3MinX(box), Rect3MaxX(box));
    m_y1 = std::min(Rect3MinY(box), Rect3MaxY(box));
    m_y2 = std::max(Rect3MinY(box), Rect3MaxY(box));
    m_z1 = std::min(Rect3MinZ(box), Rect3MaxZ(box));
    m_z2 = std::max(Rect3MinZ(box), Rect3MaxZ(box));
}

QString BCZone::path() const
{
    return m_type == BCBlockType::FixLine ? m_keypt : QString();
}

// A later shape is accepted even if the region is still empty; only the first shape requires
// emptiness.
bool BCZone::allowsShape(bool firstShape) const
{
    if (!m_zoneRegion)
        return false;
    return !firstShape || m_zoneRegion->pieces().empty();
}

// Arguments are consumed strictly in order: direction, face, style with its functions, phase, then
// the remaining numbers. Each type skips the steps it has no use for. The counter n says which
// slot the next number belongs to, so a step that takes the place of a value must advance it.
QString BCZone::addCondition(ReadInterface &reader, BCConditionType type, qint32 bcID)
{
    // Special conditions first: they take no direction or style.
    if (type == Type::PhaseField) {
        if (!reader.more())
            return LocalizedMessage("Initial phase field requires a function (it should evaluate between 0 and 1)");
        QString function;
        if (!reader.string(&function))
            return QString();
        BCStyle condition(nullptr, 0, type);
        condition.setFunction(function);
        m_conditions.push_back(std::move(condition));
        return QString();
    }
    if (type == Type::Damage) {
        const QString tooFew = LocalizedMessage("Damage command needs at least nx and ny (in #1 and #2).");
        if (!reader.more())
            return tooFew;
        // Values not given stay 0, so a normal may be given as nx and ny alone. The loop stops at
        // seven, the size of the array and the number of names BCStyle writes.
        double values[7] = {};
        int count = 0;
        while (reader.more() && count < 7)
            reader.doubleValue(&values[count++]);
        if (count < 2)
            return tooFew;
        // With two values the third is still 0, so "0, 0" is refused just like "0, 0, 0".
        if (NearlyEqual(values[0], 0.0) && NearlyEqual(values[1], 0.0) && NearlyEqual(values[2], 0.0))
            return LocalizedMessage("Damage normal vector must not be all zeros (#1, #2, #3).");
        m_conditions.emplace_back(values, count, type);
        return QString();
    }

    double slotValues[BCStyle::SlotCount] = {};
    qint32 n = 0;
    // A value past the last slot (possible after the gradient style) is read but dropped.
    auto put = [&](double value) {
        if (n < BCStyle::SlotCount)
            slotValues[n] = value;
        ++n;
    };

    if (type == Type::LoadType) {
        QString word;
        if (!reader.string(&word))
            return QString();
        const QString lower = word.toLower();
        qint32 style = 0;
        if (lower == u"net")
            style = 1;
        else if (lower != u"perparticle")
            return LocalizedMessage("Load type must be 'net' or 'perParticle'.");
        // The style alone carries the choice, 1 for net and 0 for perParticle; no slots are
        // counted.
        m_conditions.emplace_back(style, 0, slotValues, 0, type, bcID);
        return QString();
    }

    qint32 dir = 0;
    if (hasDirection(type)) {
        QString word;
        if (!reader.string(&word))
            return QString();
        const std::optional<int> code = keywordCode(word, directionsFor(type, reader.isAxisymmetric()), false);
        if (!code)
            return LocalizedMessage("Direction (1st parameter) is not valid.");
        dir = *code;
        // In an axisymmetric analysis z is the second axis, so its code 3 becomes 2. This must
        // come before the face is added, when dir is still the bare code.
        if (dir == 3 && reader.isAxisymmetric())
            dir = 2;
    }

    if (hasFace(type)) {
        int face = 0;
        if (!reader.intValue(&face))
            return QString();
        if (face < 1 || face > 6 || (face > 4 && !reader.isThreeD()))
            return LocalizedMessage("Traction or flux face parameter (#2) must be 1 to 4 (2D) or 1 to 6 (3D).");
        // Packs both numbers into one: face 2 with the normal traction code 11 gives 211.
        dir += 100 * face;
    }

    qint32 style = 1;
    QString function;
    QString gradFunction;
    QString dispFunction;
    if (hasStyle(type)) {
        QString word;
        if (!reader.string(&word))
            return QString();
        const std::optional<int> code = keywordCode(word, stylesFor(type), false);
        if (!code)
            return LocalizedMessage("Boundary condition style (1st or 2nd parameter) is not valid.");
        style = *code;
        // The remainder by 100 strips the face, so 305 is recognised as coupled on face 3.
        if ((type == Type::ConcentrationFlux || type == Type::HeatFlux) && dir % 100 == fluxCoupled
            && style != functionStyle)
            return LocalizedMessage("Coupled flux condition must use the function style (2nd parameter)");

        // The function takes the place of the value, and time and depth go straight into slots 1
        // and 2. The gradient and displacement functions are optional and stay null when absent.
        // Setting n to 3 records that the first three slots are used up.
        if (style == gradientStyle) {
            if (!reader.more())
                return LocalizedMessage("Boundary condition symbolic function was not found");
            reader.string(&function);
            const QString needsBoth = LocalizedMessage("Velocity gradient condition requires time and depth parameters");
            if (!reader.more())
                return needsBoth;
            reader.doubleValue(&slotValues[1]);
            if (!reader.more())
                return needsBoth;
            reader.doubleValue(&slotValues[2]);
            if (reader.more())
                reader.string(&gradFunction);
            if (reader.more())
                reader.string(&dispFunction);
            n = 3;
        } else if (style == functionStyle) {
            if (!reader.more())
                return LocalizedMessage("Boundary condition symbolic function was not found");
            reader.string(&function);
            // The function stands in slot 0, so the next number lands in slot 1 as the time.
            n = 1;
        }
    }

    qint64 phaseStyle = 1;
    if (type == Type::Concentration || type == Type::ConcentrationFlux) {
        double value = 0.0;
        if (reader.more()) {
            reader.doubleValue(&value);
            put(value);
        }
        // The test on n keeps the phase word in the same place for both forms. "constant, 5, 0.1,
        // fracture" fills slots 0 and 1 here, while "function, f, 0.1, fracture" enters with n =
        // 1, fills slot 1 above and skips this read.
        if (reader.more() && n <= 1) {
            reader.doubleValue(&value);
            put(value);
        }
        if (reader.more()) {
            QString word;
            reader.string(&word);
            const std::optional<int> code = keywordCode(word, phaseWords, false);
            // A misspelt phase would otherwise turn silently into the default solvent phase.
            if (!code)
                return LocalizedMessage("Concentration phase (%@) is not valid.", {word});
            phaseStyle = *code;
        }
    }

    if (reader.more()) {
        double value = 0.0;
        bool valid = false;
        QString text;
        // Number and text come from a single read, because these two types have no style word to
        // announce a function: an argument that is not a number is taken as the function itself.
        reader.doubleValue_isValid_string(&value, &valid, &text);
        if (valid) {
            put(value);
        } else if (type == Type::Displacement || type == Type::FEALoad) {
            function = text;
            // The function counts as slot 0, so a number after it goes to slot 1.
            ++n;
        } else {
            return LocalizedMessage("A numeric argument is not a number");
        }
    }

    double value = 0.0;
    if (reader.more()) {
        reader.doubleValue(&value);
        put(value);
    }
    // The limits on n stop a form that began further along from reading too much. A constant
    // velocity starts at n = 0 and uses all four reads for slots 0 to 3. With a function it starts
    // at n = 1, so this read is skipped and the next one fills slot 3.
    if (reader.more() && n <= 2) {
        reader.doubleValue(&value);
        put(value);
    }
    if (reader.more() && n <= 3) {
        reader.doubleValue(&value);
        put(value);
    }

    // Refuses the skew codes, which begin at 12. An axisymmetric z has already become 2 and
    // passes.
    if (style == gradientStyle && (dir < 1 || dir > 3))
        return LocalizedMessage("Velocity gradient conditions must in in x, y, or z directions");

    // Passing n rather than the number of filled slots is what lets BCStyle tell a missing time
    // from a time of 0.
    BCStyle condition(style, dir, slotValues, n, type, bcID);
    if (!function.isNull())
        condition.setFunction(function);
    if (!gradFunction.isNull())
        condition.setGradFunction(gradFunction);
    if (!dispFunction.isNull())
        condition.setDispFunction(dispFunction);
    condition.setPhaseStyle(phaseStyle);
    m_conditions.push_back(std::move(condition));
    return QString();
}

// The element is built and filled while held here, and ownership passes to the parent in the last
// step. A new zone kind needs its own case, since the code after the switch uses the element
// without a null test.
void BCZone::addToNode(XMLNode *parent) const
{
    parent->addWhitespace(QStringLiteral("\n    "));

    auto number = [](XMLElement *e, const char16_t *name, double value) {
        e->addAttribute(QString::fromUtf16(name), xmlNumberText(value));
    };
    auto twoPoints = [&](XMLElement *e) {
        number(e, u"x1", m_x1);
        number(e, u"y1", m_y1);
        number(e, u"x2", m_x2);
        number(e, u"y2", m_y2);
    };

    std::unique_ptr<XMLElement> element;
    switch (m_type) {
    case BCBlockType::LoadRect:
        element = std::make_unique<XMLElement>(QStringLiteral("LdRect"));
        number(element.get(), u"xmin", m_x1);
        number(element.get(), u"xmax", m_x2);
        number(element.get(), u"ymin", m_y1);
        number(element.get(), u"ymax", m_y2);
        break;
    case BCBlockType::FixPoint:
        element = std::make_unique<XMLElement>(QStringLiteral("BCPt"));
        // A named keypoint replaces the coordinates, so m_x1 and m_y1 are not written for it.
        if (!m_keypt.isNull()) {
            element->addAttribute(QStringLiteral("keypt"), xmlEscapedText(m_keypt));
        } else {
            number(element.get(), u"x", m_x1);
            number(element.get(), u"y", m_y1);
        }
        break;
    case BCBlockType::MoveArc:
    case BCBlockType::LoadArc:
        element = std::make_unique<XMLElement>(QStringLiteral("BCArc"));
        twoPoints(element.get());
        number(element.get(), u"start", m_startAngle);
        number(element.get(), u"end", m_endAngle);
        if (m_tolerance > 0.0)
            number(element.get(), u"tolerance", m_tolerance);
        break;
    case BCBlockType::MoveBox:
    case BCBlockType::LoadBox:
        element = std::make_unique<XMLElement>(QStringLiteral("BCBox"));
        number(element.get(), u"xmin", m_x1);
        number(element.get(), u"xmax", m_x2);
        number(element.get(), u"ymin", m_y1);
        number(element.get(), u"ymax", m_y2);
        number(element.get(), u"zmin", m_z1);
        number(element.get(), u"zmax", m_z2);
        // Axis 0 means none was set, and the attribute is left out.
        if (m_axis != 0)
            element->addAttribute(QStringLiteral("axis"), QString::number(m_axis));
        break;
    case BCBlockType::GridBC:
    case BCBlockType::ParticleBC:
        element = std::make_unique<XMLElement>(QStringLiteral("BCShape"));
        // The region exists when the zone was made with the four-number constructor; the test
        // covers a zone without one.
        if (m_zoneRegion)
            m_zoneRegion->addPieces(element.get());
        break;
    case BCBlockType::MoveLine:
    case BCBlockType::LoadLine:
    case BCBlockType::FixLine:
        element = std::make_unique<XMLElement>(QStringLiteral("BCLine"));
        // Only a FixLine can have a path; it then gets neither end points nor a tolerance. The
        // other line zones fall through to the coordinates.
        if (!path().isNull()) {
            element->addAttribute(QStringLiteral("path"), xmlEscapedText(m_keypt));
        } else {
            twoPoints(element.get());
            if (m_tolerance > 0.0)
                number(element.get(), u"tolerance", m_tolerance);
        }
        break;
    }

    if (m_select)
        element->addAttribute(QStringLiteral("select"), QStringLiteral("1"));
    for (const BCStyle &condition : m_conditions)
        condition.addToNode(element.get());
    // Puts the closing tag on its own line at the zone's indent; a zone without conditions gets no
    // such whitespace.
    if (!m_conditions.empty())
        element->addWhitespace(QStringLiteral("\n    "));
    parent->addNode(std::move(element));
}
