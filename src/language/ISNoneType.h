// The none value of control scripts: what the name "None" holds and what commands that find
// nothing store. IfDef and IfNDef count it as undefined.
#pragma once

#include "language/ScriptObject.h"

#include <memory>

class ISNoneType : public ScriptObject
{
public:
    /// A new none value. None values are told apart by their kind, never by identity.
    static std::shared_ptr<ISNoneType> none();

    /// "class" gives "none"; anything else gives none.
    QString wqis_getAttribute(const QStringList &atoms, qsizetype index, RunServerInterface &sender) override;
};
