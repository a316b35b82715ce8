/*
 * Holds the arguments of one boundary condition and writes them as one XML element inside its
 * zone. The constructors load the value slots or the damage arguments, the setters add function
 * texts and the phase, and addToNode switches on the type to choose the element and its
 * attributes. A slot changes meaning with the type: the third is an angle, a depth, a load or a
 * stress component. The code that fills the slots and this switch must therefore change together.
 */
#include "inputmodel/BCStyle.h"

#include "inputmodel/xml/XMLElement.h"
#include "inputmodel/xml/XMLText.h"

#include <algorithm>

// The count decides what a missing slot means: without the first the value is 0, without the
// second the time is -1, which the time helper leaves out. Slots 2 and 3 are copied whatever the
// count, so the caller must zero those it does not fill. The count may exceed the number of slots
// and is capped at 3 for the stress list.
BCStyle::BCStyle(qint32 style, qint32 dir, const double (&slotValues)[SlotCount], qint32 count, BCConditionType type,
    qint32 bcID)
    : m_type(type)
    , m_style(style)
    , m_dir(dir)
    , m_nstress(std::clamp(count, 0, 3))
    , m_bcID(bcID)
    , m_disp(count > 0 ? slotValues[0] : 0.0)
    , m_ftime(count > 1 ? slotValues[1] : -1.0)
    , m_stress(slotValues[2])
    , m_angle2(slotValues[3])
{
}

BCStyle::BCStyle(const double *values, qint32 count, BCConditionType type)
    : m_type(type)
    , m_numBcArgs(std::clamp(count, 0, MaxArgs))
{
    // A count of 0 copies nothing, so a null pointer is accepted with it. A count above MaxArgs
    // has been cut, which keeps the copy inside the array.
    std::copy(values, values + m_numBcArgs, m_bcArgs);
}

