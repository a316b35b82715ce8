// What the solver input's Header says: analysis type, description and units.
#pragma once

#include "standins/common/InputElement.h"

#include <QString>
#include <QStringList>

namespace standin {

struct AnalysisHeader {
    /// `AnalysisType`: 0 to 2 FEA, 10 to 13 MPM (11 when the input does not say).
    int analysisType = 11;
    QString title = QStringLiteral("untitled");
    QString user = QStringLiteral("unknown");
    /// The description's other non-empty lines.
    QStringList description;
    /// Without ConsistentUnits the input is in the legacy units: lengths in mm, masses in g,
    /// and times in s in the input but in ms in the results text.
    bool legacyUnits = true;
    /// The units line's text: "Legacy", or the length, mass and time names joined by "-".
    QString units = QStringLiteral("Legacy");
    /// Labels of the results text's lengths and times.
    QString lengthUnit = QStringLiteral("mm");
    QString timeUnit = QStringLiteral("ms");

    static AnalysisHeader fromInput(const InputElement &root);

    bool isMPM() const { return analysisType > 8; }
    bool isThreeD() const { return analysisType == 12; }
    bool isAxisymmetric() const { return analysisType == 2 || analysisType == 13; }
    /// Input times to results-text times: 1000 in the legacy units, else 1.
    double resultsTimeFactor() const { return legacyUnits ? 1000.0 : 1.0; }
};

} // namespace standin
