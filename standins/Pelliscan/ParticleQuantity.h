// The particle quantities the extraction stand-in writes, by the names the results window offers.
#pragma once

#include "standins/writer/ArchiveLayout.h"

#include <QList>
#include <QString>

#include <functional>

namespace standin {

/// One output column: its title and how it is read from a decoded record.
struct ParticleColumn {
    QString title;
    std::function<double(const ParticleRecord &)> value;
};

class ParticleQuantity {
public:
    /// The columns of a quantity name ("mat", "velocity", "sxx", "hist3", ...) in a file of
    /// this layout; an empty list with a reason when the name is unknown or its data are not
    /// archived.
    static QList<ParticleColumn> columns(const QString &name, const ArchiveLayout &layout, QString *problem);
};

} // namespace standin
