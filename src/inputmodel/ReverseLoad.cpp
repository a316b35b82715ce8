/*
 * Collects the settings of a load-changing task one by one and writes them out as parameters.
 * setParameter matches names without regard to case and returns false for an unknown name or a
 * refused value; addParameters then writes either the global quantity form or the crack form,
 * depending on whether a quantity was set.
 */
#include "inputmodel/ReverseLoad.h"

#include "inputmodel/MaterialIDLookup.h"
#include "inputmodel/xml/XMLText.h"
#include "language/NumericStart.h"

ReverseLoad::ReverseLoad()
    : CustomTask(QStringLiteral("ReverseLoad"))
{
}

bool ReverseLoad::setParameter(const QString &name, const QString &value, MaterialIDLookup &materials)
{
    const QString key = name.toLower();
    if (key == u"style") {
        static const char16_t *styles[] = {u"reverse", u"hold", u"continue", u"abort"};
        const QString word = value.toLower();
        for (qint32 i = 0; i < 4; ++i) {
            if (word == QStringView(styles[i])) {
                // The table index is the number written to the XML, so the order of the words
                // matters: "abort" stores 3.
                m_style = i;
                return true;
            }
        }
        return false;
    }
    if (key == u"cracknumber") {
        m_crackNum = zvq_integerStart(value);
    } else if (key == u"debondedlength") {
        m_debondLength = zvq_integerStart(value);
    } else if (key == u"maxlength" || key == u"maxvalue") {
        m_maxLength = zvq_numericStartOrZero(value);
    } else if (key == u"minvalue") {
        m_minValue = zvq_numericStartOrZero(value);
        // The flag is needed because 0 is a valid minimum and can't stand for "not given".
        m_hasMinValue = true;
    } else if (key == u"quantity") {
        m_quant = value;
    } else if (key == u"material") {
        m_whichMat = materials.readMatID(value);
        if (m_whichMat >= 1)
            return true;
        // A reaction quantity ("reactionx" and the like) names its boundary condition by a
        // negative number instead of a material.
        if (m_quant.size() == 9 && m_quant.startsWith(u"reaction")) {
            m_whichMat = zvq_integerStart(value);
            return m_whichMat < 0;
        }
        return false;
    } else if (key == u"hold") {
        m_holdTime = zvq_numericStartOrZero(value);
    } else {
        return false;
    }
    return true;
}

void ReverseLoad::addParameters(XMLElement *element) const
{
    if (m_style != 0)
        addParameter(element, QStringLiteral("style"), QString::number(m_style));
    if (m_holdTime > 0.0)
        addParameter(element, QStringLiteral("hold"), xmlNumberText(m_holdTime));
    // A quantity takes precedence: once one is set, the crack number and debonded length are not
    // written.
    if (!m_quant.isNull()) {
        addParameter(element, QStringLiteral("global ") + m_quant, QString());
        if (m_whichMat != 0)
            addParameter(element, QStringLiteral("mat"), QString::number(m_whichMat));
        addParameter(element, QStringLiteral("maxValue"), xmlNumberText(m_maxLength));
        if (m_hasMinValue)
            addParameter(element, QStringLiteral("minValue"), xmlNumberText(m_minValue));
    } else {
        if (m_crackNum != 0)
            addParameter(element, QStringLiteral("crackNumber"), QString::number(m_crackNum));
        addParameter(element, QStringLiteral("maxLength"), xmlNumberText(m_maxLength));
        // Serves as a switch: any non-zero value is written as 1.
        if (m_debondLength != 0)
            addParameter(element, QStringLiteral("debondedLength"), QStringLiteral("1"));
    }
}
