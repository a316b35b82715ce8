// The options of one results plot request, keyed by text: what a control script or a results
// script hands to a plot document before its option sheet opens. Keys are matched without
// regard to case; each option sheet reads the values it knows as the type it needs.
#pragma once

#include <QMap>
#include <QString>
#include <QVariant>

#include <functional>
#include <map>

class PlotRequestProperties
{
public:
    /// A setter of a sheet, by lower-case key.
    using Setters = std::map<QString, std::function<void(const QVariant &)>>;

    void set(const QString &key, const QVariant &value) { m_values.insert(key, value); }
    bool isEmpty() const { return m_values.isEmpty(); }
    void clear() { m_values.clear(); }
    const QMap<QString, QVariant> &values() const { return m_values; }
    /// The value of a key in any case; invalid when there is none.
    QVariant value(const QString &key) const;

    /// Calls, for every key, the setter of its lower-cased form; keys without one are ignored.
    /// "menutext" is applied before "plotindex" and both before "component", which a sheet
    /// chooses among them.
    void applyTo(const Setters &setters) const;

    /// Values read as the setters need them; texts are read as numbers, "true" and "yes" (any
    /// case) as true.
    static int toInt(const QVariant &value);
    static float toFloat(const QVariant &value);
    static double toDouble(const QVariant &value);
    static bool toBool(const QVariant &value);
    static QString toText(const QVariant &value);

private:
    QMap<QString, QVariant> m_values;
};
