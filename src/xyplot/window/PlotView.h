// The view of an x-y plot window: draws the display list from a cached picture, turns clicks
// into selection, inspector tabs and in-place editing, nudges labels and shapes with the arrow
// keys, shows the cursor in data units, prints, and is both source and destination of drag and
// drop. It is the canvas its display list is bound to.
#pragma once

#include "xyplot/PlotCanvas.h"
#include "xyplot/window/PlotShapes.h"

#include <QImage>
#include <QPointF>
#include <QLabel>
#include <QPointer>

#include "xyplot/window/PlotDocument.h"
#include <QWidget>

#include <memory>

class PlotHeader;
class PlotObject;
class PlotPopupEditView;
class QMimeData;

class PlotView : public QWidget, public PlotCanvas
{
    Q_OBJECT
public:
    /// The mime type of a file list dragged with the plot.
    static const QString FileListType;

    /// initWithFrame: not highlighted, drawing, no click object; the observers are registered
    /// on the next turn of the event loop.
    explicit PlotView(PlotDocument *document, QWidget *parent = nullptr);
    ~PlotView() override;

    /// The document whose plot is shown.
    PlotDocument *document() const { return m_document.data(); }
    /// The document's display list; none without a document.
    PlotHeader *plotObjects() const;

    // ---- PlotCanvas
    QRectF bounds() const override;
    int suspendState() const override { return m_suspendState; }
    void setSuspendState(int state) override { m_suspendState = state; }
    void setNeedsDisplay() override;
    UndoManager *undoManager() const override;
    void setRefreshed(bool refreshed) override { m_refreshed = refreshed; }
    void beep() override;
    QObject *window() const override;
    bool readTable(const QString &text, const QVariantMap &settings) override;
    void openInspector(int tab) override;
    void startEditingSelection() override;

    /// A drawing pass has completed since the last change made from a script.
    bool refreshed() const { return m_refreshed; }
    /// Workers fill data sets: no drawing, no undo registration.
    void suspendDrawing();
    /// Undo registration resumes; the next pass refreshes the inspector.
    void resumeDrawing();

    /// The object under a view point (y up) and its region code; none when nothing is hit.
    PlotObject *objectAtPt(const QPointF &viewPoint, int *region = nullptr) const;
    /// The selection rule of clicks, the document's menus and drops.
    void selectObject(PlotObject *object, int clickCount);
    /// A widget point in view units (y up).
    QPointF viewPoint(const QPointF &widgetPoint) const;
    /// A view point in widget coordinates.
    QPointF widgetPoint(const QPointF &viewPoint) const;

    // ---- in-place editing
    /// Opens the in-place editor over a title or free label; ignores other objects.
    void startPopupEditing(PlotObject *object);
    /// Saves and removes the editor (none: the current one, if any) and takes the keyboard back.
    void removePopupField(PlotPopupEditView *editor = nullptr);
    /// The in-place editor while it exists.
    PlotPopupEditView *currentPopupView() const;

    // ---- drag and drop, reachable without a platform drag session
    /// What a drag over the view may do: none (refused), copy or move.
    Qt::DropAction dragOperation(const QMimeData &data, bool fromThisView, bool sourceAllowsMove) const;
    /// Handles a drop at a view point; answers whether the drop was taken (a refused drop is
    /// reported as refused).
    bool performDrop(const QMimeData &data, const QPointF &viewPoint, bool fromThisView, bool moveAllowed);
    /// The object whose drag started in this view.
    PlotObject *dragObject() const;
    /// Records the object whose drag starts here (also used by tests that drive a drop directly).
    void setDragObject(PlotObject *object);
    /// The plot drag: writes the PDF of the whole view into the scratch folder ("…plot-N.pdf");
    /// answers the path, none when it could not be written.
    QString writeDragPdf();

    /// Prints the plot centred on the page through the print panel (or into `pdfPath` without one).
    bool print(const QString &pdfPath = QString());

    /// The cursor read-out for a view point: "x: %g" and "y: %g", or "---" outside.
    void showLocation(const QPointF &viewPoint);
    /// The readout shown during a resize and during drags that start here.
    void setLiveSizeField(QLabel *field) { m_liveSize = field; }
    /// The live readout text: the size in the document's units and the aspect ratio.
    void showLiveSize();

    /// Whether a drop from elsewhere hovers.
    bool isHighlighted() const { return m_highlighted; }
    /// The cached picture is the one on screen; cleared by every change of the plot.
    bool hasCachedPicture() const { return !m_cache.isNull(); }

public slots:
    /// The edit menu's commands reach the document through the view that has the keyboard.
    void copy();
    void cut();
    void paste();

signals:
    /// The shared inspector should switch to a tab (0 x axis, 1 y axis, 2 frame, 3 object); nothing
    /// answers until the inspector exists.
    void inspectorTabRequested(int tab);
    /// The inspector should show this object (none: no object).
    void inspectorObjectRequested(PlotObject *object);
    /// The inspector should refill itself from the plot after a resumed or structural change.
    void inspectorRefreshRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    /// Switches the shared inspector, when there is one, to a tab and tells the listeners.
    void showInspectorTab(int tab);
    void registerObservers();
    void updatePlotNewScale(const void *object);
    void updatePlotNewRange(const void *object);
    void updatePlotSameScale(const void *object);
    void updateAfterAddOrDelete(const void *object);
    /// Renders the picture into the cache when it is out of date.
    void renderCache();
    /// Runs the platform drag of an object or of the plot.
    void runDrag(QMimeData *data, bool plotDrag);
    bool dropLabel(const QMimeData &data, const QPointF &at, bool fromThisView, bool moveAllowed);
    bool dropShape(const QMimeData &data, const QPointF &at, bool fromThisView, bool moveAllowed);
    bool dropText(const QString &text, const QPointF &at);
    bool dropFiles(const QList<QUrl> &urls);
    void setHighlighted(bool highlighted);
    /// Accepts a drag over the view with its operation, or refuses it; answers the operation.
    Qt::DropAction answerDrag(QDropEvent *event) const;
    std::shared_ptr<PlotObject> shared(PlotObject *object) const;

    /// The document shown; the window may outlive it for a moment while both close.
    QPointer<PlotDocument> m_document;
    bool m_highlighted = false;
    int m_suspendState = Normal;
    bool m_refreshed = true;
    QPointer<QLabel> m_liveSize;
    /// The object hit by the last press; consumed by the first drag event.
    std::weak_ptr<PlotObject> m_clickObject;
    /// The object whose drag started here.
    std::weak_ptr<PlotObject> m_dragObject;
    /// The press point in widget coordinates; a drag starts beyond the platform's distance.
    QPointF m_pressPoint;
    int m_clickCount = 0;
    /// The drag of a shape's end in progress.
    std::unique_ptr<PlotShapes::EndDrag> m_dragArrowEnd;
    /// The picture shown until the plot changes.
    QImage m_cache;
    bool m_observing = false;
};
