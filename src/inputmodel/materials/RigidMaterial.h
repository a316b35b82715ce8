// Rigid MPM materials: rigid particles that set motion, temperature or concentration (code 11),
// rigid particles for contact (code 35) and a rigid block that can ride on a spring (code 36).
#pragma once

#include "inputmodel/materials/Material.h"

class RigidMaterial : public Material
{
public:
    RigidMaterial(const QString &matID, const QString &name, int type);

    bool addProp(const QString &name, double value, bool valid, const QString &strValue, const QStringList &cmd) override;
    /// Writes its element by itself: none of the common children but the contacts and the colour
    /// (without alpha), and rho and PDamping for a block.
    void addToNode(XMLNode *parent, int np) override;
    QString materialType() const override;
    bool isRigid() const override;

    /// Setting function texts of the x, y and z directions, and the value function; null when not set.
    const QString &settingFunction() const { return m_settingFunction; }
    void setSettingFunction(const QString &function) { m_settingFunction = function; }
    const QString &settingFunction2() const { return m_settingFunction2; }
    void setSettingFunction2(const QString &function) { m_settingFunction2 = function; }
    const QString &settingFunction3() const { return m_settingFunction3; }
    void setSettingFunction3(const QString &function) { m_settingFunction3 = function; }
    const QString &valueFunction() const { return m_valueFunction; }
    void setValueFunction(const QString &function) { m_valueFunction = function; }

    qint32 setDirection() const { return m_setDirection; }

private:
    bool addBlockProp(const QString &name, double value, bool valid, const QString &strValue, const QStringList &cmd);

    /// Direction code 1 to 8 (written for code 11).
    qint32 m_setDirection;
    bool m_setTemperature = false;
    bool m_setConcentration = false;
    QString m_settingFunction;
    QString m_settingFunction2;
    QString m_settingFunction3;
    QString m_valueFunction;
    /// -1, 0 or 1 (code 11).
    qint32 m_mirrored = 0;
    /// Spring direction 1, 2 or 3 of a block; other values mean no spring.
    qint32 m_springDir = 0;
    /// When the block's setting function starts.
    double m_triggerTime = 0.0;
    double m_kstiff = 1.0;
    /// Spring rest position.
    double m_pos0 = 0.0;
    /// Written when above 0.
    double m_dampRatio = -1.0;
};
