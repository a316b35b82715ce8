// The variables of one run, plot or formula: key texts to value texts.
#pragma once

#include <QHashFunctions>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <unordered_map>

/// Keys are "#" and the name for a "#" variable, the name followed by one "[" integer "]" per
/// index for an array element (#a[2][0]), or a bare name; values are texts, numbers being held
/// as their "%.8g" text. Keys compare exactly. Look-ups take a QStringView, so the evaluator
/// never builds a key text just to find a variable.
class VariableTable
{
    struct KeyHash
    {
        using is_transparent = void;
        size_t operator()(QStringView key) const noexcept { return qHash(key); }
    };
    struct KeyEqual
    {
        using is_transparent = void;
        bool operator()(QStringView a, QStringView b) const noexcept { return a == b; }
    };
    using Map = std::unordered_map<QString, QString, KeyHash, KeyEqual>;

public:
    using const_iterator = Map::const_iterator;

    /// The value of the key, or nullptr. The pointer stays valid until the key is removed.
    const QString *find(QStringView key) const;
    /// The value of the key; a null text when the table has none.
    QString value(QStringView key) const;
    bool contains(QStringView key) const;

    void setValue(const QString &key, const QString &value);
    /// Stores the number as its "%.8g" text, reusing the stored text's buffer when it can.
    void setNumber(QStringView key, double number);
    /// Removes the key; false when it was not there.
    bool remove(QStringView key);
    void clear();

    qsizetype count() const { return qsizetype(m_values.size()); }
    bool isEmpty() const { return m_values.empty(); }
    QStringList keys() const;

    const_iterator begin() const { return m_values.begin(); }
    const_iterator end() const { return m_values.end(); }

private:
    Map m_values;
};
