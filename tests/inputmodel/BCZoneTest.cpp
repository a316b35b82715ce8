/*
 * Feeds command lines through a CommandFeed into BCZone::addCondition and compares the resulting
 * elements, then checks the elements of the zones themselves. Trouble shows up in two places:
 * addCondition returns a message for a bad value, while a missing argument is reported to the
 * feed's server and the return stays null. The fixture sets the server's geometry flags before
 * each command, because directions and faces are read differently in plane, solid and axisymmetric
 * analyses. The last test puts shapes and conditions together in one zone to fix their order.
 */
#include "inputmodel/BCZone.h"
#include "inputmodel/xml/XMLElement.h"

#include "RegionTestSupport.h"

#include <gtest/gtest.h>

namespace {

using T = BCConditionType;

// Plane has no flag of its own: addCondition turns it into both server flags being false.
enum class Space { Plane, Solid, Axisymmetric };

// One row of the condition table. The trailing members have defaults so that short rows can stop
// early, but a row that needs a space or an ID must still give nullptr for the message before it.
struct ConditionCase
{
    const char *command;
    // Given apart from the command word because the word alone doesn't settle the element: "Load"
    // goes with both T::Load and T::FEALoad, which write different attributes.
    T type;
    const char *xml; ///< the condition's element, or null when a message is expected
    const char *message = nullptr;
    Space space = Space::Plane;
    // 0 means no ID, and then no id attribute is written.
    qint32 bcID = 0;
};

struct BCZoneFixture : ::testing::Test
{
    CommandFeed feed;

    // Sets both geometry flags on each call, so one row's space can't leak into the next, and
    // binds the text before the zone reads it. A null result means no message was returned, which
    // is not proof that a condition was added; the server's messages must be looked at too.
    QString addCondition(BCZone &zone, const char *command, T type, Space space = Space::Plane, qint32 bcID = 0)
    {
        feed.server.threeD = space == Space::Solid;
        feed.server.axisymmetric = space == Space::Axisymmetric;
        return zone.addCondition(feed.bind(QString::fromUtf8(command)), type, bcID);
    }

    // Wraps the zone in a GridBCs element, since addToNode needs a parent to write into.
    static QString written(const BCZone &zone)
    {
        XMLElement parent(QStringLiteral("GridBCs"));
        zone.addToNode(&parent);
        return parent.xmlString();
    }
};

} // namespace

