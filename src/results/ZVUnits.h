// The unit system of one results document: the units the solver wrote (from the "Units:" line)
// and the display unit chosen per quantity. Output factors convert file values to the base
// display units (mm, g, ms, m/s, N, MPa, %, J, J/m², MPa·m^0.5); each display factor is the
// output factor times the factor of the chosen unit. Parsers and decoders multiply file values by
// the display factors; plot titles use the labels.
#pragma once

#include <QString>

class ZVUnits
{
public:
    /// Display units mm, g, ms, m/s, N, MPa, J and %, over the legacy output units.
    ZVUnits();

    /// Takes the unit text of the results ("L-M-T", names joined by "-", "Legacy", or "_none_"
    /// when the results have no units line) and recomputes every factor and label.
    void setOutputUnits(const QString &text);
    /// The power of ten of an SI prefix letter; 100 for no known prefix.
    static int readPrefix(QChar letter);

    /// Each stores the index, sets the label and the display factor from the output factor
    /// (an index beyond the table gives its last row), and answers whether the index changed.
    bool setLengthScaleIndex(int index);
    bool setMassScaleIndex(int index);
    bool setTimeScaleIndex(int index);
    bool setVelocityScaleIndex(int index);
    bool setForceScaleIndex(int index);
    bool setStressScaleIndex(int index);
    bool setEnergyScaleIndex(int index);
    bool setStrainScaleIndex(int index);

    /// The factor that turns mass times squared velocity, both in display units, into display
    /// energy.
    double calcVelocityScale() const;

    /// Whether the results name their units (false for results without a units line).
    bool newUnitsVersion() const { return m_newUnitsVersion; }

    const QString &lengthUnits() const { return m_lengthUnits; }
    int lengthScaleIndex() const { return m_lengthScaleIndex; }
    /// File length to display length.
    double lengthScale() const { return m_lengthScale; }
    /// Millimetres per display length unit (crack closure).
    double ccLengthScale() const { return m_ccLengthScale; }
    /// File length to mm.
    double outputLengthScale() const { return m_outputLengthScale; }

    const QString &massUnits() const { return m_massUnits; }
    int massScaleIndex() const { return m_massScaleIndex; }
    double massScale() const { return m_massScale; }
    double outputMassScale() const { return m_outputMassScale; }

    const QString &timeUnits() const { return m_timeUnits; }
    /// The label of the file's own time unit, for the global results file.
    const QString &globalTimeUnits() const { return m_globalTimeUnits; }
    int timeScaleIndex() const { return m_timeScaleIndex; }
    /// Times inside archive records to display time.
    double timeScale() const { return m_timeScale; }
    /// Times written in the results text to display time.
    double altTimeScale() const { return m_altTimeScale; }
    double outputTimeScale() const { return m_outputTimeScale; }
    double outputAltTimeScale() const { return m_outputAltTimeScale; }

    const QString &velocityUnits() const { return m_velocityUnits; }
    int velocityScaleIndex() const { return m_velocityScaleIndex; }
    double velocityScale() const { return m_velocityScale; }
    double outputVelocityScale() const { return m_outputVelocityScale; }

    const QString &forceUnits() const { return m_forceUnits; }
    int forceScaleIndex() const { return m_forceScaleIndex; }
    double forceScale() const { return m_forceScale; }
    /// Newtons per display force unit (crack closure).
    double ccForceScale() const { return m_ccForceScale; }
    double outputForceScale() const { return m_outputForceScale; }

    const QString &stressUnits() const { return m_stressUnits; }
    int stressScaleIndex() const { return m_stressScaleIndex; }
    double feaStressScale() const { return m_feaStressScale; }
    double mpmStressScale() const { return m_mpmStressScale; }
    double outputFeaStressScale() const { return m_outputFeaStressScale; }
    double outputMpmStressScale() const { return m_outputMpmStressScale; }

    const QString &strainUnits() const { return m_strainUnits; }
    int strainScaleIndex() const { return m_strainScaleIndex; }
    /// Absolute strain to the display strain unit.
    double strainScale() const { return m_strainScale; }
    double outputStrainScale() const { return m_outputStrainScale; }

    const QString &energyUnits() const { return m_energyUnits; }
    int energyScaleIndex() const { return m_energyScaleIndex; }
    double energyScale() const { return m_energyScale; }
    double outputEnergyScale() const { return m_outputEnergyScale; }
    /// File energy release rate to J/m².
    double outputERRScale() const { return m_outputERRScale; }
    /// File stress intensity to MPa·m^0.5.
    double outputSIScale() const { return m_outputSIScale; }

    void setLengthUnits(const QString &label) { m_lengthUnits = label; }
    void setMassUnits(const QString &label) { m_massUnits = label; }
    void setTimeUnits(const QString &label) { m_timeUnits = label; }
    void setGlobalTimeUnits(const QString &label) { m_globalTimeUnits = label; }
    void setVelocityUnits(const QString &label) { m_velocityUnits = label; }
    void setForceUnits(const QString &label) { m_forceUnits = label; }
    void setStressUnits(const QString &label) { m_stressUnits = label; }
    void setStrainUnits(const QString &label) { m_strainUnits = label; }
    void setEnergyUnits(const QString &label) { m_energyUnits = label; }

private:
    bool m_newUnitsVersion = false;

    QString m_lengthUnits;
    int m_lengthScaleIndex = 2;
    double m_lengthScale = 1.0;
    double m_ccLengthScale = 1.0;
    double m_outputLengthScale = 1.0;

    QString m_massUnits;
    int m_massScaleIndex = 2;
    double m_massScale = 1.0;
    double m_outputMassScale = 1.0;

    QString m_timeUnits;
    QString m_globalTimeUnits;
    int m_timeScaleIndex = 1;
    double m_timeScale = 1.0;
    double m_altTimeScale = 1.0;
    double m_outputTimeScale = 1.0;
    double m_outputAltTimeScale = 1.0;

    QString m_velocityUnits;
    int m_velocityScaleIndex = 2;
    double m_velocityScale = 1.0;
    double m_outputVelocityScale = 1.0;

    QString m_forceUnits;
    int m_forceScaleIndex = 3;
    double m_forceScale = 1.0;
    double m_ccForceScale = 1.0;
    double m_outputForceScale = 1.0;

    QString m_stressUnits;
    int m_stressScaleIndex = 1;
    double m_feaStressScale = 1.0;
    double m_mpmStressScale = 1.0;
    double m_outputFeaStressScale = 1.0;
    double m_outputMpmStressScale = 1.0;

    QString m_strainUnits;
    int m_strainScaleIndex = 1;
    double m_strainScale = 1.0;
    double m_outputStrainScale = 100.0;

    QString m_energyUnits;
    int m_energyScaleIndex = 3;
    double m_energyScale = 1.0;
    double m_outputEnergyScale = 1.0;
    double m_outputERRScale = 1.0;
    double m_outputSIScale = 1.0;
};
