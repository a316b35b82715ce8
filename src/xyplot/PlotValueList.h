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
    PlotValueList() = default;
    PlotValueList(std::vector<double> values)
        : m_values(std::make_shared<std::vector<double>>(std::move(values)))
    {
    }
    PlotValueList(std::initializer_list<double> values)
        : PlotValueList(std::vector<double>(values))
    {
    }

    std::size_t size() const { return m_values ? m_values->size() : 0; }
    bool empty() const { return size() == 0; }
    double operator[](std::size_t i) const { return (*m_values)[i]; }
    /// The values, empty when there are none.
    const std::vector<double> &values() const { return m_values ? *m_values : emptyValues(); }
    std::vector<double>::const_iterator begin() const { return values().begin(); }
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
    void append(double value) { mutableValues().push_back(value); }
    void reserve(std::size_t capacity) { mutableValues().reserve(capacity); }
    /// Whether two lists share one buffer (no copy was made between them).
    bool sharesBufferWith(const PlotValueList &other) const { return m_values && m_values == other.m_values; }

    friend bool operator==(const PlotValueList &a, const PlotValueList &b) { return a.values() == b.values(); }

private:
    static const std::vector<double> &emptyValues()
    {
        static const std::vector<double> none;
        return none;
    }
    /// The shared buffer; none for an empty list that never grew.
    std::shared_ptr<std::vector<double>> m_values;
};
