// What the input model asks of the run about its materials. The run's material list belongs to
// the interpreter back end, which implements this; tests answer from a small table.
#pragma once

#include <QString>

class MaterialIDLookup
{
public:
    virtual ~MaterialIDLookup() = default;

    /// The 1-based position of the material whose ID is exactly `matID`; -2 for "exterior" in
    /// any case; 0 when no material has that ID.
    virtual qint32 readMatID(const QString &matID) = 0;
};
