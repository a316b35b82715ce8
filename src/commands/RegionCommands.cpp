// The region commands: region, hole and image-region blocks, the shape commands of regions and
// boundary-condition zones, nesting by Cut, the rotation steps, the deformation, the initial
// angular momentum, Fill lines and the gray-level ranges of image regions.
#include "commands/RunServer.h"

#include "inputmodel/BCZone.h"
#include "inputmodel/BMPFile.h"
#include "inputmodel/RawXMLData.h"
#include "inputmodel/Region.h"
#include "language/LocalizedMessage.h"
#include "language/NumericStart.h"
#include "language/StringHelpers.h"
#include "mesh/Matrix3.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace {

// Radians per degree: multiplying by it turns the degrees users type into what std::cos and
// std::sin take, so 90 becomes pi/2.
constexpr double degrees = std::numbers::pi / 180.0;

/// The 2D rotation by `angle` degrees about z.
Matrix3 rotationAboutZ(double angle)
{
    Matrix3 m;
    const double c = std::cos(angle * degrees);
    const double s = std::sin(angle * degrees);
    // The last argument keeps z unchanged. With 90 degrees c is 0 and s is 1, so the x axis turns
    // onto the y axis; with 0 degrees the result is the identity, which doTransform relies on.
    m.setM00(c, -s, s, c, 1.0);
    return m;
}

} // namespace

// ---- region blocks

void RunServer::doRegion(QStringList &command)
{
    // An open block is a non-null currentRegion or currentBMP, and at most one of the two may be
    // set. Holes are refused here too, because doHole comes through this method.
    if (m_run.currentRegion || m_run.currentBMP) {
        outputError(LocalizedMessage("'Region, ''Hole,' and 'BMPRegion' commands cannot be nested."), &command);
        return;
    }
    // Without arguments the block gets a default Region with no material read. This is the path
    // doHole takes after it has made sure that nothing follows its word.
    if (!m_read.more()) {
        m_run.currentRegion = std::make_shared<Region>();
        return;
    }
    // -1 ends the command without a message from here, while 0 and the other negative values are
    // reported as an unknown material. The same split is used in doFill.
    const int mat = readMatID();
    if (mat == -1)
        return;
    if (mat <= 0) {
        outputError(LocalizedMessage("'Region' command has unknown material ID."), &command);
        return;
    }

    // Analyses with np below 10 use a short form: material, thickness and an optional angle. The
    // velocities are passed as 0.0 and labeled properties are not read.
    if (m_run.np < 10) {
        double thickness = 0.0;
        if (!m_read.doubleValue(&thickness))
            return;
        // Read as text, so the angle may be an expression. It stays null when no word is left, and
        // only then is setFEAAngle skipped.
        QString angle;
        if (m_read.more())
            m_read.string(&angle);
        auto region = std::make_shared<Region>(mat, 0.0, 0.0, thickness);
        if (!angle.isNull())
            region->setFEAAngle(angle);
        m_run.currentRegion = std::move(region);
        return;
    }

    // Velocities and the thickness (the z velocity in 3D): numbers, or expression texts.
    double values[3] = {0.0, 0.0, 0.0};
    // A text stays null when its argument was a number. The null test after construction therefore
    // decides which components get an expression, and those keep 0.0 in `values`.
    QString texts[3];
    for (int i = 0; i < 3; ++i) {
        double number = 0.0;
        bool valid = false;
        QString text;
        if (!m_read.doubleValue_isValid_string(&number, &valid, &text))
            return;
        // The first two values pass through float, so 0.1 is kept as about 0.100000001490116; the
        // third keeps double precision. An expression is accepted for the third only in 3D, where
        // it is a velocity and not a thickness.
        if (valid) {
            // The velocities have always gone to the solver at single precision.
            values[i] = i < 2 ? double(float(number)) : number;
        } else if (i < 2 || isThreeD()) {
            texts[i] = text;
        } else {
            outputError(LocalizedMessage("'Region' command has invalid thickness."), &command);
            return;
        }
    }

    // Empty optionals tell "not given" from a given zero: "temp 0" calls setTemperature with 0,
    // while leaving the label out keeps whatever the Region was constructed with.
    std::optional<double> angle, temperature, concentration, porePressure;
    std::optional<int> ptsPerSide;
    // The rest of the line is label and value pairs in free order. A label given twice keeps its
    // last value, since each pair overwrites the same optional.
    while (m_read.more()) {
        QString label;
        m_read.string(&label);
        if (!m_read.more()) {
            outputError(LocalizedMessage("'Region' command has labeled property but is missing it's value."), &command);
            return;
        }
        const QString key = label.toLower();
        double value = 0.0;
        // Handled apart from the other labels because its value is read as an integer and the
        // table below points only at doubles.
        if (key == u"res") {
            int count = 0;
            m_read.intValue(&count);
            ptsPerSide = count;
            continue;
        }
        // Picks the optional that the value read next goes into; null marks a label that is not
        // known. The label is already lower-cased, so "Temp" and "temp" are the same.
        std::optional<double> *target = key == u"angle" ? &angle
                                        : key == u"temp" ? &temperature
                                        : key == u"conc" ? &concentration
                                        : key == u"pp"   ? &porePressure
                                                         : nullptr;
        if (!target) {
            outputError(LocalizedMessage("'Region' command has unknown labeled property."), &command);
            return;
        }
        m_read.doubleValue(&value);
        *target = value;
    }

    // Built only after the whole line has been accepted. A return further up leaves currentRegion
    // null, so no half-read block is open for the commands that follow.
    auto region = std::make_shared<Region>(mat, values[0], values[1], values[2]);
    if (angle)
        region->setAngle(*angle);
    if (temperature)
        region->setTemperature(*temperature);
    if (concentration)
        region->setConcentration(*concentration);
    if (porePressure)
        region->setPorepressure(*porePressure);
    if (ptsPerSide)
        region->setPtsperside(*ptsPerSide);
    if (!texts[0].isNull())
        region->setVelX0(texts[0]);
    if (!texts[1].isNull())
        region->setVelY0(texts[1]);
    if (!texts[2].isNull())
        region->setVelZ0(texts[2]);
    m_run.currentRegion = std::move(region);
}

