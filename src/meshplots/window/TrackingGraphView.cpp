/*
 * Turns mouse events over the plot into read-out text, zoom requests, a selection rectangle and a
 * context menu. Pointer positions are converted from view pixels to model units, then used to look
 * up the element, node and particle below. The last element found is remembered between moves, so
 * the next lookup tries it first. The menu reads the particle back out of its label and stores the
 * click position, which a later zoom choice uses as its anchor.
 */
#include "meshplots/window/TrackingGraphView.h"

#include "meshplots/window/MovieController.h"
#include "meshplots/window/ZoomScrollView.h"
#include "results/ResultsDocument.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include <limits>

TrackingGraphView::TrackingGraphView(QWidget *parent)
    : MeshPlotView(parent)
{
    // Without mouse tracking Qt sends move events only while a button is held, and the read-outs
    // would not follow a hovering pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
}

void TrackingGraphView::keyPressEvent(QKeyEvent *event)
{
    // The test against `this` matters when the view is itself a top-level window: sending the
    // event to itself would recurse without end.
    if (QWidget *target = window(); target && target != this)
        QCoreApplication::sendEvent(target, event);
    else
        MeshPlotView::keyPressEvent(event);
}

void TrackingGraphView::enterEvent(QEnterEvent *event)
{
    MeshPlotView::enterEvent(event);
    setFocus(Qt::MouseFocusReason);
}

void TrackingGraphView::setReadouts(QLabel *elemCell, QLabel *nodeCell, QLabel *xCell, QLabel *yCell,
                                    QLabel *matptCell, QLabel *zCell)
{
    m_elemCell = elemCell;
    m_nodeCell = nodeCell;
    m_xCell = xCell;
    m_yCell = yCell;
    m_matptCell = matptCell;
    m_zCell = zCell;
}

// The labels are held in QPointers, so one that was never set or has since been deleted is null
// here and is skipped.
void TrackingGraphView::setText(QLabel *label, const QString &text)
{
    if (label)
        label->setText(text);
}

void TrackingGraphView::trackPoint(const QPointF &model)
{
    ResultsDocument *doc = document();
    if (!doc)
        return;
    const Point3 p{model.x(), model.y(), 0.0};
    setText(m_xCell, QString::asprintf("x: %g", p.x));
    setText(m_yCell, QString::asprintf("y: %g", p.y));
    // A frame export loads values into the mesh and particles on its own thread meanwhile:
    // nothing is looked up until it ends.
    const bool exporting = doc->exportingFrames();
    // Forgetting the element sends the code below to the branch that blanks the read-outs, so no
    // element, node or particle is touched during the export.
    if (exporting)
        m_currentElem = -1;

    const ElementList &elements = doc->elements();
    const bool displaced = showInDisplaced();
    // In a displaced plot the hit test uses the deformed outline, and an element without one
    // cannot be hit. Otherwise the element tests the point itself.
    auto contains = [&](const Element &e) {
        if (!displaced)
            return e.ptInElement(p);
        const ElementOutline *outline = e.dispPath();
        return outline && outline->contains(p.x, p.y);
    };
    // The remembered element is tried first, which spares the full search while the pointer stays
    // inside it. The range check comes before the indexing because the element list may have
    // become shorter since the last move.
    if (!exporting && (m_currentElem < 0 || m_currentElem >= qint64(elements.size())
                       || !contains(*elements[size_t(m_currentElem)]))) {
        m_currentElem = -1;
        for (const auto &e : elements) {
            if (contains(*e)) {
                // Element numbers start at 1 and positions in the list at 0, so element 12 is
                // remembered as 11. Where elements overlap, the first in the list wins.
                m_currentElem = e->index() - 1;
                break;
            }
        }
    }
    // Reached with -1 when the point lies outside the mesh or an export is running; the
    // coordinates set above stay visible.
    if (m_currentElem < 0 || m_currentElem >= qint64(elements.size())) {
        m_currentElem = -1;
        setText(m_elemCell, QStringLiteral("el:"));
        setText(m_nodeCell, QStringLiteral("nd:"));
        setText(m_matptCell, QStringLiteral("pt:"));
        setText(m_zCell, QStringLiteral("z:"));
        return;
    }
    const Element &element = *elements[size_t(m_currentElem)];
    setText(m_elemCell, QString::asprintf("el: %lld", element.index()));
    setText(m_nodeCell, QString::asprintf("nd: %d", element.nearestNode(p, doc->nodes(), displaced)));

    if (plotType() == PlotMPMParticles2D) {
        // The search through all particles is skipped while a movie runs. `menuForPoint` compares
        // against this exact placeholder, so the two texts must stay the same.
        if (movieCtrl() && movieCtrl()->movieRunning()) {
            setText(m_matptCell, QStringLiteral("pt: ---"));
            setText(m_zCell, QStringLiteral("z: ---"));
            return;
        }
        // Only particles in the element under the pointer compete, so a closer one just across the
        // element's edge is not reported.
        const MaterialPoint *nearest = nullptr;
        double best = std::numeric_limits<double>::max();
        for (const MaterialPoint &mp : doc->mpmPoints()) {
            // Particle element numbers are 0-based positions, as currentElem is.
            if (mp.inElem() != m_currentElem)
                continue;
            const double dx = mp.pt().x - p.x, dy = mp.pt().y - p.y;
            // Squared distances give the same order as true ones without a square root. For a
            // pointer at (1, 1), a particle at (1.3, 1.4) gives 0.25 and beats one at (2, 1),
            // which gives 1. On a tie the earlier particle stays.
            const double d = dx * dx + dy * dy;
            if (d < best) {
                best = d;
                nearest = &mp;
            }
        }
        if (nearest) {
            setText(m_matptCell, QString::asprintf("pt: %lld", nearest->index()));
            setText(m_zCell, QString::asprintf("z: %g", nearest->plotValue()));
        }
        return;
    }
    setText(m_matptCell, QStringLiteral("pt:"));
    // For this component the value field is left blank and the element is not asked for a value.
    if (plotComponent() == 1001) {
        setText(m_zCell, QStringLiteral("z:"));
        return;
    }
    double value = 0.0;
    const bool found = element.getValue(value, QPointF(p.x, p.y));
    setText(m_zCell, found ? QString::asprintf("z: %g", value) : QStringLiteral("z:"));
}

