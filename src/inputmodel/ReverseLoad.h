// The custom task that reverses, holds, continues or aborts the load when a crack grows to a
// length, or a global quantity reaches a value.
#pragma once

#include "inputmodel/CustomTask.h"

class ReverseLoad : public CustomTask
{
public:
    ReverseLoad();

    bool setParameter(const QString &name, const QString &value, MaterialIDLookup &materials) override;
    void addParameters(XMLElement *element) const override;

private:
    /// 0 reverse, 1 hold, 2 continue, 3 abort.
    qint32 m_style = 0;
    /// The crack to watch; 0 none.
    qint32 m_crackNum = 0;
    /// Crack length limit, or the maximum of the global quantity.
    double m_maxLength = 10.0;
    double m_minValue = 0.0;
    bool m_hasMinValue = false;
    /// The global quantity to watch; null means a crack length is watched.
    QString m_quant;
    /// Material of the global quantity, or a negative number for a reaction quantity; 0 none.
    qint32 m_whichMat = 0;
    /// Written only when above 0.
    double m_holdTime = -1.0;
    /// Not 0: the debonded length is used.
    qint32 m_debondLength = 0;
};
