/*
 * Gathers the shapes and settings of one region and writes them as a Body or Hole element. Reading
 * appends pieces to a flat list in command order; nesting is kept solely as a level number, and a
 * polygon or polyhedron is a run of point pieces, normally closed by an end marker. Writing walks
 * the list once and rebuilds the tree, keeping open shapes on a stack until a piece of the same or
 * a lower level closes them. The order of pieces therefore carries meaning: the points of one
 * shape must stay together, and a child must follow its parent.
 */
#include "inputmodel/Region.h"

#include "inputmodel/KeywordCode.h"
#include "inputmodel/xml/XMLElement.h"
#include "inputmodel/xml/XMLText.h"
#include "language/LocalizedMessage.h"
#include "language/ReadInterface.h"
#include "mesh/Matrix3.h"

#include <algorithm>
#include <cmath>

namespace {

const KeywordCode axisWords[] = {{"x", 1}, {"y", 2}, {"z", 3}};

QString indent(qint32 level)
{
    return level > 0 ? QString(2 * level, u' ') : QString();
}

/// The box with its origin at the minimum corner and sizes not negative.
Rect3 normalisedBox(double x1, double x2, double y1, double y2, double z1, double z2)
{
    // Corners may come in either order: x values 5 and 2 give origin 2 and size 3.
    return Rect3Make(std::min(x1, x2), std::min(y1, y2), std::min(z1, z2), std::fabs(x2 - x1), std::fabs(y2 - y1),
        std::fabs(z2 - z1));
}

void checkArcAngles(ReadInterface &reader, double start, double end)
{
    // The end angle has no upper limit of its own, so an arc across the zero direction can be
    // given as 350 to 370.
    if (start < 0.0 || start > 360.0 || start > end)
        reader.readError(LocalizedMessage("Invalid arc angles (0<=start<=360 and end>=start)"));
}

/// A number, and a '-' in front of its magnitude when it is negative, for the origin shifts of
/// the displacement terms.
QString shifted(const QString &coordinate, double origin)
{
    // An origin of 2 gives (x-2) and one of -2 gives (x+2), which keeps two signs from meeting in
    // the expression.
    if (origin > 0.0)
        return QLatin1Char('(') + coordinate + QLatin1Char('-') + xmlNumberText(origin) + QLatin1Char(')');
    if (origin < 0.0)
        return QLatin1Char('(') + coordinate + QLatin1Char('+') + xmlNumberText(-origin) + QLatin1Char(')');
    return coordinate;
}

// A shape whose children may still follow. The element is owned here until it is closed; the piece
// pointer refers into the region's list, which must not change while the chain exists.
struct OpenShape
{
    const RegionPiece *piece;
    std::unique_ptr<XMLElement> element;
};

/// Closes the open shapes down to `level`: each is appended to the shape that enclosed it, or to
/// `target` at the top, with the line ends that put its children and its closing tag on lines of
/// their own. Returns the level of the enclosing shape it stopped at (0 when none is left).
qint32 closeChain(XMLNode *target, std::vector<OpenShape> &chain, qint32 level)
{
    for (;;) {
        // The chain must not be empty on entry: the innermost shape is closed before any level is
        // compared.
        OpenShape shape = std::move(chain.back());
        chain.pop_back();
        XMLElement *element = shape.element.get();
        if (!chain.empty()) {
            const QString ws = QStringLiteral("\n      ") + indent(shape.piece->level());
            XMLElement *enclosing = chain.back().element.get();
            enclosing->addWhitespace(ws);
            // A shape without children gets no inner line end, so its tag stays on one line.
            if (!element->children().empty())
                element->addWhitespace(ws);
            enclosing->addNode(std::move(shape.element));
        } else {
            target->addWhitespace(QStringLiteral("\n      "));
            if (!element->children().empty())
                element->addWhitespace(QStringLiteral("\n      "));
            target->addNode(std::move(shape.element));
            return 0;
        }
        const qint32 enclosingLevel = chain.back().piece->level();
        // Stops at the first shape that can enclose the new level. With levels 0, 1, 2 open and a
        // new level 1, shape 2 goes into 1 and 1 into 0, and 0 stays open.
        if (enclosingLevel < level)
            return enclosingLevel;
    }
}

} // namespace

