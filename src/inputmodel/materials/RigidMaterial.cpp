/*
 * Serves three rigid material codes with one class, and the type given at construction steers both
 * input and output. addProp first takes the keywords open to all three types, then the one for
 * Rigid, and last hands the keywords of a RigidBlock to addBlockProp. addToNode writes either the
 * density, damping and spring of a block, or the mirrored code, flags and function texts of the
 * other types. Both paths end with the same contact and colour steps.
 */
#include "inputmodel/materials/RigidMaterial.h"

#include "inputmodel/materials/MaterialTypeCode.h"
#include "inputmodel/xml/XMLElement.h"

// A Rigid material starts at 0, which addProp never stores, so 0 there means that no direction was
// given. The other types start at 8, and addToNode does not write it for them.
RigidMaterial::RigidMaterial(const QString &matID, const QString &name, int type)
    : Material(matID, name, type)
    , m_setDirection(type == MaterialTypeCode::Rigid ? 0 : 8)
{
}

// Returns true when the keyword was taken, and false when it is unknown or its value is refused. A
// refused value leaves the field as it was.
bool RigidMaterial::addProp(const QString &name, double value, bool valid, const QString &strValue,
    const QStringList &cmd)
{
    if (name == QLatin1String("direction") || name == QLatin1String("setdirection")) {
        if (!valid)
            return false;
        // Adding 0.5 rounds to the nearest whole number before the range test: 2.6 becomes 3,
        // while 0.4 becomes 0 and is refused.
        const int direction = integerPart(value + 0.5);
        if (direction < 1 || direction > 8)
            return false;
        m_setDirection = direction;
        return true;
    }
    if (name == QLatin1String("temperature")) {
        if (!valid)
            return false;
        // Anything above 0.1 switches the flag on, and anything else switches it off, so a later 0
        // undoes an earlier 1.
        m_setTemperature = value > 0.1;
        return true;
    }
    if (name == QLatin1String("concentration") || name == QLatin1String("porepressure")
        || name == QLatin1String("setconcentration") || name == QLatin1String("setporepressure")) {
        if (!valid)
            return false;
        m_setConcentration = value > 0.1;
        return true;
    }
    // Pairs a keyword with a pointer to the member it sets, so that one loop serves all function
    // texts and their aliases.
    struct Function
    {
        const char *keyword;
        QString RigidMaterial::*field;
    };
    static constexpr Function functions[] = {
        {"settingfunction", &RigidMaterial::m_settingFunction},
        {"settingfunction1", &RigidMaterial::m_settingFunction},
        {"settingfunctionx", &RigidMaterial::m_settingFunction},
        {"settingfunction2", &RigidMaterial::m_settingFunction2},
        {"settingfunctiony", &RigidMaterial::m_settingFunction2},
        {"settingfunction3", &RigidMaterial::m_settingFunction3},
        {"settingfunctionz", &RigidMaterial::m_settingFunction3},
        {"valuefunction", &RigidMaterial::m_valueFunction},
    };
    for (const Function &entry : functions) {
        if (name == QLatin1String(entry.keyword)) {
            // A function is kept as text, so valid is not tested here as it is for the numeric
            // keywords. A repeated keyword replaces the earlier text.
            this->*entry.field = strValue;
            return true;
        }
    }
    if (matType() == MaterialTypeCode::Rigid && name == QLatin1String("mirrored")) {
        if (!valid)
            return false;
        // Keeps only the sign, with a dead band around zero: -2 gives -1, 0.005 gives 0 and 3
        // gives 1.
        m_mirrored = value <= -0.01 ? -1 : (value > 0.01 ? 1 : 0);
        return true;
    }
    // Types other than the block stop here, and Material::addProp is not asked, so common keywords
    // such as rho are refused for them.
    if (matType() != MaterialTypeCode::RigidBlock)
        return false;
    return addBlockProp(name, value, valid, strValue, cmd);
}

bool RigidMaterial::addBlockProp(const QString &name, double value, bool valid, const QString &strValue,
    const QStringList &cmd)
{
    // Density and damping live in the base class, which also gets any value that is not valid. The
    // names below are therefore compared only for valid numbers.
    if (!valid || name == QLatin1String("rho") || name == QLatin1String("matdamping"))
        return Material::addProp(name, value, valid, strValue, cmd);
    if (name == QLatin1String("springdir"))
        m_springDir = integerPart(value + 0.1);
    else if (name == QLatin1String("triggertime"))
        m_triggerTime = value;
    else if (name == QLatin1String("kstiff"))
        m_kstiff = value;
    else if (name == QLatin1String("pos0"))
        m_pos0 = value;
    else if (name == QLatin1String("dampratio"))
        m_dampRatio = value;
    // Any other numeric property of a block is accepted and has no effect.
    return true;
}

// The output depends on the material type and the stored fields alone; np is ignored.
void RigidMaterial::addToNode(XMLNode *parent, int)
{
    std::unique_ptr<XMLElement> element = startElement(parent);
    XMLElement *e = element.get();

    if (matType() == MaterialTypeCode::Rigid)
        writeInteger(e, QStringLiteral("SetDirection"), m_setDirection);

    if (matType() == MaterialTypeCode::RigidBlock) {
        writeNumber(e, QStringLiteral("rho"), rho());
        if (matDamping() > dampingNotSet)
            writeNumber(e, QStringLiteral("PDamping"), matDamping());
        // A direction from 1 to 3 opens the whole spring group. addBlockProp stores any number, so
        // a direction of 5 is kept but writes neither stiffness, position, trigger time nor
        // damping.
        if (m_springDir >= 1 && m_springDir <= 3) {
            writeInteger(e, QStringLiteral("springDir"), m_springDir);
            writeNumber(e, QStringLiteral("kstiff"), m_kstiff);
            writeNumber(e, QStringLiteral("pos0"), m_pos0);
            // The block's setting function is nested under the trigger time, so without a time
            // above 0 it is not written, even when it was given.
            if (m_triggerTime > 0.0) {
                writeNumber(e, QStringLiteral("triggerTime"), m_triggerTime);
                if (!m_settingFunction.isNull())
                    writeText(e, QStringLiteral("SettingFunction"), m_settingFunction);
            }
            if (m_dampRatio > 0.0)
                writeNumber(e, QStringLiteral("dampRatio"), m_dampRatio);
        }
    } else {
        if (m_mirrored != 0)
            writeInteger(e, QStringLiteral("mirrored"), m_mirrored);
        if (m_setTemperature)
            writeEmpty(e, QStringLiteral("SetTemperature"));
        if (m_setConcentration)
            writeEmpty(e, QStringLiteral("SetConcentration"));
        // The table holds references to the member texts, so nothing is copied; it must not
        // outlive this call.
        const struct
        {
            const char16_t *tag;
            const QString &text;
        } functions[] = {{u"SettingFunction", m_settingFunction}, {u"SettingFunction2", m_settingFunction2},
            {u"SettingFunction3", m_settingFunction3}, {u"ValueFunction", m_valueFunction}};
        for (const auto &function : functions) {
            // The test is for null and not for empty, so a text that was set to an empty, non-null
            // string still gets its element.
            if (!function.text.isNull())
                writeText(e, QString::fromUtf16(function.tag), function.text);
        }
    }

    addCustomMMFriction(e);
    writeColor(e, false);
    endAddToNode(parent, std::move(element));
}

QString RigidMaterial::materialType() const
{
    return QStringLiteral("Rigid Material");
}

bool RigidMaterial::isRigid() const
{
    return true;
}