// A hole is a region block without a material. The argument check has to come first, since
// doRegion would take a first word as a material and open an ordinary region.
void RunServer::doHole(QStringList &command)
{
    if (m_read.more()) {
        outputError(LocalizedMessage("The 'Hole' command should have no arguments."), &command);
        return;
    }
    doRegion(command);
}

// Moves the finished block into the run's list, which holds regions, image regions and Fill lines
// in the order they were completed. Clearing the pointer is what allows the next block to open.
void RunServer::doEndregion(QStringList &command)
{
    if (m_run.currentRegion) {
        m_run.regions.emplace_back(std::move(m_run.currentRegion));
        m_run.currentRegion.reset();
    } else if (m_run.currentBMP) {
        m_run.regions.emplace_back(std::move(m_run.currentBMP));
        m_run.currentBMP.reset();
    } else {
        outputError(LocalizedMessage("'EndRegion' not matched by 'Region' or 'BMPRegion' command."), &command);
    }
}

// Shares the closing code, which looks only at which pointer is set; "EndHole" and "EndRegion"
// therefore close the same blocks.
void RunServer::doEndhole(QStringList &command)
{
    doEndregion(command);
}

// ---- shapes

namespace {

/// The shape commands: one shape of `type` for the open zone's shapes or the open region.
void doRectOval(RunServer &server, QStringList &command, ShapeType type)
{
    // The open boundary-condition block is looked at first, so its zone receives the shape even if
    // a region is open as well. The target is a plain pointer into an object the run settings
    // keep, used only during this call.
    RunSettings &run = server.runSettings();
    const QString &word = command.first();
    const bool threeD = server.isThreeD();
    Region *target = nullptr;
    if (run.currentBC) {
        // Passing true asks about a shape that stands on its own; doCut passes false for the same
        // question about a nested one.
        if (!run.currentBC->allowsShape(true)) {
            server.outputError(LocalizedMessage("'%@' shape command not allowed in current BC block.", {word}), &command);
            return;
        }
        target = run.currentBC->zoneRegion();
    } else if (run.currentRegion) {
        target = run.currentRegion.get();
    } else if (run.currentBMP) {
        // An image region describes its points by gray levels; it has no shapes.
        server.outputError(LocalizedMessage("'%@' shape command not allowed in a 'BMPRegion' block.", {word}), &command);
        return;
    } else {
        server.outputError(LocalizedMessage("'%@' shape command must be in a region or BC block.", {word}), &command);
        return;
    }

    // Solid shapes need a 3D analysis, and rect, oval and arc a 2D one. Lines and polygon points
    // reach the default case and are accepted in both.
    switch (type) {
    case ShapeType::Box:
    case ShapeType::Sphere:
    case ShapeType::Cylinder:
    case ShapeType::Torus:
        if (!threeD) {
            server.outputError(LocalizedMessage("'%@' shape only allowed in 3D analysis.", {word}), &command);
            return;
        }
        break;
    case ShapeType::Rect:
    case ShapeType::Oval:
    case ShapeType::Arc:
        if (threeD) {
            server.outputError(LocalizedMessage("'%@' shape only allowed in 2D analysis.", {word}), &command);
            return;
        }
        break;
    default:
        break;
    }
    // The shape is chosen by the lower-cased command word; `type` serves only the dimension check
    // above. A new handler therefore needs a word that addUsing knows as well as a matching type.
    // The shape's numbers are still unread here, and addUsing takes them from the reader.
    if (!target->addUsing(word.toLower(), server.read(), threeD))
        server.outputError(LocalizedMessage("Unknown region property found."), &command);
}

} // namespace