Region::Region() = default;

Region::Region(qint32 matnum, double vx, double vy, double thickness)
    : m_matnum(matnum)
    , m_velocityX(vx)
    , m_velocityY(vy)
    , m_thickness(thickness)
{
}

// ---- reading shapes

void Region::appendShape(const RegionPiece &piece)
{
    m_pieces.push_back(piece);
    // Any other shape ends the run of points, so a later point starts a new polygon or polyhedron.
    m_polyBegin = -1;
}

void Region::appendPolyPoint(ShapeType type, const Point3 &point)
{
    m_pieces.emplace_back(type, Rect3{point, Point3Zero()});
    // An index rather than a pointer, because the list may move its pieces as it grows. The first
    // point of a run keeps the count for the whole run, itself included.
    if (m_polyBegin < 0)
        m_polyBegin = qsizetype(m_pieces.size()) - 1;
    m_pieces[size_t(m_polyBegin)].incrementPolyPts();
}

void Region::appendPolyEnd()
{
    // Separates two runs: without the marker, a second polygon directly after the first at the
    // same level would be read as more points of the first.
    m_pieces.emplace_back(ShapeType::PolyEnd, Rect3Make(0.0, 0.0, 0.0, 1.0, 1.0, 1.0));
    m_polyBegin = -1;
}

// False means only that the word names no shape; a known word gives true even when its values
// could not be read. The comparison is exact, so the word must arrive in lower case. Only polypt
// and line depend on `threeD`.
bool Region::addUsing(const QString &shapeWord, ReadInterface &reader, bool threeD)
{
    if (shapeWord == u"rect")
        addRectOfType(ShapeType::Rect, reader);
    else if (shapeWord == u"oval")
        addRectOfType(ShapeType::Oval, reader);
    else if (shapeWord == u"arc")
        addRectOfType(ShapeType::Arc, reader);
    else if (shapeWord == u"polypt")
        threeD ? addPolyPtType3D(reader) : addPolyPtType(reader);
    else if (shapeWord == u"box")
        add3DShapeOfType(ShapeType::Box, reader);
    else if (shapeWord == u"sphere")
        add3DShapeOfType(ShapeType::Sphere, reader);
    else if (shapeWord == u"cylinder")
        add3DShapeOfType(ShapeType::Cylinder, reader);
    else if (shapeWord == u"torus")
        add3DShapeOfType(ShapeType::Torus, reader);
    else if (shapeWord == u"line")
        threeD ? add3DShapeOfType(ShapeType::Line, reader) : addRectOfType(ShapeType::Line, reader);
    else
        return false;
    return true;
}

void Region::addRectOfType(ShapeType type, ReadInterface &reader)
{
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    // Values come as x pair, then y pair, not point by point. A failed read leaves the list as it
    // was.
    if (!reader.doubleValue(&x1) || !reader.doubleValue(&x2) || !reader.doubleValue(&y1) || !reader.doubleValue(&y2))
        return;

    // A line keeps its two points in order (origin the first, size to the second); sorting them
    // like a rectangle's corners would turn a falling line into a rising one.
    const bool isLine = type == ShapeType::Line;
    const Rect3 box = isLine ? Rect3Make(x1, y1, 0.0, x2 - x1, y2 - y1, 1.0) : normalisedBox(x1, x2, y1, y2, 0.0, 1.0);

    // A negative start means no arc; it also makes the angle check fail for an arc that was given
    // no angles.
    double start = -1.0;
    double end = 0.0;
    double tolerance = -1.0;
    bool hasFifth = false;
    if (reader.more()) {
        reader.doubleValue(&start);
        hasFifth = true;
        if (!isLine) {
            if (reader.more()) {
                reader.doubleValue(&end);
                checkArcAngles(reader, start, end);
                if (type == ShapeType::Arc) {
                    if (reader.more())
                        reader.doubleValue(&tolerance);
                    checkArcAngles(reader, start, end);
                }
            } else {
                reader.readError(LocalizedMessage("Has arc start angle, but no end angle"));
            }
        }
    }
    // An arc cannot do without angles, so their absence is reported through the same check: start
    // is still -1 here.
    if (!hasFifth && type == ShapeType::Arc)
        checkArcAngles(reader, start, end);

    RegionPiece piece(type, box);
    if (start >= 0.0)
        piece.setArcStart(start, end);
    // Only an arc can have read a tolerance; it travels in the piece's radius.
    if (tolerance > 0.0)
        piece.setRadius(tolerance);
    appendShape(piece);
}