TEST_F(BCZoneFixture, ConditionTable)
{
    // Some results need tracing. In an axisymmetric analysis z and 3 both become dir 2. Skewed
    // directions take their angles after value and time, so "skewxy linear 1 2 30" gives angle 30,
    // and a missing angle is written as 0. The meaning of a number can depend on the style: "Load
    // y function t*2 1" makes 1 the time, and a following 9 becomes the load, while "Load x silent
    // 3 2" drops the 3 and keeps 2 as time. Function text is escaped, so t<1 becomes t&lt;1.
    const ConditionCase cases[] = {
        // Velocities
        {"Velocity x constant 2", T::Velocity, "<DisBC dir='1' style='1' vel='2'/>"},
        {"Velocity X Constant 2 0.5", T::Velocity, "<DisBC dir='1' style='1' vel='2' time='0.5'/>"},
        {"Velocity skewxy linear 1 2 30", T::Velocity, "<DisBC dir='12' style='2' vel='1' time='2' angle='30'/>"},
        {"Velocity skewxyz 1 1 2 30 60", T::Velocity,
            "<DisBC dir='123' style='1' vel='1' time='2' angle='30' angle2='60'/>"},
        {"Velocity z constant 1", T::Velocity, "<DisBC dir='2' style='1' vel='1'/>", nullptr, Space::Axisymmetric},
        {"Velocity 3 constant 1", T::Velocity, "<DisBC dir='2' style='1' vel='1'/>", nullptr, Space::Axisymmetric},
        {"Velocity skewxz constant 1", T::Velocity, nullptr, "Direction (1st parameter) is not valid.", Space::Axisymmetric},
        {"Velocity 13 constant 1", T::Velocity, "<DisBC dir='13' style='1' vel='1' angle='0'/>"},
        {"Velocity 4 constant 1", T::Velocity, nullptr, "Direction (1st parameter) is not valid."},
        {"Velocity x function 2*t", T::Velocity, "<DisBC dir='1' style='6' function='2*t'/>"},
        {"Velocity y function t<1 0.5", T::Velocity, "<DisBC dir='2' style='6' function='t&lt;1' time='0.5'/>"},
        {"Velocity x constant 2", T::Velocity, "<DisBC dir='1' style='1' vel='2' id='4'/>", nullptr, Space::Plane, 4},
        // The gradient style; values beyond the last slot are read and dropped.
        {"Velocity x gradient f 1 2 g h 7 8 9", T::Velocity,
            "<DisBC dir='1' style='6' function='f' time='1' depth='2' gradfxn='g' dispfxn='h' id='3'/>", nullptr,
            Space::Plane, 3},
        {"Velocity y gradient f 1 2", T::Velocity, "<DisBC dir='2' style='6' function='f' time='1' depth='2'/>"},
        {"Velocity x gradient f 1", T::Velocity, nullptr, "Velocity gradient condition requires time and depth parameters"},
        {"Velocity x gradient", T::Velocity, nullptr, "Boundary condition symbolic function was not found"},
        {"Velocity skewxy gradient f 1 2", T::Velocity, nullptr,
            "Velocity gradient conditions must in in x, y, or z directions"},
        {"Velocity x silent 1", T::Velocity, nullptr, "Boundary condition style (1st or 2nd parameter) is not valid."},
        {"Velocity x 5 1", T::Velocity, nullptr, "Boundary condition style (1st or 2nd parameter) is not valid."},
        {"Velocity x 2 1", T::Velocity, "<DisBC dir='1' style='2' vel='1'/>"},
        {"Velocity q constant 1", T::Velocity, nullptr, "Direction (1st parameter) is not valid."},
        {"Velocity x constant abc", T::Velocity, nullptr, "A numeric argument is not a number"},
        // MPM loads and tractions
        {"Load x silent", T::Load, "<LoadBC dir='1' style='5'/>"},
        {"Load x silent 3 2", T::Load, "<LoadBC dir='1' style='5' time='2'/>"},
        {"Load y function t*2 1", T::Load, "<LoadBC dir='2' style='6' function='t*2' time='1'/>"},
        {"Load y function t*2 1 9", T::Load, "<LoadBC dir='2' style='6' function='t*2' load='9' time='1'/>"},
        {"Load x gradient f 1 2", T::Load, nullptr, "Boundary condition style (1st or 2nd parameter) is not valid."},
        {"Traction normal 3 constant 5", T::Traction, "<TractionBC dir='11' face='3' style='1' stress='5'/>"},
        {"Traction shear 6 linear 1 2", T::Traction, "<TractionBC dir='12' face='6' style='2' stress='1' time='2'/>",
            nullptr, Space::Solid},
        {"Traction x 1 silent 1", T::Traction, nullptr, "Boundary condition style (1st or 2nd parameter) is not valid."},
        {"Traction x 5 constant 5", T::Traction, nullptr,
            "Traction or flux face parameter (#2) must be 1 to 4 (2D) or 1 to 6 (3D)."},
        {"Traction x 0 constant 5", T::Traction, nullptr,
            "Traction or flux face parameter (#2) must be 1 to 4 (2D) or 1 to 6 (3D).", Space::Solid},
        // Fluxes
        {"HeatFlux coupled 1 constant", T::HeatFlux, nullptr,
            "Coupled flux condition must use the function style (2nd parameter)"},
        {"HeatFlux external 2 constant 4 1.5", T::HeatFlux, "<HeatFluxBC dir='1' face='2' style='1' value='4' time='1.5'/>"},
        {"HeatFlux 2 1 function q 3", T::HeatFlux, "<HeatFluxBC dir='2' face='1' style='6' function='q' time='3'/>"},
        {"HeatFlux x 1 constant", T::HeatFlux, nullptr, "Direction (1st parameter) is not valid."},
        {"ConcentrationFlux coupled 1 function c*2 3", T::ConcentrationFlux,
            "<ConcFluxBC dir='2' face='1' style='6' function='c*2' bath='3'/>"},
        {"ConcentrationFlux 1 4 silent 1 2 battery", T::ConcentrationFlux,
            "<ConcFluxBC phase='4' dir='1' face='4' style='5'/>"},
        // Concentration and temperature
        {"Concentration constant 0.5 2 fracture", T::Concentration, "<ConcBC style='1' value='0.5' time='2' phase='3'/>"},
        {"Concentration linear 0.5 2 Pressure", T::Concentration, "<ConcBC style='2' value='0.5' time='2'/>"},
        {"Concentration constant 1 0 presure", T::Concentration, nullptr, "Concentration phase (presure) is not valid."},
        {"Temperature constant 300", T::Temperature, "<TempBC style='1' value='300' id='2'/>", nullptr, Space::Plane, 2},
        // FEA conditions
        {"Displacement x 2*t", T::Displacement, "<DisBC dof='1' function='2*t'/>"},
        {"Displacement skewxy 1", T::Displacement, "<DisBC dof='0' disp='1'/>"},
        {"Load y 3", T::FEALoad, "<LoadBC dof='2' load='3'/>"},
        {"Stress x", T::Stress, "<StressBC dir='1' stress='0'/>"},
        {"Stress x 1", T::Stress, "<StressBC dir='1' stress='1'/>"},
        {"Stress y 1 2", T::Stress, "<StressBC dir='2' stress='1,2'/>"},
        {"Stress y 1 2 3", T::Stress, "<StressBC dir='2' stress='1,2,3'/>"},
        {"Rotate z 30", T::Rotation, "<rotate axis='3' angle='30'/>"},
        // Conditions without direction or style
        {"LoadType net", T::LoadType, "<net/>"},
        {"LoadType PerParticle", T::LoadType, "<perParticle/>"},
        {"LoadType total", T::LoadType, nullptr, "Load type must be 'net' or 'perParticle'."},
        {"Damage 1 0", T::Damage, "<Damage nx='1' ny='0'/>"},
        {"Damage 0 1 0 0.5 0.1 0.2 1 99", T::Damage,
            "<Damage nx='0' ny='1' nz='0' dn='0.5' dxy='0.1' dxz='0.2' mode='1'/>"},
        {"Damage 1", T::Damage, nullptr, "Damage command needs at least nx and ny (in #1 and #2)."},
        {"Damage", T::Damage, nullptr, "Damage command needs at least nx and ny (in #1 and #2)."},
        {"Damage 0 0 0", T::Damage, nullptr, "Damage normal vector must not be all zeros (#1, #2, #3)."},
        {"PhaseField x<2", T::PhaseField, "<Damage phi='x&lt;2'/>"},
        {"PhaseField", T::PhaseField, nullptr, "Initial phase field requires a function (it should evaluate between 0 and 1)"},
    };
    for (const ConditionCase &c : cases) {
        // The feed is shared by all rows, so messages left from one row would fail the next.
        feed.server.messages.clear();
        // One kind of zone serves all rows, loads and fluxes included, because the element is
        // chosen by the condition type passed along with the command.
        BCZone zone(BCBlockType::MoveLine, 0, 1, 0, 0);
        const QString message = addCondition(zone, c.command, c.type, c.space, c.bcID);
        // Holds for refused rows as well: a bad value comes back as the return value and must not
        // also be reported to the server.
        EXPECT_TRUE(feed.server.messages.isEmpty()) << c.command << ": " << feed.server.messages.join(u'|').toStdString();
        if (c.message) {
            EXPECT_EQ(message, QString::fromUtf8(c.message)) << c.command;
            // A refused command must leave the zone as it was, with no half-read condition in it.
            EXPECT_TRUE(zone.conditions().empty()) << c.command;
            continue;
        }
        EXPECT_TRUE(message.isNull()) << c.command << ": " << message.toStdString();
        // An assertion that stops the test, because front() on an empty list below would be
        // undefined behaviour.
        ASSERT_EQ(zone.conditions().size(), 1u) << c.command;
        XMLElement element(QStringLiteral("Z"));
        zone.conditions().front().addToNode(&element);
        // Conditions are indented six spaces to sit inside a zone element, here placed directly in
        // a plain parent.
        EXPECT_EQ(element.xmlString(), QStringLiteral("<Z>\n      ") + QString::fromUtf8(c.xml) + QStringLiteral("</Z>"))
            << c.command;
    }
}

