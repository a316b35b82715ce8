// The interface of every object a control script can name: documents, the application, lists,
// dictionaries, archives and the none value. "@" words read their text properties; the get
// object command reads their object properties.
#pragma once

#include <QString>
#include <QStringList>

class RunServerInterface;
class ScriptValue;

class ScriptObject
{
public:
    virtual ~ScriptObject() = default;

    /// The text property named by the atom at `index` of the "@" word's atoms, read through
    /// the sender's grabAtom (a property may read further atoms). None (a null text) when the
    /// object has no such property, or when it reported its own error through the sender.
    virtual QString wqis_getAttribute(const QStringList &atoms, qsizetype index, RunServerInterface &sender) = 0;
    /// An object-valued property; by default there is none (an absent value).
    virtual ScriptValue wqis_getObjectAttribute(const QString &name, RunServerInterface &sender);
};