// This handler and the ones after it for single shapes differ only in the type they pass, and
// leave all checks and reading to doRectOval.
void RunServer::doRect(QStringList &command)
{
    doRectOval(*this, command, ShapeType::Rect);
}

void RunServer::doOval(QStringList &command)
{
    doRectOval(*this, command, ShapeType::Oval);
}

void RunServer::doArc(QStringList &command)
{
    doRectOval(*this, command, ShapeType::Arc);
}

void RunServer::doLine(QStringList &command)
{
    doRectOval(*this, command, ShapeType::Line);
}

void RunServer::doPolypt(QStringList &command)
{
    doRectOval(*this, command, ShapeType::PolygonPoint);
}

void RunServer::doBox(QStringList &command)
{
    doRectOval(*this, command, ShapeType::Box);
}

void RunServer::doSphere(QStringList &command)
{
    doRectOval(*this, command, ShapeType::Sphere);
}

void RunServer::doCylinder(QStringList &command)
{
    doRectOval(*this, command, ShapeType::Cylinder);
}

void RunServer::doTorus(QStringList &command)
{
    doRectOval(*this, command, ShapeType::Torus);
}

// Adds a shape nested under earlier ones, with the depth given by how often "cut" is written. The
// shape goes to the open zone or region, is added like any other, and then has its level set.
void RunServer::doCut(QStringList &command)
{
    Region *target = nullptr;
    if (m_run.currentBC) {
        if (!m_run.currentBC->allowsShape(false)) {
            outputError(LocalizedMessage("'Cut' shape command not allowed in current BC block."), &command);
            return;
        }
        target = m_run.currentBC->zoneRegion();
    } else if (m_run.currentRegion) {
        target = m_run.currentRegion.get();
    } else {
        outputError(LocalizedMessage("'Cut' shape command must be in a region."), &command);
        return;
    }

    // The command word itself counts as the first level. "Cut Cut Rect" finds one more "cut", so
    // the level is 2 and the shape is "rect"; the words after the shape stay unread for addUsing.
    qint32 level = 1;
    QString shape;
    while (m_read.more()) {
        QString word;
        m_read.string(&word);
        if (word.compare(u"cut", Qt::CaseInsensitive) != 0) {
            shape = word.toLower();
            break;
        }
        ++level;
    }

    // The refusal is null just where the dimension is 0. Such rows never reach the message below,
    // so a row with dimension 2 or 3 must have a text.
    static const struct
    {
        QLatin1StringView word;
        int dimension; ///< 2 or 3 when the shape needs that dimension, 0 for either
        const char *refusal;
    } shapes[] = {
        {QLatin1StringView("rect"), 2, "'Rect' only allowed in 2D analysis."},
        {QLatin1StringView("oval"), 2, "'Oval' only allowed in 2D analysis."},
        {QLatin1StringView("arc"), 2, "'Arc' only allowed in 2D analysis."},
        {QLatin1StringView("polypt"), 0, nullptr},
        {QLatin1StringView("line"), 0, nullptr},
        {QLatin1StringView("box"), 3, "'Box' only allowed in 3D analysis."},
        {QLatin1StringView("sphere"), 3, "''Sphere' only allowed in 3D analysis."},
        {QLatin1StringView("cylinder"), 3, "'Cylinder' only allowed in 3D analysis."},
        {QLatin1StringView("torus"), 3, "'Torus' only allowed in 3D analysis."},
    };
    const auto *found = std::find_if(std::begin(shapes), std::end(shapes), [&](const auto &s) { return shape == s.word; });
    // A null shape means the line ended before any word other than "cut" was found.
    if (shape.isNull() || found == std::end(shapes)) {
        outputError(LocalizedMessage("Unrecognized shape command in 'Cut' command."), &command);
        return;
    }
    if ((found->dimension == 2 && isThreeD()) || (found->dimension == 3 && !isThreeD())) {
        outputError(LocalizedMessage(found->refusal), &command);
        return;
    }

    // Only a piece this command added is nested: a shape whose numbers were missing adds none,
    // and neither does a polygon end with no polygon open; the piece before must keep its level.
    const size_t before = target->pieces().size();
    target->addUsing(shape, m_read, isThreeD());
    if (target->pieces().size() == before)
        return;
    if (!target->setLastPieceLevel(level))
        outputError(LocalizedMessage("Incorrectly nested shape commands in 'Region' or 'Hole' or BC block."), &command);
}