// Covers the other way of failing: the reader reports the missing argument to the server and
// addCondition returns null. Testing the return value alone would take these commands for
// successes.
TEST_F(BCZoneFixture, MissingArgumentIsTheReadersMessageAndAddsNothing)
{
    const struct
    {
        const char *command;
        T type;
        // The number in the text is the count of arguments that were given: "Velocity x" has one,
        // so it needs more than 1, and a bare "LoadType" needs more than 0.
        const char *message;
    } cases[] = {
        {"Velocity x", T::Velocity, "<Velocity> command needs more than 1 arguments."},
        {"Traction normal", T::Traction, "<Traction> command needs more than 1 arguments."},
        {"LoadType", T::LoadType, "<LoadType> command needs more than 0 arguments."},
        {"Rotate", T::Rotation, "<Rotate> command needs more than 0 arguments."},
    };
    for (const auto &c : cases) {
        feed.server.messages.clear();
        BCZone zone(BCBlockType::FixLine, 0, 1, 0, 0);
        EXPECT_TRUE(addCondition(zone, c.command, c.type).isNull()) << c.command;
        EXPECT_TRUE(zone.conditions().empty()) << c.command;
        // Compares the whole list, so a second message about the same missing argument would fail
        // as well.
        EXPECT_EQ(feed.server.messages, QStringList{c.message}) << c.command;
    }
}

