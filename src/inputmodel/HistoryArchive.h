// The custom task that archives particle history variables: the VTK archive task restricted to
// its times and to history numbers.
#pragma once

#include "inputmodel/VTKArchive.h"

class HistoryArchive : public VTKArchive
{
public:
    HistoryArchive();

    bool setParameter(const QString &name, const QString &value, MaterialIDLookup &materials) override;
};
