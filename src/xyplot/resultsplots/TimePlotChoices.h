// The choices of the time-plot option sheet without its window: the quantity menu and its
// availability for the archives at hand, the component positions, the particle, material and
// crack options, the request options that set them, and the last values every new sheet
// starts from. The sheet shows these; a script sets them through PlotRequestProperties.
#pragma once

#include "xyplot/resultsplots/PlotComponentChoice.h"
#include "xyplot/resultsplots/PlotRequestProperties.h"
#include "xyplot/resultsplots/TimePlotCurve.h"

#include <QList>
#include <QString>

class ResultsDocument;

class TimePlotChoices
{
public:
    struct MenuItem
    {
        QString title;
        /// PlotComponent code of the quantity, or the first code of its family; 0 for a separator.
        int tag = 0;
    };
    /// The quantity menu of time plots, in menu order.
    static const QList<MenuItem> &quantityMenu();
    /// Whether an item may be chosen for these results.
    static bool itemAvailable(const MenuItem &item, const ResultsDocument &doc);

    /// Starts from the last values of any time-plot sheet of this process.
    TimePlotChoices();

    /// The request setters by lower-case key ("menutext", "initialpoint", ...).
    PlotRequestProperties::Setters setters();
    void apply(const PlotRequestProperties &properties) { properties.applyTo(setters()); }

    /// The sheet plots: its values become the last values of the process.
    void save() const;

    /// What the curve computation needs, with the final code.
    TimePlotSettings settings() const;
    int theComponent() const;

    PlotComponentChoice component;
    int menuIndex = -1;
    QString menuText;
    double angle = 0.0;
    bool proceed = false;
    QString expression;
    QString expressionTitle;
    int ptNum = 1;
    int matNum = 1;
    int matNumOption = 0;
    int crackNum = 1;
    int tipNum = 0;
    bool averagePts = true;

    /// Back to the start-up values (tests).
    static void resetLastValues();
};