void Region::addPolyPtType(ReadInterface &reader)
{
    // With coordinates the command adds a point; without them it ends the polygon, and does
    // nothing when none is open.
    if (reader.more()) {
        double x = 0.0, y = 0.0;
        if (!reader.doubleValue(&x) || !reader.doubleValue(&y))
            return;
        appendPolyPoint(ShapeType::PolygonPoint, Point3FromXY(x, y));
    } else if (m_polyBegin >= 0) {
        appendPolyEnd();
    }
}

void Region::addPolyPtType3D(ReadInterface &reader)
{
    double x = 0.0;
    bool valid = false;
    QString word;
    // The first argument decides the form: a number starts a point's coordinates, a word ends the
    // polyhedron and names its style.
    if (!reader.doubleValue_isValid_string(&x, &valid, &word))
        return;
    if (valid) {
        double y = 0.0, z = 0.0;
        if (!reader.doubleValue(&y) || !reader.doubleValue(&z))
            return;
        appendPolyPoint(ShapeType::PolyhedronPoint, Point3FromXYZ(x, y, z));
        return;
    }

    QString style;
    const QString lower = word.toLower();
    if (lower == u"box") {
        QString corners;
        if (!reader.string(&corners))
            return;
        // For a box the style is the corner order itself, eight digits such as 12345678, rather
        // than the word.
        if (corners.size() != 8)
            reader.readError(LocalizedMessage("Polyhedron box must specify order of corners in 8 integers"));
        for (QChar c : std::as_const(corners)) {
            if (c < u'1' || c > u'8')
                reader.readError(LocalizedMessage("Polyhedron box corner numbers must be 1 to 8"));
        }
        style = corners;
    } else if (lower == u"pyramid" || lower == u"tripts" || lower == u"trivectors") {
        style = lower;
    }
    if (style.isNull())
        reader.readError(LocalizedMessage("Polyhedron type in final command is not valiud"));
    if (m_polyBegin < 0) {
        reader.readError(LocalizedMessage("Polyhedron ending command before and polyhedron points"));
        return;
    }
    // Stored on the first point, where addPieces looks for it. This has to precede appendPolyEnd,
    // which resets the index to -1.
    m_pieces[size_t(m_polyBegin)].setPolyType(style);
    appendPolyEnd();
}

void Region::add3DShapeOfType(ShapeType type, ReadInterface &reader)
{
    // Start values for when no radius is read: -1 for a torus and, further down, a line; 1 for the
    // other shapes.
    double radius = type == ShapeType::Torus ? -1.0 : 1.0;
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0, z1 = 0.0, z2 = 0.0;
    if (!reader.doubleValue(&x1) || !reader.doubleValue(&x2) || !reader.doubleValue(&y1) || !reader.doubleValue(&y2)
        || !reader.doubleValue(&z1) || !reader.doubleValue(&z2))
        return;
    Rect3 box = normalisedBox(x1, x2, y1, y2, z1, z2);

    qint32 axis = 1;
    if (type == ShapeType::Cylinder || type == ShapeType::Torus) {
        QString word;
        if (!reader.string(&word))
            return;
        // "Y" and "2" both give axis 2; a word that is neither an axis nor its number is stored as
        // -1.
        axis = keywordCode(word, axisWords, false).value_or(-1);
        if (reader.more())
            reader.doubleValue(&radius);
    } else if (type == ShapeType::Line) {
        radius = -1.0;
        if (reader.more())
            reader.doubleValue(&radius);
        // Replaces the sorted box, since a line needs its direction: from x 5 to x 2 the size is
        // -3.
        box = Rect3Make(x1, y1, z1, x2 - x1, y2 - y1, z2 - z1);
    }

    RegionPiece piece(type, box);
    piece.setAxis(axis);
    piece.setRadius(radius);
    piece.setIs3D(true);
    appendShape(piece);
}

