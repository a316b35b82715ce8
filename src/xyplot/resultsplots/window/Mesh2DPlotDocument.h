// The results plot document of one archive step (or of FEA results): a quantity along a line or
// contour through the mesh, along a crack, along a line of particles, or as a histogram of a
// particle quantity. Each request adds one curve (two for a crack profile) to the same plot.
#pragma once

#include "xyplot/resultsplots/window/TwoDPlotDocument.h"

#include <QPointer>

class QAction;
class AddMeshPlotController;

class Mesh2DPlotDocument : public TwoDPlotDocument
{
    Q_OBJECT
public:
    static const QString TypeName;

    explicit Mesh2DPlotDocument(QObject *parent = nullptr);
    /// Stops a running request and waits for it while this document is still whole: its last
    /// call on the main thread writes this document's own state.
    ~Mesh2DPlotDocument() override;

    bool validateMenuString(const QString &title) const override;
    bool setCustomItem(QToolBar *toolBar, const QString &identifier) override;
    void addTwoDPlot() override { addMesh2DPlot(); }
    /// Opens the option sheet (made on first use) for the linked results, handing it the
    /// pending line kind and contour and the pending request options.
    void addMesh2DPlot();
    /// Parses the sheet's request on the main thread, loads the archive it asks for, makes the
    /// new data sets and starts the worker that computes the curve.
    void plotNow(int code) override;

    /// The sheet's rotation angle for tensor and vector components.
    double stressAngle() const;
    /// The pending line kind (-1 for none) and contour of the next opening.
    int variable() const { return m_variable; }
    void setVariable(int variable) { m_variable = variable; }
    void setContour(const QString &contour) { m_contour = contour; }
    const QString &pendingContour() const { return m_contour; }

    /// The option sheet; none until the first request.
    AddMeshPlotController *meshSheet() const;

protected:
    bool requestComputing() const override { return m_computing; }

private:
    int m_variable = -1;
    /// A request's worker computes; its last call on the main thread clears this.
    bool m_computing = false;
    QString m_contour;
    QPointer<QAction> m_addPlotItem;
};