void BCStyle::addToNode(XMLNode *zone) const
{
    zone->addWhitespace(QStringLiteral("\n      "));

    // The helpers below write to e, so start must run before them in each case. The zone owns the
    // element; e is a plain pointer to it.
    XMLElement *e = nullptr;
    auto start = [&](const char16_t *name) {
        e = zone->addNode(std::make_unique<XMLElement>(QString::fromUtf16(name)));
    };
    auto number = [&](const char16_t *name, double value) {
        e->addAttribute(QString::fromUtf16(name), xmlNumberText(value));
    };
    auto integer = [&](const char16_t *name, qint64 value) {
        e->addAttribute(QString::fromUtf16(name), QString::number(value));
    };
    auto text = [&](const char16_t *name, const QString &value) {
        e->addAttribute(QString::fromUtf16(name), xmlEscapedText(value));
    };
    // The default of -1 and a time of 0 both give no time attribute.
    auto time = [&]() {
        if (m_ftime > 0.0)
            number(u"time", m_ftime);
    };
    auto id = [&]() {
        if (m_bcID != 0)
            integer(u"id", m_bcID);
    };
    // The value, or the function that stands in its place.
    auto valueOr = [&](const char16_t *name) {
        // Null means no function was given; a text that is empty but not null would still replace
        // the value.
        if (!m_function.isNull())
            text(u"function", m_function);
        else
            number(name, m_disp);
    };

    switch (m_type) {
    case BCConditionType::Velocity:
        start(u"DisBC");
        integer(u"dir", m_dir);
        if (m_style == 7) {
            // The solver knows the velocity gradient as a function style with a depth.
            integer(u"style", 6);
            text(u"function", m_function);
            time();
            number(u"depth", m_stress);
            if (!m_gradFunction.isNull())
                text(u"gradfxn", m_gradFunction);
            if (!m_dispFunction.isNull())
                text(u"dispfxn", m_dispFunction);
        } else {
            integer(u"style", m_style);
            valueOr(u"vel");
            time();
            // Skew codes list their axes: 12, 13 and 23 take one angle from slot 2, while 123
            // passes both tests and takes a second from slot 3.
            if (m_dir >= 12)
                number(u"angle", m_stress);
            if (m_dir >= 123)
                number(u"angle2", m_angle2);
        }
        id();
        break;
    case BCConditionType::Load:
        start(u"LoadBC");
        integer(u"dir", m_dir);
        integer(u"style", m_style);
        if (m_style != 5) {
            if (!m_function.isNull()) {
                text(u"function", m_function);
                // Here the function fills the value's place and the time follows it, so a separate
                // load exists once a third slot was counted.
                if (m_nstress == 3)
                    number(u"load", m_stress);
            } else {
                number(u"load", m_disp);
            }
        }
        time();
        break;
    case BCConditionType::Concentration:
        start(u"ConcBC");
        integer(u"style", m_style);
        valueOr(u"value");
        time();
        // Phases 1 and 2 are written without a phase attribute.
        if (m_phaseStyle > 2)
            integer(u"phase", m_phaseStyle);
        id();
        break;
    case BCConditionType::Temperature:
        start(u"TempBC");
        integer(u"style", m_style);
        valueOr(u"value");
        time();
        id();
        break;
    case BCConditionType::Displacement:
        start(u"DisBC");
        integer(u"dof", m_dir);
        valueOr(u"disp");
        break;
    case BCConditionType::FEALoad:
        start(u"LoadBC");
        integer(u"dof", m_dir);
        valueOr(u"load");
        break;
    case BCConditionType::Stress: {
        start(u"StressBC");
        integer(u"dir", m_dir);
        QString values;
        if (m_nstress >= 1)
            values = xmlNumberText(m_disp);
        // The time slot serves as the second stress component here: slots 5, 6 and 7 give "5,6,7".
        if (m_nstress >= 2)
            values += QLatin1Char(',') + xmlNumberText(m_ftime);
        if (m_nstress >= 3)
            values += QLatin1Char(',') + xmlNumberText(m_stress);
        e->addAttribute(QStringLiteral("stress"), m_nstress == 0 ? QStringLiteral("0") : values);
        break;
    }
    case BCConditionType::Rotation:
        start(u"rotate");
        integer(u"axis", m_dir);
        number(u"angle", m_disp);
        break;
    case BCConditionType::ConcentrationFlux:
    case BCConditionType::HeatFlux: {
        const bool concentration = m_type == BCConditionType::ConcentrationFlux;
        // The face sits in the hundreds: 304 is face 3 with code 4, written as dir 1, and 305 is
        // the same face with dir 2.
        const qint32 direction = m_dir % 100;
        start(concentration ? u"ConcFluxBC" : u"HeatFluxBC");
        if (concentration && m_phaseStyle > 2)
            integer(u"phase", m_phaseStyle);
        integer(u"dir", direction - 3);
        integer(u"face", m_dir / 100);
        integer(u"style", m_style);
        if (m_style == 5)
            break;
        if (direction == 4) {
            valueOr(u"value");
            time();
        } else {
            text(u"function", m_function);
            if (concentration)
                number(u"bath", m_ftime);
            else
                time();
        }
        break;
    }
    case BCConditionType::LoadType:
        start(m_style == 1 ? u"net" : u"perParticle");
        break;
    case BCConditionType::Traction:
        start(u"TractionBC");
        integer(u"dir", m_dir % 100);
        integer(u"face", m_dir / 100);
        integer(u"style", m_style);
        if (m_style != 5)
            valueOr(u"stress");
        time();
        break;
    case BCConditionType::Damage: {
        static const char16_t *names[] = {u"nx", u"ny", u"nz", u"dn", u"dxy", u"dxz", u"mode"};
        start(u"Damage");
        // At least nx and ny are written, and the cap of 7 keeps the index inside names although
        // MaxArgs is 10.
        const int count = std::min<int>(std::max(m_numBcArgs, 2), 7);
        for (int i = 0; i < count; ++i)
            number(names[i], m_bcArgs[i]);
        break;
    }
    case BCConditionType::PhaseField:
        start(u"Damage");
        text(u"phi", m_function);
        break;
    }
}
