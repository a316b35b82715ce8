/*
 * Stores traction histories by 1-based number, growing the list on demand and reading absent
 * entries as zero.
 */
#include "results/CrackSegment.h"

CrackSegment::CrackSegment(const Point3 &point, int inElem) : m_pt(point), m_origpt(point), m_inElem(inElem)
{
}

void CrackSegment::setTractionHistory(double value, int number)
{
    if (number < 1)
        return;
    // Setting number 3 on an empty list gives 0, 0, value.
    if (m_tractionData.size() < number)
        m_tractionData.resize(number, 0.0);
    m_tractionData[number - 1] = value;
}

double CrackSegment::getTractionHistory(int number) const
{
    if (number < 1 || number > m_tractionData.size())
        return 0.0;
    return m_tractionData.at(number - 1);
}