TEST_F(BCZoneFixture, ZoneElements)
{
    // Holds the zone by value, so zones that need setters are built first and then moved into the
    // table.
    struct Case
    {
        const char *name;
        BCZone zone;
        const char *xml;
    };
    // For lines and arcs the four numbers are x1, x2, y1, y2: this arc is written from (0,1) to
    // (2,3).
    BCZone arc(BCBlockType::LoadArc, 0, 2, 1, 3);
    arc.setArcStart(0, 90);
    BCZone tolerantArc(BCBlockType::MoveArc, 0, 2, 1, 3);
    tolerantArc.setArcStart(10, 20);
    // The sign is dropped when the tolerance is written, giving 0.5. A zone whose tolerance was
    // not set writes no such attribute.
    tolerantArc.setTolerance(-0.5);
    BCZone cylinder(BCBlockType::MoveBox, 0, 0, 0, 0);
    // The last three numbers are sizes and may be negative; the limits come out sorted. Here x
    // runs from 1 to 1-1=0, written as 0 to 1, y from 2 to 0, and z from 3 to 3+3=6.
    cylinder.setBox(Rect3Make(1, 2, 3, -1, -2, 3));
    cylinder.setAxis(3);
    BCZone box(BCBlockType::LoadBox, 0, 0, 0, 0);
    box.setBox(Rect3Make(0, 0, 0, 1, 1, 1));
    BCZone line(BCBlockType::MoveLine, 0, 1, 2, 3);
    line.setTolerance(0.25);
    // With a keypoint name the element carries the name, and the coordinates are left out. The
    // ampersand checks that names are escaped.
    BCZone selected = BCZone::point(0, 0, QStringLiteral("P&1"));
    selected.setSelect(true);

    // The rectangle pairs its numbers differently from the line: first and third are x, second and
    // fourth are y. So 3, 0, 1, 2 gives x from 1 to 3 and y from 0 to 2 after sorting. A shape
    // zone without shapes still writes an empty BCShape.
    Case cases[] = {
        {"load rectangle, pairs sorted", BCZone(BCBlockType::LoadRect, 3, 0, 1, 2),
            "<LdRect xmin='1' xmax='3' ymin='0' ymax='2'/>"},
        {"line", std::move(line), "<BCLine x1='0' y1='2' x2='1' y2='3' tolerance='0.25'/>"},
        {"line without tolerance", BCZone(BCBlockType::LoadLine, 0, 1, 2, 3), "<BCLine x1='0' y1='2' x2='1' y2='3'/>"},
        {"line along a path", BCZone::alongPath(QStringLiteral("bottom")), "<BCLine path='bottom'/>"},
        {"point", BCZone::point(1.5, -2, QString()), "<BCPt x='1.5' y='-2'/>"},
        {"selected keypoint", std::move(selected), "<BCPt keypt='P&amp;1' select='1'/>"},
        {"arc", std::move(arc), "<BCArc x1='0' y1='1' x2='2' y2='3' start='0' end='90'/>"},
        {"arc with tolerance", std::move(tolerantArc),
            "<BCArc x1='0' y1='1' x2='2' y2='3' start='10' end='20' tolerance='0.5'/>"},
        {"cylinder", std::move(cylinder), "<BCBox xmin='0' xmax='1' ymin='0' ymax='2' zmin='3' zmax='6' axis='3'/>"},
        {"box", std::move(box), "<BCBox xmin='0' xmax='1' ymin='0' ymax='1' zmin='0' zmax='1'/>"},
        {"empty shape zone", BCZone(BCBlockType::ParticleBC, 0, 0, 0, 0), "<BCShape/>"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(written(c.zone), QStringLiteral("<GridBCs>\n    ") + QString::fromUtf8(c.xml) + QStringLiteral("</GridBCs>"))
            << c.name;
    // These two checks pick rows by position, the zone along a path and the point, so a row
    // inserted above them shifts the indexes.
    EXPECT_EQ(cases[3].zone.path(), QStringLiteral("bottom"));
    EXPECT_TRUE(cases[4].zone.path().isNull());
}

// The zone takes one plain shape, then nested ones, and writes its shapes ahead of its conditions,
// each group in the order added.
TEST_F(BCZoneFixture, ShapeZoneHoldsItsShapesThenItsConditions)
{
    BCZone zone(BCBlockType::GridBC, 0, 0, 0, 0);
    // The region is dereferenced below, so the test must stop here if a shape zone has none.
    ASSERT_NE(zone.zoneRegion(), nullptr);
    EXPECT_TRUE(zone.allowsShape(true));
    // The reader has to be used before the next addCondition, which binds the same feed to other
    // text.
    ReadInterface &reader = feed.bind(QStringLiteral("rect 0 1 0 1"));
    zone.zoneRegion()->addUsing(QStringLiteral("rect"), reader, false);
    EXPECT_FALSE(zone.allowsShape(true)) << "one plain shape per zone";
    EXPECT_TRUE(zone.allowsShape(false)) << "nested shapes may follow";

    EXPECT_TRUE(addCondition(zone, "Velocity x constant 0", T::Velocity).isNull());
    EXPECT_TRUE(addCondition(zone, "Velocity y constant 1", T::Velocity).isNull());
    EXPECT_EQ(written(zone),
        "<GridBCs>\n    <BCShape>"
        "\n      <Rect xmin='0' xmax='1' ymin='0' ymax='1'/>"
        "\n      <DisBC dir='1' style='1' vel='0'/>"
        "\n      <DisBC dir='2' style='1' vel='1'/>"
        "\n    </BCShape></GridBCs>");

    // A line zone has no region, so it refuses even nested shapes and hands out a null pointer
    // that callers must check.
    EXPECT_FALSE(BCZone(BCBlockType::MoveLine, 0, 1, 0, 1).allowsShape(false));
    EXPECT_EQ(BCZone(BCBlockType::MoveLine, 0, 1, 0, 1).zoneRegion(), nullptr);
}
