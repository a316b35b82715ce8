// The materials of the solver input, and the form in which the results list them again.
#pragma once

#include "standins/common/InputElement.h"
#include "standins/writer/ResultsTextWriter.h"

#include <QList>

namespace standin {

struct InputMaterial {
    /// `MaterialTypeCode` (the Type attribute).
    int type = 1;
    /// Density; 1 when the input gives none.
    double rho = 1.0;
    /// Modulus and Poisson's ratio for the synthetic FEA field: E and nu when given, else the
    /// axial or x values, else 1000 and 0.3.
    double modulus = 1000.0;
    double poisson = 0.3;
    /// The material as the results section lists it: a type line whose words name the class
    /// that rebuilds it, and the property lines that class reads back.
    MaterialEntry entry;

    /// Every Material element under the root, in order; fea picks the FEA meaning of type 5.
    static QList<InputMaterial> readAll(const InputElement &root, bool fea);
};

} // namespace standin
