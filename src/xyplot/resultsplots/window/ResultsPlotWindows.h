// How results plot documents are opened: from the results window's Time Plots button and
// Analyze menu (through the results document's plot hooks), from the plot commands of control
// scripts and from results scripting. Every opener makes the document by its type name, links it
// to the results document and hands over the request before the event loop turns.
#pragma once

#include "commands/ResultsPlotService.h"
#include "results/ResultsDocument.h"

class TwoDPlotDocument;

class ResultsPlotWindows : public ResultsPlotService
{
public:
    /// Registers the document types of results plots (with their windows) and installs the
    /// service for the plot commands. Main thread, once the document controller exists.
    static void install();

    /// Opens (and shows) a new document of the type for the results document and hands it
    /// every request option; null when the type is not a results plot type.
    static TwoDPlotDocument *openFor(ResultsDocument &results, const QString &documentType,
                                     const QVariantMap &request);
    /// Starts what a results window's request asks for; false for a kind it does not open.
    static bool start(ResultsDocument &results, const ResultsDocument::PlotRequest &request);

    // ResultsPlotService
    QObject *openPlot(ScriptObject *results, const QString &documentType, const QVariantMap &request,
                      bool superpose) override;
    bool isPlotting(QObject *plot) override;
    QVariantList selectedData(QObject *plot) override;
    void closePlot(QObject *plot) override;
};
