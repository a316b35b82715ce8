// What the plot commands of control scripts and results scripting ask of the results plot
// documents, which live in the window layer above this one: open one for a results document
// with its request, tell whether it is still plotting, read its selected data set, close it. The
// plot layer installs its implementation at start-up, in windows and in batch mode alike.
#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

class ScriptObject;

/// Every operation runs on the main thread.
class ResultsPlotService
{
public:
    virtual ~ResultsPlotService() = default;

    /// Installs the service (not owned; null removes it).
    static void install(ResultsPlotService *service);
    /// The installed service, or null (there are no results plots then).
    static ResultsPlotService *shared();

    /// Opens and shows a plot document of `documentType` for a results document, links it and
    /// hands it every request option. With `superpose`, an open document of that type that
    /// already plots these results takes the request instead (its window comes to the front and
    /// it adds a curve). Answers the document; null when none could be made.
    virtual QObject *openPlot(ScriptObject *results, const QString &documentType, const QVariantMap &request,
                              bool superpose) = 0;
    /// Whether the plot's request is still under way; false once the document is gone.
    virtual bool isPlotting(QObject *plot) = 0;
    /// The plot's selected data set (else its last one) as two lists, its x and its y values;
    /// empty when it has none or is gone.
    virtual QVariantList selectedData(QObject *plot) = 0;
    /// Closes the plot document without saving; nothing when it is gone.
    virtual void closePlot(QObject *plot) = 0;
};