// ---- steps and settings of a region

void RunServer::doRotate(QStringList &command)
{
    if (!m_run.currentRegion && !m_run.currentBMP) {
        if (m_run.currentBC) {
            // Inside a boundary-condition block the rotation becomes a condition of that block,
            // and addCondition reads the arguments itself. A null return means there is nothing to
            // report.
            const BCBlockType type = m_run.currentBC->type();
            if (type != BCBlockType::FixLine && type != BCBlockType::FixPoint) {
                outputError(LocalizedMessage("'Rotate' command must be in 'FixLine' or 'FixPoint' block."), &command);
                return;
            }
            const QString message = m_run.currentBC->addCondition(m_read, BCConditionType::Rotation, m_run.currentBCID);
            if (!message.isNull())
                outputError(message, &command);
        } else if (m_run.np > 9) {
            outputError(LocalizedMessage("'Rotate' command must be in a region."), &command);
        } else {
            outputError(LocalizedMessage("'Rotate' command must be in boundary condition block."), &command);
        }
        return;
    }
    if (m_run.currentBMP && !mustBeMPMFor(LocalizedMessage("'Rotate' command not allowed in BMPRegion"), &command))
        return;

    // Regions and image regions share the loop below; one of the two pointers is known to be set
    // once this point is reached.
    auto addPiece = [&](const RegionPiece &piece) {
        if (m_run.currentRegion)
            m_run.currentRegion->addPiece(piece);
        else
            m_run.currentBMP->addPiece(piece);
    };
    // Takes any number of steps from one line, adding each as soon as it is read, so the pieces
    // keep the order written. "z 30 reset" adds a RotateZ piece and then an Unrotate piece.
    while (m_read.more()) {
        QString word;
        m_read.string(&word);
        const QString axis = word.toUpper();
        // Tested before the check for a following word, because a reset takes no angle and may end
        // the line.
        if (axis == u"RESET") {
            addPiece(RegionPiece::command(QStringLiteral("Unrotate"), QString()));
            continue;
        }
        if (!m_read.more()) {
            outputError(LocalizedMessage("'Rotate' command has rotation axis but is missing it's rotation value."), &command);
            return;
        }
        // Kept as text and handed on unevaluated, so the piece carries the angle as the reader
        // gave it.
        QString angle;
        m_read.string(&angle);
        static const QString axisNames[] = {QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")};
        // An axis may be given as a number from 1 to 3 in place of its letter: 2 picks
        // axisNames[1], "Y", and the piece is called "RotateY". Other words keep their own text
        // and must then be X, Y or Z.
        const int number = zvq_integerStart(axis);
        QString name = number >= 1 && number <= 3 ? axisNames[number - 1] : axis;
        if (name != u"X" && name != u"Y" && name != u"Z") {
            outputError(LocalizedMessage("'Rotate' command must be about 'x', 'y', or 'z' axis."), &command);
            return;
        }
        addPiece(RegionPiece::command(QStringLiteral("Rotate") + name, angle));
    }
}

void RunServer::doTransform(QStringList &command)
{
    if (!mustBeMPMFor(LocalizedMessage("'Transform' command"), &command))
        return;
    if (m_run.currentBMP) {
        outputError(LocalizedMessage("'Transform' only allowed in regions and not in BMP regions."), &command);
        return;
    }
    if (!m_run.currentRegion) {
        outputError(LocalizedMessage("'Transform' must be in a region."), &command);
        return;
    }

    // Arguments are optional from the end: once the line runs out, the remaining values keep the
    // defaults they were declared with.
    auto readIfMore = [&](double *value) {
        if (m_read.more())
            m_read.doubleValue(value);
    };
    // The order is angle, translation x and y, origin x and y, the same in 2D and 3D. Only in 3D
    // do the two further angles follow, and after them translation z and origin z.
    double theta = 0.0;
    readIfMore(&theta);
    Matrix3 m = rotationAboutZ(theta);
    Point3 translation, origin;
    readIfMore(&translation.x);
    readIfMore(&translation.y);
    readIfMore(&origin.x);
    readIfMore(&origin.y);
    if (isThreeD()) {
        // The rotation is Rz(theta) Ry(theta2) Rz(theta3).
        if (m_read.more()) {
            double theta2 = 0.0;
            m_read.doubleValue(&theta2);
            const double c = std::cos(theta2 * degrees);
            const double s = std::sin(theta2 * degrees);
            Matrix3 d;
            d.set3D(c, 0.0, s, 0.0, 1.0, 0.0, -s, 0.0, c);
            // The product must be taken in this order, since rotations about different axes do not
            // commute. A missing angle skips its factor, which equals a rotation by 0.
            m.times(d);
        }
        if (m_read.more()) {
            double theta3 = 0.0;
            m_read.doubleValue(&theta3);
            m.times(rotationAboutZ(theta3));
        }
        readIfMore(&translation.z);
        readIfMore(&origin.z);
    }
    m.subtract(rotationAboutZ(0.0));
    // A false result is reported as a second transform, so a region block holds one at most.
    if (!m_run.currentRegion->addTransform(m, translation, origin))
        outputError(LocalizedMessage("Only one 'Transform' allowed in any region block."), &command);
}

void RunServer::doAngularmom0(QStringList &command)
{
    if (!m_run.currentRegion) {
        outputError(LocalizedMessage("'AngularMom0' command must be in a region."), &command);
        return;
    }
    double values[3] = {0.0, 0.0, 0.0};
    QString texts[3];
    // Stores either a number or an expression text for component i. If the read fails, the
    // component stays 0.0 with a null text, and the caller goes on to the next one.
    auto readComponent = [&](int i) {
        double number = 0.0;
        bool valid = false;
        QString text;
        if (!m_read.doubleValue_isValid_string(&number, &valid, &text))
            return;
        if (valid)
            values[i] = number;
        else
            texts[i] = text;
    };
    // In 2D the single argument is the z component; in 3D x and y come before it. "AngularMom0 5"
    // thus gives (0, 0, 5) in 2D but (5, 0, 0) in 3D.
    if (isThreeD()) {
        if (m_read.more())
            readComponent(0);
        if (m_read.more())
            readComponent(1);
    }
    if (m_read.more())
        readComponent(2);

    Region &region = *m_run.currentRegion;
    // Sets all three numbers first, with 0.0 for any component given as an expression; the texts
    // then follow for just those components.
    region.setNumLp0X(values[0], values[1], values[2]);
    if (!texts[0].isNull())
        region.setLp0X(texts[0]);
    if (!texts[1].isNull())
        region.setLp0Y(texts[1]);
    if (!texts[2].isNull())
        region.setLp0Z(texts[2]);
}

void RunServer::doFill(QStringList &command)
{
    if (!mustBeMPMFor(LocalizedMessage("'Fill' command"), &command))
        return;
    if (m_run.currentRegion || m_run.currentBMP) {
        outputError(LocalizedMessage("Fill cannot be in a 'Region, ''Hole,' or 'BMPRegion' command."), &command);
        return;
    }
    // The count comes before the material on the line, so it has to be read first.
    int count = 0;
    if (!m_read.intValue(&count))
        return;
    const int mat = readMatID();
    if (mat == -1)
        return;
    if (mat <= 0) {
        outputError(LocalizedMessage("'Fill' command has unknown material ID."), &command);
        return;
    }
    // A negative length stands for "not given", which the loop writing the attributes uses as its
    // stopping test.
    double lengths[3] = {-1.0, -1.0, -1.0};
    for (double &length : lengths) {
        if (m_read.more())
            m_read.doubleValue(&length);
    }

    QString line = QStringLiteral("    <Fill mat='%1' num='%2'").arg(mat).arg(count);
    static const char *const names[] = {" lx='", " ly='", " lz='"};
    // Stops at the first length that is not positive, so a later one is never written without
    // those before it: lengths 2, 0 and 3 give only lx='2'.
    for (int i = 0; i < 3 && lengths[i] > 0.0; ++i)
        line += QLatin1StringView(names[i]) + zvq_DbleToString(lengths[i]) + u'\'';
    line += QStringLiteral("/>");
    // Stored as finished XML in the same list as the regions, which keeps its place among them.
    m_run.regions.emplace_back(std::make_shared<RawXMLData>(line));
}

// ---- image regions

void RunServer::doBmpregion(QStringList &command)
{
    if (m_run.currentRegion || m_run.currentBMP) {
        outputError(LocalizedMessage("'BMPRegion' and 'Region' blocks cannot be nested."), &command);
        return;
    }
    QString name;
    if (!m_read.string(&name))
        return;
    // These values stay when the line gives no size, and BMPFile receives them as they are.
    double width = -1e9;
    double height = -1e9;
    if (m_read.more())
        m_read.doubleValue(&width);
    if (m_read.more())
        m_read.doubleValue(&height);
    auto image = std::make_shared<BMPFile>(name, width, height);

    if (m_read.more()) {
        QString text;
        m_read.string(&text);
        // The length of the word decides its meaning: one to three characters are a rotation
        // scheme, anything longer is the name of an angles file. An empty word sets neither.
        if (!text.isEmpty() && text.size() <= 3) {
            const QString scheme = text.toUpper();
            if (!isThreeD() && scheme != u"Z") {
                outputError(LocalizedMessage("2D Simulations can only have a 'Z' rotation scheme."), &command);
                return;
            }
            image->setScheme(scheme);
            // One file name must follow for each letter of the scheme, in the same order: "ZYX"
            // reads three names and stores them at 0, 1 and 2.
            for (int i = 0; i < scheme.size(); ++i) {
                QString file;
                if (!m_read.string(&file))
                    return;
                image->setAnglesFile(file, i);
            }
        } else if (text.size() > 3) {
            // A file name given without a scheme is used for a single rotation about z.
            image->setAnglesFile(text, 0);
            image->setScheme(QStringLiteral("Z"));
        }
    }

    while (m_read.more()) {
        QString label;
        m_read.string(&label);
        if (!m_read.more()) {
            outputError(LocalizedMessage("'BMPRegion' command has labeled property but is missing it's value."), &command);
            return;
        }
        if (label.toLower() != u"res") {
            outputError(LocalizedMessage("'BMPRegion' command has unknown labeled property."), &command);
            return;
        }
        int ptsPerSide = 0;
        m_read.intValue(&ptsPerSide);
        image->setPtsperside(ptsPerSide);
    }
    // As with doRegion, the block opens only when the whole line was accepted; an earlier return
    // drops the image.
    m_run.currentBMP = std::move(image);
}

void RunServer::doIntensity(QStringList &command)
{
    if (!m_run.currentBMP) {
        outputError(LocalizedMessage("'Intensity' commands must be in a BMPRegion."), &command);
        return;
    }
    const int mat = readMatID();
    if (mat == -1)
        return;
    if (mat < 0) {
        // "exterior" names no material that points could be made of; without a word the range
        // the user typed would just vanish from the solver input.
        outputError(LocalizedMessage("'Intensity' command cannot use the 'exterior' material."), &command);
        return;
    }
    int imin = 0;
    int imax = 0;
    if (!m_read.intValue(&imin) || !m_read.intValue(&imax))
        return;
    // Both ends must lie in 0 to 255. Equal ends are allowed and select a single gray level, while
    // a reversed range is refused.
    if (imin < 0 || imin > 255 || imax < 0 || imax > 255 || imax < imin) {
        outputError(LocalizedMessage("Intensity range in 'Intensity' command not valid."), &command);
        return;
    }
    Intensity range(mat, imin, imax);

    // A positive material takes labeled properties for its gray levels. Only 0 is left for the
    // other branch, where the range maps gray levels to angles.
    if (mat > 0) {
        while (m_read.more()) {
            QString label;
            m_read.string(&label);
            if (!m_read.more()) {
                outputError(LocalizedMessage("'Intensity' command has property but is missing it's value."), &command);
                return;
            }
            double value = 0.0;
            m_read.doubleValue(&value);
            const QString key = label.toLower();
            if (key == u"angle")
                range.setAngle(value);
            else if (key == u"temp")
                range.setTemperature(value);
            else if (key == u"conc" || key == u"pp")
                range.setConcentration(value);
            else if (key == u"vx")
                range.setVelx(value);
            else if (key == u"vy")
                range.setVely(value);
            else if (key == u"vz")
                range.setVelz(value);
            else if (key == u"thick")
                range.setThickness(value);
            else {
                outputError(LocalizedMessage("'Intensity' command has unknown labeled property."), &command);
                return;
            }
        }
    } else {
        // The angles come from an image named in the 'BMPRegion' command, so without a file at
        // index 0 the range would have nothing to apply to.
        if (m_run.currentBMP->anglesFile(0).isNull()) {
            outputError(LocalizedMessage("'Intensity' command has invalid material ID or a setting for angles when no "
                                         "valid angles image."),
                &command);
            return;
        }
        double minAngle = 0.0;
        double maxAngle = 0.0;
        if (!m_read.doubleValue(&minAngle) || !m_read.doubleValue(&maxAngle))
            return;
        range.setMinAngle(minAngle, maxAngle);
    }
    // Reached only after every property was accepted, so a refused line adds no partial range.
    m_run.currentBMP->addIntensity(range);
}
