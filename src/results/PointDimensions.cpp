/*
 * Serves each particle's sizes from the map of grouped lists first, then the flat block, then the
 * shared default. Particles past the listed ones cost nothing until replace() needs to change one;
 * it then copies the default into the block up to that particle. Indexes outside 1 to size() are
 * ignored or give an empty span.
 */
#include "results/PointDimensions.h"

std::span<const double> PointDimensions::entry(qint64 index) const
{
    if (index < 1 || index > size())
        return {};
    if (!m_grouped.empty()) {
        if (const auto found = m_grouped.find(index); found != m_grouped.end())
            return found->second;
    }
    // Particle 2 has its numbers at places 3 to 5 of the block.
    if (index <= m_listed)
        return std::span<const double>(m_flat.data() + 3 * (index - 1), 3);
    return std::span<const double>(m_default, 3);
}

void PointDimensions::clear()
{
    m_flat = std::vector<double>();
    m_listed = 0;
    m_defaultCount = 0;
    m_grouped.clear();
}

void PointDimensions::append(double a, double b, double c)
{
    m_flat.insert(m_flat.end(), {a, b, c});
    ++m_listed;
}

void PointDimensions::addGroup(qint64 index, double group, double a, double b, double c)
{
    if (index < 1 || index > size())
        return;
    auto [at, made] = m_grouped.try_emplace(index);
    // A first group starts from the particle's current three sizes, so the map holds a whole list.
    if (made) {
        const std::span<const double> first = index <= m_listed ? std::span<const double>(m_flat.data() + 3 * (index - 1), 3)
                                                                : std::span<const double>(m_default, 3);
        at->second.assign(first.begin(), first.end());
    }
    at->second.insert(at->second.end(), {group, a, b, c});
}

void PointDimensions::setDefault(qint64 count, double a, double b, double c)
{
    m_default[0] = a;
    m_default[1] = b;
    m_default[2] = c;
    m_defaultCount = std::max<qint64>(count, 0);
}

void PointDimensions::list(qint64 index)
{
    if (index <= m_listed)
        return;
    while (m_listed < index)
        append(m_default[0], m_default[1], m_default[2]);
}

void PointDimensions::replace(qint64 index, double a, double b, double c)
{
    if (index < 1 || index > size())
        return;
    list(index);
    // Taken only after list(), whose appends may move the block.
    double *entry = m_flat.data() + 3 * (index - 1);
    entry[0] = a;
    entry[1] = b;
    entry[2] = c;
    // A grouped list would hide the new sizes; its groups are dropped.
    if (const auto found = m_grouped.find(index); found != m_grouped.end())
        found->second = {a, b, c};
}
