// The particle size lists of an MPM results set, one per particle: half sizes x, y and z, and
// optionally groups of a step limit and three more half sizes. A run of millions of particles
// mostly has lists of three numbers, or default ones, so those live in one flat block (defaults
// take no room at all) and only lists with groups have storage of their own.
#pragma once

#include <QtGlobal>

#include <algorithm>
#include <span>
#include <unordered_map>
#include <vector>

class PointDimensions
{
public:
    /// The number of particles with a list.
    qint64 size() const { return std::max<qint64>(m_listed, m_defaultCount); }
    bool isEmpty() const { return size() == 0; }
    /// The list of particle `index` (1-based); empty for a particle without one.
    std::span<const double> entry(qint64 index) const;

    void clear();
    /// Adds the next particle's list (a, b, c).
    void append(double a, double b, double c);
    /// Adds group `group` with half sizes (a, b, c) to the list of particle `index`, which must
    /// have one.
    void addGroup(qint64 index, double group, double a, double b, double c);
    /// Gives particles 1 to `count` that have no list yet the list (a, b, c).
    void setDefault(qint64 count, double a, double b, double c);
    /// Replaces the list of particle `index` (which must have one) by (a, b, c).
    void replace(qint64 index, double a, double b, double c);

private:
    /// Makes particle `index` a listed one, the particles before it that had the default
    /// keeping it.
    void list(qint64 index);

    /// Three half sizes per listed particle, for particles 1 to m_listed.
    std::vector<double> m_flat;
    qint64 m_listed = 0;
    /// Particles m_listed + 1 to m_defaultCount have the default list.
    qint64 m_defaultCount = 0;
    double m_default[3] = {1.0, 1.0, 1.0};
    /// Whole lists of the particles that have groups, by 1-based index.
    std::unordered_map<qint64, std::vector<double>> m_grouped;
};
