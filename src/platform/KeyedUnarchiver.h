// Reads keyed object archives: the object graph an object archiver writes into a property list
// (binary or XML), and the values that colours, fonts, numbers, texts and lists are archived as.
// It knows the graph and these platform values only; what a class's keys mean is its reader's.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <optional>
#include <utility>
#include <vector>

/// The layout read ("$" keys are the archiver's own):
///
///   { "$archiver": "NSKeyedArchiver", "$version": 100000,
///     "$top": { "root": UID },
///     "$objects": [ "$null", object, ... ] }
///
/// A UID is an index into "$objects"; UID 0 names "$null", no object. A plain value (number,
/// text, data) stands in "$objects" as itself; an archived object is a dictionary of its keyed
/// values with "$class", the UID of its class description { "$classname": name, "$classes":
/// [name, superclass, ...] }. A value encoded under a key stands in the object's dictionary
/// either inline (numbers and bools) or as the UID of an object. Arrays hold the UIDs of their
/// elements under "NS.objects", dictionaries under "NS.keys" and "NS.objects".
///
/// Keyed archives record no class versions of their own. A class description may carry them
/// as "$classversions", a dictionary from class names to integers; a class absent from every
/// description has version 0.
///
/// Every failure is kept: the first problem found (a reference past the end, a cycle, a value
/// of the wrong kind where an object must be) is the archive's error, and a reader checks
/// `failed()` once at the end instead of after every value.
class KeyedUnarchiver
{
public:
    /// True when the bytes begin as a property list of either form.
    static bool isPropertyList(const QByteArray &data);

    /// Reads the graph; false with `error` set when the bytes are not a keyed archive.
    bool open(const QByteArray &data, QString *error);

    /// The top object under "root"; -1 when there is none.
    int root();
    /// The number of entries of "$objects".
    int count() const { return int(m_objects.size()); }

    /// The class name of an archived object; empty for a plain value or none.
    QString className(int ref) const;
    /// Whether `name` is the object's class or one of its superclasses.
    bool isKindOf(int ref, const QString &name) const;
    /// The archive's version of a class.
    int versionForClassName(const QString &name) const;

    // ---- the keyed values of archived object `ref`; absent or of another kind: none

    bool contains(int ref, const QString &key) const;
    std::optional<double> number(int ref, const QString &key);
    std::optional<bool> boolean(int ref, const QString &key);
    /// A text: null when absent or not a text.
    QString string(int ref, const QString &key);
    /// A list of numbers.
    std::optional<std::vector<double>> numbers(int ref, const QString &key);
    std::optional<QColor> color(int ref, const QString &key);
    std::optional<QFont> font(int ref, const QString &key);
    /// The reference of the object under a key; -1 when absent or "$null".
    int object(int ref, const QString &key);

    // ---- objects by reference

    /// The element references of an archived array.
    std::vector<int> arrayElements(int ref);
    /// The entries of an archived dictionary whose keys are texts: key and value reference.
    std::vector<std::pair<QString, int>> dictionaryEntries(int ref);
    std::optional<double> numberAt(int ref);
    QString stringAt(int ref);
    /// A colour object: RGB, gray and CMYK spaces with their components, and named colours
    /// through the colour they carry.
    std::optional<QColor> colorAt(int ref);
    /// A font object: its name and size.
    std::optional<QFont> fontAt(int ref);

    /// Marks an object as being read; false (and the archive's error) when it already is, so
    /// a graph that leads back into itself ends instead of recursing for ever.
    bool enter(int ref);
    void leave(int ref);

    /// Records a problem (the first one stays).
    void fail(const QString &message);
    bool failed() const { return !m_error.isNull(); }
    const QString &error() const { return m_error; }

private:
    /// The "$objects" entry of a reference; an invalid value (and an error) when out of range.
    const QVariant *entry(int ref);
    /// The value under a key, a UID followed once to its entry; none for "$null".
    QVariant value(int ref, const QString &key, int *target = nullptr);
    /// The index a UID value names, or -1 when the value is no UID.
    static int uidOf(const QVariant &value);
    const QVariantMap *dictionary(int ref) const;

    QVariantList m_objects;
    QVariantMap m_top;
    QVariantMap m_versions;
    std::vector<bool> m_active;
    QString m_error;
};

/// Marks an object as being read for the length of a scope.
class KeyedScope
{
public:
    KeyedScope(KeyedUnarchiver &archive, int ref)
        : m_archive(archive)
        , m_ref(ref)
        , m_entered(archive.enter(ref))
    {
    }
    ~KeyedScope()
    {
        if (m_entered)
            m_archive.leave(m_ref);
    }
    KeyedScope(const KeyedScope &) = delete;
    KeyedScope &operator=(const KeyedScope &) = delete;
    /// False when the object was already being read: a cycle.
    explicit operator bool() const { return m_entered; }

private:
    KeyedUnarchiver &m_archive;
    int m_ref;
    bool m_entered;
};