void TrackingGraphView::mouseMoveEvent(QMouseEvent *event)
{
    // During a drag four of the read-out labels are borrowed for the rectangle's left, bottom,
    // width and height. Returning here keeps `trackPoint` from overwriting them, and
    // `m_disableMoves` stops only the hover read-outs, not the drag.
    if (m_dragging && tracking()) {
        CropMarker &marker = selectionMarker();
        marker.mouseDragged(toModel(event->position()));
        update();
        const QRectF r = marker.selectedRect();
        setText(m_xCell, QString::asprintf("l: %g", r.left()));
        // QRectF's top() is simply its y origin, which is shown here as the bottom edge.
        setText(m_yCell, QString::asprintf("b: %g", r.top()));
        setText(m_matptCell, QString::asprintf("w: %g", r.width()));
        setText(m_nodeCell, QString::asprintf("h: %g", r.height()));
        return;
    }
    if (!m_disableMoves)
        trackPoint(toModel(event->position()));
}

void TrackingGraphView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        MeshPlotView::mousePressEvent(event);
        return;
    }
    // A Ctrl-click returns before `m_dragging` is set, so it starts no selection and its release
    // goes to the base class.
    if (event->modifiers() & Qt::ControlModifier) {
        if (ZoomScrollView *scroll = scrollView())
            scroll->commandClick(event->position(), event->modifiers() & Qt::AltModifier);
        return;
    }
    m_dragging = true;
    selectionMarker().mouseDown(toModel(event->position()));
}

void TrackingGraphView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_dragging || !tracking()) {
        MeshPlotView::mouseReleaseEvent(event);
        return;
    }
    m_dragging = false;
    CropMarker &marker = selectionMarker();
    marker.mouseUp(toModel(event->position()));
    update();
    // A rectangle lacking width or height, say 3 by 0, is passed on as an empty QRectF instead of
    // a degenerate selection.
    setCurrentRect(marker.selectedRect().width() > 0 && marker.selectedRect().height() > 0 ? marker.selectedRect()
                                                                                          : QRectF());
}

QMenu *TrackingGraphView::menuForPoint(const QPointF &pixels)
{
    const QPointF p = toModel(pixels);
    auto *menu = new QMenu(QStringLiteral("pop"), this);
    ResultsDocument *doc = document();
    // Each action hands its whole title to the document's method, so the number in the title is
    // also the argument. With %g it carries six significant digits: 12.3456789 arrives as 12.3457.
    // The QPointer covers a document deleted while the menu is still open.
    auto add = [&](const QString &title, void (ResultsDocument::*plot)(const QString &)) {
        QAction *action = menu->addAction(title);
        QPointer<ResultsDocument> target(doc);
        connect(action, &QAction::triggered, this, [target, title, plot] {
            if (target)
                (target.data()->*plot)(title);
        });
    };
    add(QString::asprintf("Vertical grid plot through x = %g", p.x()), &ResultsDocument::verticalGridPlot);
    add(QString::asprintf("Horizontal grid plot through y = %g", p.y()), &ResultsDocument::horizontalGridPlot);
    if (plotType() == PlotMPMParticles2D && m_matptCell) {
        // The particle is the one last shown in the label, not one searched for at the click. The
        // two excluded texts mean that none is shown; from "pt: 57" the part after the last space
        // gives 57.
        const QString text = m_matptCell->text();
        if (text != QLatin1String("pt:") && text != QLatin1String("pt: ---")) {
            add(QStringLiteral("Time plot for particle = %1").arg(text.section(QLatin1Char(' '), -1)),
                &ResultsDocument::particleTimePlot);
            add(QString::asprintf("Vertical particle plot through x = %g", p.x()),
                &ResultsDocument::verticalGridParticlePlot);
            add(QString::asprintf("Horizontal particle plot through y = %g", p.y()),
                &ResultsDocument::horizontalGridParticlePlot);
        }
    }
    QMenu *zoom = menu->addMenu(QStringLiteral("Zoom to"));
    zoom->setTitle(QStringLiteral("Zoom to"));
    for (int percent : ZoomScrollView::zoomPercentages()) {
        QAction *action = zoom->addAction(QStringLiteral("%1%").arg(percent));
        action->setData(percent);
        connect(action, &QAction::triggered, this, [this, percent] { changeZoom(percent); });
    }
    // Kept in view pixels for `changeZoom`, which runs only after the user has picked a zoom item.
    m_clickPt = pixels;
    return menu;
}

void TrackingGraphView::changeZoom(int percent)
{
    if (ZoomScrollView *scroll = scrollView())
        scroll->setZoomFactor(percent, m_clickPt);
}

void TrackingGraphView::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = menuForPoint(QPointF(event->pos()));
    // popup() returns at once while the menu is still open, so the menu has to delete itself on
    // closing.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}