bool Region::setLastPieceLevel(qint32 level)
{
    if (m_pieces.size() < 2)
        return false;
    RegionPiece &last = m_pieces.back();
    if (last.type() == ShapeType::Command || level <= 0)
        return false;
    // The level is stored before the predecessor is checked, so it stays even when the result is
    // false. After a piece at level 0, level 1 gives true and level 2 gives false, because nesting
    // may deepen by only one step.
    last.setLevel(level);
    const RegionPiece &before = m_pieces[m_pieces.size() - 2];
    return before.type() != ShapeType::Command && before.level() >= level - 1;
}

// ---- settings

void Region::setAngle(double angle)
{
    m_angle = angle;
    // The flag lets an angle of 0 count as given; the temperature, concentration, pore pressure
    // and point count settings work the same way.
    m_hasAngle = true;
}

void Region::setTemperature(double temperature)
{
    m_temperature = temperature;
    m_hasTemperature = true;
}

void Region::setConcentration(double concentration)
{
    m_concentration = concentration;
    m_hasConcentration = true;
}

void Region::setPorepressure(double porepressure)
{
    m_porepressure = porepressure;
    m_hasPP = true;
}

void Region::setPtsperside(qint32 ptsPerSide)
{
    m_ptsPerSide = ptsPerSide;
    m_hasRes = true;
}

// No flag is kept here: a component of 0 counts as not given and is not written.
void Region::setNumLp0X(double x, double y, double z)
{
    m_Lp0xVal = x;
    m_Lp0yVal = y;
    m_Lp0zVal = z;
}

// ---- the deformation

bool Region::addTransform(const Matrix3 &g, const Point3 &translation, const Point3 &origin)
{
    // The first deformation that yields text is kept and later ones are refused. One that yields
    // none leaves the text null, so another may still follow.
    if (!m_deform.isNull())
        return false;
    double rows[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            rows[i][j] = g.row(i, j);
    }
    m_deform = deformText(rows, g.is2D(), translation, origin);
    return true;
}

