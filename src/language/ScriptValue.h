// One value a control script keeps in a list, a dictionary or under an object name: a text, a
// number, or an object (list, dictionary, none value, document, the application).
#pragma once

#include "language/ScriptObject.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <concepts>
#include <memory>

class ISDictType;
class ISListType;

/// Lists, dictionaries and other values made by the script are held by shared ownership, so
/// two names can share one list. Documents and the application belong to the application and
/// may close while a script runs, so they are held by a guard: once the object is gone the
/// value reads as a none value, never as a dangling reference. The guard tells whether the
/// object still exists; it does not keep it alive, so the script thread uses a document only
/// in the ways the control-script commands allow (through calls the main thread performs).
class ScriptValue
{
public:
    enum class Kind { Absent, Text, Number, Object };

    /// No value (a missing key, an empty list's pop).
    ScriptValue() = default;
    /// A text; a null text makes no value.
    ScriptValue(const QString &text) : m_kind(text.isNull() ? Kind::Absent : Kind::Text), m_text(text) {}
    ScriptValue(double number) : m_kind(Kind::Number), m_number(number) {}
    /// An object owned by the script's values; a null pointer makes no value.
    template <class T>
        requires std::derived_from<T, ScriptObject>
    ScriptValue(std::shared_ptr<T> object) : m_kind(object ? Kind::Object : Kind::Absent), m_owned(std::move(object))
    {
    }
    /// An object the application owns (a document, the application object).
    template <class T>
        requires(std::derived_from<T, QObject> && std::derived_from<T, ScriptObject>)
    static ScriptValue guarded(T *object)
    {
        ScriptValue value;
        if (object) {
            value.m_kind = Kind::Object;
            value.m_guard = object;
            value.m_guarded = object;
        }
        return value;
    }

    Kind kind() const { return m_kind; }
    bool isAbsent() const { return m_kind == Kind::Absent; }
    bool isText() const { return m_kind == Kind::Text; }
    bool isNumber() const { return m_kind == Kind::Number; }
    bool isObject() const { return m_kind == Kind::Object; }

    /// The text of a text value; a null text otherwise.
    const QString &text() const { return m_text; }
    /// The number of a number value; 0 otherwise.
    double number() const { return m_number; }
    /// The object of an object value, a none value when a guarded object is gone; null for a
    /// text, a number or no value.
    ScriptObject *object() const;
    /// The object as a given kind, or null.
    template <class T>
    T *objectAs() const
    {
        return dynamic_cast<T *>(object());
    }
    /// The list or dictionary of a value the script owns; null otherwise. Safe on the worker
    /// thread for any value: a guarded object is never read.
    ISListType *list() const;
    ISDictType *dict() const;
    /// A none value (recognised by its kind, never by identity), or a guarded object that is
    /// gone; as safe as list().
    bool isNone() const;

    /// The text a value stands for when texts are joined or compared: a text as it is, a
    /// number as "%.8g"; objects and no value have none (a null text).
    QString textForm() const;

private:
    Kind m_kind = Kind::Absent;
    QString m_text;
    double m_number = 0;
    std::shared_ptr<ScriptObject> m_owned;
    QPointer<QObject> m_guard;
    ScriptObject *m_guarded = nullptr;
};
