// One boundary condition of a zone: a prescribed velocity, displacement, load, traction, stress,
// temperature, concentration, flux, rotation, damage or phase field, with its time style.
#pragma once

#include <QString>

class XMLNode;

/// The kind of a condition, by the codes the solver input has always used.
enum class BCConditionType : qint32 {
    Velocity = 0,
    Load = 1,
    Concentration = 2,
    Temperature = 3,
    Displacement = 4,
    FEALoad = 5,
    Stress = 6,
    Rotation = 7,
    ConcentrationFlux = 8,
    HeatFlux = 9,
    LoadType = 10,
    Traction = 11,
    Damage = 12,
    PhaseField = 13,
};

class BCStyle
{
public:
    /// The number of value slots of a condition.
    static constexpr int SlotCount = 4;
    /// The most values a damage or phase-field condition keeps.
    static constexpr int MaxArgs = 10;

    /// initWithStyle: `count` value slots were given (slot 0 the value, 1 the time, then two more);
    /// `bcID` is the run's current boundary-condition ID, written as the condition's id.
    BCStyle(qint32 style, qint32 dir, const double (&slotValues)[SlotCount], qint32 count, BCConditionType type, qint32 bcID);
    /// initWithArgs: a damage or phase-field condition with up to MaxArgs values.
    BCStyle(const double *values, qint32 count, BCConditionType type);

    void setFunction(const QString &function) { m_function = function; }
    void setGradFunction(const QString &function) { m_gradFunction = function; }
    void setDispFunction(const QString &function) { m_dispFunction = function; }
    void setPhaseStyle(qint64 phaseStyle) { m_phaseStyle = phaseStyle; }

    BCConditionType type() const { return m_type; }
    qint32 style() const { return m_style; }
    qint32 dir() const { return m_dir; }
    qint32 nstress() const { return m_nstress; }
    qint32 bcID() const { return m_bcID; }
    double disp() const { return m_disp; }
    double ftime() const { return m_ftime; }
    double stress() const { return m_stress; }
    double angle2() const { return m_angle2; }
    qint64 phaseStyle() const { return m_phaseStyle; }
    const QString &function() const { return m_function; }
    qint32 numBcArgs() const { return m_numBcArgs; }
    double bcArg(int i) const { return i >= 0 && i < m_numBcArgs ? m_bcArgs[i] : 0.0; }

    /// Appends the condition's element to the zone element.
    void addToNode(XMLNode *zone) const;

private:
    BCConditionType m_type;
    qint32 m_style = 1;
    qint32 m_dir = 0;
    qint32 m_nstress = 0;
    qint32 m_bcID = 0;
    double m_disp = 0.0;
    double m_ftime = -1.0;
    double m_stress = 0.0;
    double m_angle2 = 0.0;
    qint64 m_phaseStyle = 1;
    QString m_function;
    QString m_gradFunction;
    QString m_dispFunction;
    double m_bcArgs[MaxArgs] = {};
    qint32 m_numBcArgs = 0;
};