// Writes displacements as expressions in the coordinates, with `g` as the deformation gradient
// minus the identity. For g[0][0] = 0.5, origin x 2 and translation 3, the result is
// dX='0.5*(x-2)+3' and F11='1.5'.
QString Region::deformText(const double (&g)[3][3], bool is2D, const Point3 &translation, const Point3 &origin)
{
    static const QString coordinates[3] = {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")};
    static const QString shiftNames[3] = {QStringLiteral(" dX='"), QStringLiteral(" dY='"), QStringLiteral(" dZ='")};
    const double originAt[3] = {origin.x, origin.y, origin.z};
    const double shiftAt[3] = {translation.x, translation.y, translation.z};
    const int n = is2D ? 2 : 3;

    QString shifts;
    QString gradients;
    for (int i = 0; i < n; ++i) {
        QString d;
        for (int j = 0; j < n; ++j) {
            // A zero entry adds neither a term nor an F attribute, so a missing F stands for the
            // identity's value: 1 on the diagonal, 0 elsewhere.
            if (g[i][j] == 0.0)
                continue;
            const QString factor = xmlNumberText(g[i][j]);
            const QString coordinate = shifted(coordinates[j], originAt[j]);
            // Later terms are bracketed so that a negative factor stays valid after the plus sign,
            // as in +(-0.5*y).
            if (j == 0)
                d += factor + QLatin1Char('*') + coordinate;
            else
                d += QStringLiteral("+(") + factor + QLatin1Char('*') + coordinate + QLatin1Char(')');
            const double entry = i == j ? g[i][j] + 1.0 : g[i][j];
            gradients += QStringLiteral(" F%1%2='").arg(i + 1).arg(j + 1) + xmlNumberText(entry) + QLatin1Char('\'');
        }
        const double t = shiftAt[i];
        // Without gradient terms the translation stands alone and carries its own sign; otherwise
        // the sign is written as the joining operator.
        if (d.isEmpty()) {
            if (t != 0.0)
                d = xmlNumberText(t);
        } else if (t > 0.0) {
            d += QLatin1Char('+') + xmlNumberText(t);
        } else if (t < 0.0) {
            d += QLatin1Char('-') + xmlNumberText(-t);
        }
        if (!d.isEmpty())
            shifts += shiftNames[i] + d + QLatin1Char('\'');
    }

    const QString text = QStringLiteral("<Deform") + shifts + gradients + QStringLiteral("/>");
    // The bare "<Deform" and "/>" make 9 characters, so that length means nothing was added and
    // the result is null, which the other methods take as no deformation.
    return text.size() <= 9 ? QString() : text;
}

// ---- writing

void Region::addToNode(XMLNode *parent, int np) const
{
    parent->addWhitespace(QStringLiteral("\n    "));
    // Material 0 marks a hole, which carries shapes only; every setting below belongs to a body.
    const bool isBody = m_matnum != 0;
    auto element = std::make_unique<XMLElement>(isBody ? QStringLiteral("Body") : QStringLiteral("Hole"));

    if (isBody) {
        XMLElement *body = element.get();
        body->addAttribute(QStringLiteral("mat"), QString::number(m_matnum));
        if (np < 10) {
            body->addAttribute(QStringLiteral("thick"), xmlNumberText(m_thickness));
            if (!m_FEAAngle.isEmpty())
                body->addAttribute(QStringLiteral("angle"), xmlEscapedText(m_FEAAngle));
        } else {
            body->addAttribute(QStringLiteral("vx"), xmlNumberText(m_velocityX));
            body->addAttribute(QStringLiteral("vy"), xmlNumberText(m_velocityY));
            // One member serves two purposes: in a 3D analysis the thickness value is the z
            // velocity.
            body->addAttribute(np == 12 ? QStringLiteral("vz") : QStringLiteral("thick"), xmlNumberText(m_thickness));
            if (m_hasAngle)
                body->addAttribute(QStringLiteral("angle"), xmlNumberText(m_angle));
            if (m_hasConcentration)
                body->addAttribute(QStringLiteral("conc"), xmlNumberText(m_concentration));
            if (m_hasPP)
                body->addAttribute(QStringLiteral("pp"), xmlNumberText(m_porepressure));
            if (m_hasTemperature)
                body->addAttribute(QStringLiteral("temp"), xmlNumberText(m_temperature));
        }

        const QString ws = QStringLiteral("\n      ");
        if (m_hasRes) {
            body->addWhitespace(ws);
            // The count per side becomes a count per element and keeps its sign: 3 gives 9 in 2D
            // and 27 in 3D, -3 gives -9 and -27. The std::abs is what keeps the sign when
            // squaring.
            const qint32 count = np == 12 ? m_ptsPerSide * m_ptsPerSide * m_ptsPerSide
                                          : m_ptsPerSide * std::abs(m_ptsPerSide);
            body->addElement_intValue(QStringLiteral("MatlPtsPerElement"), count);
        }
        if (!m_deform.isNull()) {
            body->addWhitespace(ws);
            // Already complete XML, so it goes in as it is; escaping it would turn the tag into
            // text.
            body->addCharacters(m_deform);
        }
        const struct
        {
            const char16_t *name;
            const QString &text;
        } velocities[] = {{u"vel0X", m_velX0}, {u"vel0Y", m_velY0}, {u"vel0Z", m_velZ0}};
        for (const auto &velocity : velocities) {
            if (velocity.text.isEmpty())
                continue;
            body->addWhitespace(ws);
            body->addElement_characters(QString::fromUtf16(velocity.name), xmlEscapedText(velocity.text));
        }
        const struct
        {
            const char16_t *name;
            const QString &text;
            double value;
        } momenta[] = {{u"Lp0X", m_Lp0X, m_Lp0xVal}, {u"Lp0Y", m_Lp0Y, m_Lp0yVal}, {u"Lp0Z", m_Lp0Z, m_Lp0zVal}};
        for (const auto &momentum : momenta) {
            // An expression takes precedence over the number for the same component, so at most
            // one element per name is written.
            if (!momentum.text.isEmpty()) {
                body->addWhitespace(ws);
                body->addElement_characters(QString::fromUtf16(momentum.name), xmlEscapedText(momentum.text));
            } else if (momentum.value != 0.0) {
                body->addWhitespace(ws);
                body->addElement_doubleValue(QString::fromUtf16(momentum.name), momentum.value);
            }
        }
    }

    addPieces(element.get());
    element->addWhitespace(QStringLiteral("\n    "));
    parent->addNode(std::move(element));
}

void Region::addPieces(XMLNode *target) const
{
    std::vector<OpenShape> chain;
    // Level of the shape opened last, or of the one left open after closing. A piece deeper than
    // this becomes a child of the innermost open shape.
    qint32 previous = 0;
    const size_t count = m_pieces.size();

    // Consumes the points that follow `first` at its level into `container`, and the end
    // marker that closes them.
    auto takePoints = [&](size_t &i, ShapeType type, qint32 level, XMLNode *container) {
        // Advances the caller's index, so the main loop does not meet these points again. A piece
        // of another type or level ends the run even without a marker.
        while (i + 1 < count) {
            const RegionPiece &next = m_pieces[i + 1];
            if (next.type() == type && next.level() == level) {
                next.addToNodeRP(container);
                ++i;
                continue;
            }
            if (next.type() == ShapeType::PolyEnd)
                ++i;
            break;
        }
    };

    for (size_t i = 0; i < count; ++i) {
        const RegionPiece &piece = m_pieces[i];
        const qint32 level = piece.level();
        // For levels 0, 1, 0 the second shape goes inside the first, and the third closes both
        // before it opens.
        if (level <= previous && !chain.empty())
            previous = closeChain(target, chain, level);

        switch (piece.type()) {
        case ShapeType::PolyEnd:
            // Reached only by a marker that no run of points has consumed; it writes nothing.
            break;
        case ShapeType::Command:
            // Goes straight into the target and is not put on the chain, so it cannot enclose
            // later shapes.
            piece.addToNodeRP(target);
            break;
        case ShapeType::PolygonPoint: {
            auto polygon = std::make_unique<XMLElement>(QStringLiteral("Polygon"));
            piece.addToNodeRP(polygon.get());
            takePoints(i, ShapeType::PolygonPoint, level, polygon.get());
            chain.push_back({&piece, std::move(polygon)});
            previous = level;
            break;
        }
        case ShapeType::PolyhedronPoint: {
            auto polyhedron = std::make_unique<XMLElement>(QStringLiteral("Polyhedron"));
            // One level deeper than the polyhedron, since faces is its child. The points go inside
            // faces, while nested shapes later become siblings of it.
            const QString ws = QStringLiteral("\n      ") + indent(level + 1);
            polyhedron->addWhitespace(ws);
            XMLElement *faces = polyhedron->addNode(std::make_unique<XMLElement>(QStringLiteral("faces")));
            // A polyhedron never ended has no style; the attribute is still written (empty), so
            // the solver names the missing style rather than guessing one.
            faces->addAttribute(QStringLiteral("style"), xmlEscapedText(piece.polyType()));
            piece.addToNodeRP(faces);
            takePoints(i, ShapeType::PolyhedronPoint, level, faces);
            faces->addWhitespace(ws);
            chain.push_back({&piece, std::move(polyhedron)});
            previous = level;
            break;
        }
        default:
            // With no parent given, the returned element belongs to the chain, which attaches it
            // once its children are complete.
            chain.push_back({&piece, piece.addToNodeRP(nullptr)});
            previous = level;
            break;
        }
    }
    // Level 0 has no shallower enclosing level, so everything still open is closed up to the
    // target.
    if (!chain.empty())
        closeChain(target, chain, 0);
}
