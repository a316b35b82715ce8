/*
 * Checks when the crack settings produce a Cracks element and what goes inside it. Each case
 * applies setters to fresh settings, and written() collects the XML for comparison with the text
 * built by cracks(). The setters may be called in any order shown here, while the elements come
 * out in a fixed one.
 */
#include "inputmodel/MPMCracksInfo.h"
#include "inputmodel/xml/XMLElement.h"

#include <gtest/gtest.h>

#include <ostream>

// Lets a failed comparison show the text in readable form. GoogleTest finds it through the
// argument's type, so it has to stand in QString's own namespace, outside the unnamed one.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

QString written(const MPMCracksInfo &settings)
{
    XMLElement root(QStringLiteral("ZVQFEAInput"));
    settings.addToNode(&root);
    QString text;
    // Only the children are collected, so settings that add nothing give an empty string instead
    // of an empty root element.
    for (const auto &child : root.children())
        child->appendXml(text);
    return text;
}

QString cracks(std::initializer_list<const char *> children)
{
    QString text = QStringLiteral("\n    <Cracks>");
    for (const char *child : children)
        text += QStringLiteral("\n      ") + QString::fromUtf8(child);
    return text + QStringLiteral("\n    </Cracks>");
}

} // namespace

TEST(MPMCracksInfo, NothingWithoutASetting)
{
    MPMCracksInfo settings;
    EXPECT_FALSE(settings.hasInfo());
    EXPECT_EQ(written(settings), QString());
    // Unset values are marked by numbers far outside normal use, which leaves 0 free as a real
    // setting.
    EXPECT_DOUBLE_EQ(settings.contactPosition(), -1e12);
    EXPECT_DOUBLE_EQ(settings.contactPositionCracks(), -1e12);
    EXPECT_DOUBLE_EQ(settings.propagateLength(), -1);
}

TEST(MPMCracksInfo, ElementsInTheirOrder)
{
    struct Case
    {
        const char *name;
        void (*set)(MPMCracksInfo &);
        std::initializer_list<const char *> children;
    };
    // A friction of 0 is written like any other number. A contact position between cracks gets its
    // own element, but the general one only leaves an empty Cracks element.
    const Case cases[] = {
        {"friction alone", [](MPMCracksInfo &s) { s.setDefaultCrackFriction(0.3); }, {"<Friction>0.3</Friction>"}},
        {"friction 'none'", [](MPMCracksInfo &s) { s.setDefaultCrackFriction(0); }, {"<Friction>0</Friction>"}},
        {"contact law wins", [](MPMCracksInfo &s) {
             s.setDefaultCrackFriction(0.3);
             s.setInterfaceDt(1, 2, 3);
             // The law replaces both the friction and the interface stiffnesses set before it.
             s.setDefaultCrackContactLaw(4);
         }, {"<Friction law='4'/>"}},
        {"interface before friction", [](MPMCracksInfo &s) {
             s.setDefaultCrackFriction(0.3);
             // The stiffnesses take over from the 0.3: they become attributes and the text becomes
             // 11.
             s.setInterfaceDt(1e6, 2e6, 2e6);
         }, {"<Friction Dt='1000000' Dnt='2000000' Dnc='2000000'>11</Friction>"}},
        {"J contour size alone", [](MPMCracksInfo &s) { s.setJSize(3); }, {"<JContour type='1' size='3'/>"}},
        {"J contour terms and grid energy", [](MPMCracksInfo &s) {
             s.setJTerms(1);
             // With no size given, the contour is written with size 2.
             s.setUseGrid(1);
         }, {"<JContour type='1' size='2' terms='1' gridenergy='1'/>"}},
        {"length without propagation", [](MPMCracksInfo &s) { s.setPropagateLength(0.5); },
            {"<PropagateLength>0.5</PropagateLength>"}},
        {"contact position only: empty", [](MPMCracksInfo &s) { s.setContactPosition(0.8); }, {}},
        {"position between cracks", [](MPMCracksInfo &s) { s.setContactPositionCracks(-9.5); },
            {"<ContactPosition>-9.5</ContactPosition>"}},
        {"move plane style", [](MPMCracksInfo &s) { s.setMovePlane(1); }, {"<MovePlane type='avg'/>"}},
        {"prevent crossings", [](MPMCracksInfo &s) { s.setMovePlanePreventCrossings(0); }, {"<MovePlane prevent='no'/>"}},
        {"everything", [](MPMCracksInfo &s) {
             s.setMovePlanePreventCrossings(1);
             s.setMovePlane(0);
             s.setJSize(4);
             s.setContactPositionCracks(0.5);
             s.setDefaultCrackFriction(-5);
             s.setPropagateLength(0.25);
             // The second argument selects the slot: 0 gives Propagate and 1 gives AltPropagate.
             s.setPropagate(0, 1);
             // Direction 0 is left out of the output, while criterion 0 above is written.
             s.setPropagateDirection(0, 1);
             s.setPropagateTractionMaterial(7, 1);
             s.setPropagate(1, 0);
             s.setPropagateDirection(2, 0);
             s.setPropagateTractionMaterial(3, 0);
             // There is no third slot, so this call leaves no trace in the expected text.
             s.setPropagate(5, 2);
         },
            {"<Propagate criterion='1' direction='2' traction='3'/>", "<AltPropagate criterion='0' traction='7'/>",
                "<PropagateLength>0.25</PropagateLength>", "<Friction>-5</Friction>",
                "<ContactPosition>0.5</ContactPosition>", "<JContour type='1' size='4'/>",
                "<MovePlane type='cm' prevent='yes'/>"}},
    };
    for (const Case &c : cases) {
        MPMCracksInfo settings;
        c.set(settings);
        // Holds even for the case without children, since any setting made here counts as
        // information.
        EXPECT_TRUE(settings.hasInfo()) << c.name;
        EXPECT_EQ(written(settings), cracks(c.children)) << c.name;
    }
}
