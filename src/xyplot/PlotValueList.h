// A list of doubles that copies in O(1): copies share one buffer until one of them changes, so
// an undo step keeps the old points of a data set without copying them, and a data set grows by
// appending in amortised O(1) time while nothing else holds its buffer.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <vector>

class PlotValueList
{
public:
    /// An empty list.
    PlotValueList() = default;
    /// A list owning the values.
    PlotValueList(std::vector<double> values)
        : m_values(std::make_shared<std::vector<double>>(std::move(values)))
    {
    }
    /// A list of the values given.
    PlotValueList(std::initializer_list<double> values)
        : PlotValueList(std::vector<double>(values))
    {
    }

    /// The number of values.
    std::size_t size() const { return m_values ? m_values->size() : 0; }
    /// Whether there are none.
    bool empty() const { return size() == 0; }
    /// One value; the index must be below size().
    double operator[](std::size_t i) const { return (*m_values)[i]; }
    /// The values, empty when there are none.
    const std::vector<double> &values() const { return m_values ? *m_values : emptyValues(); }
    /// Iteration over the values.
    std::vector<double>::const_iterator begin() const { return values().begin(); }
    /// End of the iteration.
    std::vector<double>::const_iterator end() const { return values().end(); }

    /// The buffer to change, copied first when another list shares it.
    std::vector<double> &mutableValues()
    {
        if (!m_values)
            m_values = std::make_shared<std::vector<double>>();
        else if (m_values.use_count() > 1)
            m_values = std::make_shared<std::vector<double>>(*m_values);
        return *m_values;
    }
    /// Appends one value.
    void append(double value) { mutableValues().push_back(value); }
    /// Makes room for this many values.
    void reserve(std::size_t capacity) { mutableValues().reserve(capacity); }
    /// Whether two lists share one buffer (no copy was made between them).
    bool sharesBufferWith(const PlotValueList &other) const { return m_values && m_values == other.m_values; }

    /// Equal values.
    friend bool operator==(const PlotValueList &a, const PlotValueList &b) { return a.values() == b.values(); }

private:
    /// The values of a list that has none.
    static const std::vector<double> &emptyValues()
    {
        static const std::vector<double> none;
        return none;
    }
    /// The shared buffer; none for an empty list that never grew.
    std::shared_ptr<std::vector<double>> m_values;
};
