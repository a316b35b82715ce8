/*
 * Shows one plot in a widget and turns mouse, keyboard, drag and drop, and notifications into
 * changes of the plot. Painting goes through a cached image: whatever changes the picture calls
 * setNeedsDisplay, which drops the cache, and the next paint draws it again from the document's
 * display list. A press records the object under the mouse, after which either a move past the
 * drag distance starts a drag or the release selects. View coordinates have their origin at the
 * lower left, so widget points are flipped before they reach the plot. While drawing is suspended,
 * paints do not read the display list.
 */
#include "xyplot/window/PlotView.h"

#include "platform/Document.h"
#include "platform/NotificationCenter.h"
#include "platform/UndoManager.h"
#include "xyplot/ColorOrText.h"
#include "xyplot/PlotArrow.h"
#include "xyplot/PlotDefaults.h"
#include "xyplot/PlotHeader.h"
#include "xyplot/PlotLabels.h"
#include "xyplot/PlotNotifications.h"
#include "xyplot/PlotObject.h"
#include "xyplot/PlotPicture.h"
#include "xyplot/PlotText.h"
#include "xyplot/window/InspectorController.h"
#include "xyplot/window/PlotDocument.h"
#include "xyplot/window/PlotPopupEditView.h"
#include "xyplot/window/PlotShapes.h"
#include "xyplot/window/PlotWindow.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFile>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStyle>
#include <QTimer>
#include <QUrl>

#include <cmath>

const QString PlotView::FileListType = QStringLiteral("text/uri-list");

namespace {

const QString PdfType = QStringLiteral("application/pdf");

// The notifications after which the picture is drawn again, by what else they mean.
const QStringList &newScaleNames()
{
    static const QStringList names{Wz::AutomaticChanged, Wz::IsLogChanged, Wz::WithZeroChanged, Wz::ChangeAxisRange};
    return names;
}

// Changes of the data or error bars, after which the range is worked out again and the inspector
// is refilled once the plot has been drawn.
const QStringList &newRangeNames()
{
    static const QStringList names{Wz::ErrorBarSizeChanged, Wz::ArrayDataChanged, Wz::ErrorBarTypeChanged};
    return names;
}

// Changes of looks alone: the picture is drawn again with the present scale and range.
const QStringList &sameScaleNames()
{
    static const QStringList names{
        QStringLiteral("WzChangeAxisFontScaling"), QStringLiteral("WzChangeTitleFontScaling"), Wz::MajorTicksChanged,
        Wz::MinorTicksChanged, Wz::SepEdgeColorChanged, Wz::AxisStyleChanged, Wz::AxesLabelsChanged,
        Wz::PlotFontChanged, Wz::AxisTitleChanged, Wz::OriginChanged, Wz::FrameLineWidth, Wz::FrameTickSize,
        Wz::PatternSpacing, Wz::TicksInsideChanged, Wz::TicksOutsideChanged, Wz::SymbolChanged, Wz::PatternChanged,
        QStringLiteral("WzShapeChanged"), Wz::LineTypeChanged, Wz::PlotLineWidthChanged, Wz::SymSizeChanged,
        Wz::SymLineWidthChanged, Wz::ErrBarLineWidthChanged, Wz::HideErrorBarsChanged, Wz::StatsToleranceChanged,
        Wz::AxisColorChanged, Wz::AxisTitleColorChanged, Wz::FrameColorChanged, Wz::BackgroundColorChanged,
        Wz::TickColorChanged, Wz::EdgeBackgroundColorChanged, Wz::BackgroundTransparencyChanged,
        Wz::EdgeBackgroundTransparencyChanged, Wz::PlotColorChanged, Wz::SymLineColorChanged,
        Wz::ErrBarLineColorChanged, Wz::BoxFillColorChanged, Wz::SymFillColorChanged, Wz::SymFillTransparencyChanged,
        Wz::BoxFillTransparencyChanged, Wz::PlotTextDragged, Wz::LabelTextChanged, Wz::TextColorChanged};
    return names;
}

QString dropAlertMessage()
{
    return PlotDocument::localized(QStringLiteral("The dragged text does not appear to contain a table of data."));
}

/// Lines of a dropped or pasted text, carriage returns read as line ends, blank lines at the end dropped.
QStringList textLines(QString text)
{
    // The pairs must be replaced first, or each would turn into two line ends. "a\r\nb\r" becomes
    // "a", "b" and an empty last line, which is then dropped; an empty text gives an empty list.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    QStringList lines = text.split(u'\n');
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

PlotView::PlotView(PlotDocument *document, QWidget *parent)
    : QWidget(parent)
    , m_document(document)
{
    setObjectName(QStringLiteral("plotView"));
    setAcceptDrops(true);
    // Without tracking, move events would come only with a button down and the coordinate readout
    // would stand still.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Qt then does not clear the background, so paintEvent has to cover every pixel it is asked
    // for; the white fill of the cache sees to that.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(200, 150);
    // The display list may be bound while the window is still being built: observers wait a turn.
    QTimer::singleShot(0, this, &PlotView::registerObservers);
}

PlotView::~PlotView()
{
    NotificationCenter::defaultCenter().removeObserver(this);
    // The display list must not call back into a view that is going.
    if (PlotHeader *plot = plotObjects(); plot && plot->plotView() == this)
        plot->setPlotView(nullptr);
}

PlotHeader *PlotView::plotObjects() const
{
    return m_document ? m_document->plotObjects() : nullptr;
}

QRectF PlotView::bounds() const
{
    return QRectF(0, 0, width(), height());
}

// Flips the y axis: in a view 300 high, widget y 20 is view y 280. The same formula leads back in
// widgetPoint, and both depend on the present height, so a converted point is not valid after a
// resize.
QPointF PlotView::viewPoint(const QPointF &widgetPoint) const
{
    return QPointF(widgetPoint.x(), height() - widgetPoint.y());
}

QPointF PlotView::widgetPoint(const QPointF &viewPoint) const
{
    return QPointF(viewPoint.x(), height() - viewPoint.y());
}

// To be used instead of a bare update() whenever the picture changes, since update() alone would
// paint the cached image again.
void PlotView::setNeedsDisplay()
{
    m_cache = QImage();
    update();
}

UndoManager *PlotView::undoManager() const
{
    return m_document ? m_document->undoManager() : nullptr;
}

void PlotView::beep()
{
    QApplication::beep();
}

// Hides QWidget::window() with a plain QObject result, which is why the code here spells out
// QWidget::window() where it needs the widget.
QObject *PlotView::window() const
{
    return QWidget::window();
}

bool PlotView::readTable(const QString &text, const QVariantMap &settings)
{
    if (!m_document)
        return false;
    // The document writes its results into the map, so it gets a copy and the caller's settings
    // stay as they were.
    QVariantMap info = settings;
    return m_document->readTable(text, info);
}

void PlotView::openInspector(int tab)
{
    if (m_document)
        m_document->openInspector();
    showInspectorTab(tab);
}

void PlotView::showInspectorTab(int tab)
{
    InspectorController::select(tab);
    emit inspectorTabRequested(tab);
}

void PlotView::startEditingSelection()
{
    if (PlotHeader *plot = plotObjects())
        startPopupEditing(plot->selectedObject());
}

// Stops undo registration and keeps paintEvent away from the display list while the data is being
// filled. Each call needs a matching resumeDrawing, or the view goes on without redrawing and
// edits go unrecorded.
void PlotView::suspendDrawing()
{
    if (UndoManager *undo = undoManager())
        undo->disableUndoRegistration();
    m_suspendState = Suspended;
}

void PlotView::resumeDrawing()
{
    if (UndoManager *undo = undoManager())
        undo->enableUndoRegistration();
    // Not yet back to normal: renderCache makes that step, after a draw that really showed
    // objects, and then has the inspector refilled.
    m_suspendState = RedrawThenRefresh;
    setNeedsDisplay();
}

std::shared_ptr<PlotObject> PlotView::shared(PlotObject *object) const
{
    PlotHeader *plot = plotObjects();
    return plot && object ? plot->sharedObject(object) : nullptr;
}

// ---- drawing

void PlotView::renderCache()
{
    PlotHeader *plot = plotObjects();
    const qreal ratio = devicePixelRatioF();
    // The cache is in device pixels: a 400 by 300 view at ratio 2 needs 800 by 600. A move to a
    // screen with another ratio thus makes a new image even though the widget keeps its size.
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (!m_cache.isNull() && m_cache.size() == pixels)
        return;
    m_cache = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    m_cache.setDevicePixelRatio(ratio);
    m_cache.fill(Qt::white);
    // A view without a plot keeps the white image as its cache.
    if (!plot)
        return;
    QPainter painter(&m_cache);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    PlotPicture::Options options;
    options.onScreen = true;
    options.highlighted = m_highlighted;
    options.windowIsMain = QWidget::window()->isActiveWindow();
    // The rubber band is drawn into the cache with the plot, so every step of an end drag must
    // call setNeedsDisplay. The captured pointer is borrowed from m_dragArrowEnd and is used only
    // during this draw.
    if (m_dragArrowEnd)
        options.overlay = [end = m_dragArrowEnd.get()](QPainter &p) { end->draw(p); };
    const bool drewObjects = PlotPicture::draw(*plot, painter, bounds(), options);
    if (drewObjects && m_suspendState == RedrawThenRefresh) {
        // Reset before the signal goes out, so that a redraw set off by a listener does not ask
        // for a second refresh.
        m_suspendState = Normal;
        emit inspectorRefreshRequested();
        // Refilled after the paint, since leaving an edited table may ask the user first.
        QTimer::singleShot(0, this, [this] {
            const InspectorController *inspector = InspectorController::shared();
            // With several plots open, the inspector is filled from this one if it already shows
            // this plot or if this window is the active one. This is decided when the timer fires,
            // not when it was set.
            if (m_document && inspector
                && (inspector->currentHeader() == plotObjects() || QWidget::window()->isActiveWindow()))
                m_document->fillInspector();
        });
    }
}

void PlotView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // This branch leaves m_refreshed alone, since the current state of the plot has not been
    // shown.
    if (m_suspendState == Suspended) {
        // The data sets are being filled: the last picture stays, the display list is not read.
        if (!m_cache.isNull())
            painter.drawImage(0, 0, m_cache);
        else
            painter.fillRect(rect(), Qt::white);
        return;
    }
    if (event->rect().isEmpty()) {
        m_refreshed = true;
        return;
    }
    renderCache();
    painter.drawImage(0, 0, m_cache);
    m_refreshed = true;
}

void PlotView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The editor was placed for the old size, so its text is saved and it is closed before the
    // plot is laid out anew.
    removePopupField();
    setNeedsDisplay();
    if (m_liveSize && isVisible()) {
        showLiveSize();
        m_liveSize->show();
        // A resize on Linux has no end event of its own: the readout goes when the resizing pauses.
        static constexpr int hideAfterMs = 800;
        QTimer::singleShot(hideAfterMs, m_liveSize, [field = m_liveSize] {
            if (field)
                field->hide();
        });
    }
    if (m_document)
        m_document->showSize();
}

void PlotView::showLiveSize()
{
    if (!m_liveSize)
        return;
    const double w = PlotDocument::sizeInUnits(width());
    const double h = PlotDocument::sizeInUnits(height());
    double aspect = 0;
    if (PlotHeader *plot = plotObjects()) {
        const QRectF r = plot->plotRect();
        const double big = std::max(r.width(), r.height());
        const double small = std::min(r.width(), r.height());
        // Longer side over shorter side, so the ratio is never below 1 for a real rectangle: 400
        // by 300 and 300 by 400 both give 1.333. An empty rectangle, or no plot, gives 0.
        aspect = small > 0 ? big / small : 0;
    }
    const QString format = PlotDocument::liveFormat();
    // The format comes from outside the code and is handed to a printf-style call, so it may ask
    // for at most three values, all floating point: width, height and aspect.
    m_liveSize->setText(QString::asprintf(format.toUtf8().constData(), w, h, aspect));
}

// ---- hit test and selection

PlotObject *PlotView::objectAtPt(const QPointF &viewPoint, int *region) const
{
    // Set to 0 at the start, so a miss or a missing plot also gives the caller a defined region.
    if (region)
        *region = 0;
    PlotHeader *plot = plotObjects();
    if (!plot)
        return nullptr;
    const auto &objects = plot->objects();
    // Searched from the end of the list, so where objects overlap, the one latest in the list gets
    // the click.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        const int code = (*it)->objectContainsPoint(viewPoint);
        if (code != 0) {
            if (region)
                *region = code;
            return it->get();
        }
    }
    return nullptr;
}

// Brings the plot's selection, the document's inspector object and the visible inspector tab into
// step. Objects on tab 3 can be selected; for others the selection is cleared, and a double click
// opens their own tab. A null object clears the selection. Label editing comes last, once the
// inspector has settled.
void PlotView::selectObject(PlotObject *object, int clickCount)
{
    PlotHeader *plot = plotObjects();
    if (!plot)
        return;
    // Unsaved edits of a data set's table are replotted, dropped or kept (the selection then stays).
    if (InspectorController *inspector = InspectorController::shared();
        inspector && inspector->currentHeader() == plot && !inspector->willChangeArrayTo(object))
        return;
    if (!object) {
        plot->selectObject(nullptr);
        if (m_document)
            m_document->setInspectorObject(nullptr);
        return;
    }
    if (object->tabIndex() != 3) {
        plot->selectObject(nullptr);
        if (m_document) {
            if (clickCount >= 2)
                m_document->openInspector();
            m_document->setInspectorObject(nullptr);
        }
        if (clickCount >= 2) {
            showInspectorTab(object->tabIndex());
            startPopupEditing(object);
        }
        return;
    }
    plot->selectObject(object);
    if (m_document) {
        // The window is opened before it gets its object and tab, on a second click only; a single
        // click updates an inspector without opening it.
        if (clickCount > 1)
            m_document->openInspector();
        m_document->setInspectorObject(object);
    }
    // A data set keeps the inspector's data and table pages; anything else shows the object tab.
    const int shown = InspectorController::currentTabIndex();
    if (object->ptag() == PlotObject::DataSetKind) {
        InspectorController::selectInDataTab(object->objId());
        if (shown != InspectorController::DataTab && shown != InspectorController::TableTab)
            showInspectorTab(InspectorController::ObjectTab);
    } else {
        showInspectorTab(InspectorController::ObjectTab);
    }
    if (clickCount > 1)
        startPopupEditing(object);
}

// ---- mouse

void PlotView::mousePressEvent(QMouseEvent *event)
{
    removePopupField();
    setFocus(Qt::MouseFocusReason);
    m_dragObject.reset();
    m_pressPoint = event->position();
    m_clickCount = 1;
    PlotObject *hit = objectAtPt(viewPoint(event->position()));
    // Held weakly: if the object is deleted before the next mouse event, lock() gives null instead
    // of a dangling pointer.
    m_clickObject = shared(hit);
    if (hit && hit->tabIndex() != 3)
        showInspectorTab(hit->tabIndex());
}

void PlotView::mouseDoubleClickEvent(QMouseEvent *event)
{
    mousePressEvent(event);
    // Must follow the call above, which sets the count to 1. Qt sends press, release, double
    // click, release, so the first release selects and the second one opens the inspector and the
    // editor.
    m_clickCount = 2;
}

// Updates the readout on every move, then feeds a running end drag or starts a new drag. The
// object's beginDrag answers which kind: -1 drags the whole plot as a PDF, 1 and 3 drag that end
// of a shape, and other answers drag the object with the data it has filled in.
void PlotView::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF at = viewPoint(event->position());
    showLocation(at);
    if (!(event->buttons() & Qt::LeftButton))
        return;
    if (m_dragArrowEnd) {
        m_dragArrowEnd->drag(at);
        setNeedsDisplay();
        return;
    }
    std::shared_ptr<PlotObject> object = m_clickObject.lock();
    if (!object)
        return;
    // Small movements still count as a click. With a drag distance of 10, a move of 6 across and 3
    // down is 9 and does nothing, while 6 and 4 starts the drag.
    if ((event->position() - m_pressPoint).manhattanLength() < QApplication::startDragDistance())
        return;
    // One press starts at most one drag.
    m_clickObject.reset();
    m_dragObject = object;
    auto *data = new QMimeData;
    const QPointF start = viewPoint(m_pressPoint);
    const int answer = object->beginDrag(start, *data);
    if (answer == -1) {
        m_dragObject.reset();
        // The mime data belongs to this method until runDrag gives it to a QDrag, so the branches
        // that do not use it must delete it.
        delete data;
        const QString path = writeDragPdf();
        if (path.isNull())
            return;
        QFile file(path);
        // Carries the PDF both as bytes and as a file, so that programs that take either form can
        // accept it.
        auto *plotData = new QMimeData;
        if (file.open(QIODevice::ReadOnly))
            plotData->setData(PdfType, file.readAll());
        plotData->setUrls({QUrl::fromLocalFile(path)});
        runDrag(plotData, true);
        return;
    }
    if (answer == 1 || answer == 3) {
        delete data;
        m_dragArrowEnd = PlotShapes::beginEndDrag(*object, answer);
        if (m_dragArrowEnd) {
            // Feeds in the current point at once, as the mouse has already travelled the drag
            // distance.
            m_dragArrowEnd->drag(at);
            setNeedsDisplay();
        }
        return;
    }
    runDrag(data, false);
}

void PlotView::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_dragArrowEnd) {
        m_dragArrowEnd->finish(viewPoint(event->position()));
        // The drag object supplies the shape, so it is released after the selection. The redraw
        // comes after that, without the rubber band.
        if (PlotHeader *plot = plotObjects())
            plot->selectObject(m_dragArrowEnd->shape());
        m_dragArrowEnd.reset();
        setNeedsDisplay();
        return;
    }
    std::shared_ptr<PlotObject> object = m_clickObject.lock();
    m_clickObject.reset();
    // A press on nothing, or on an object that has since gone, gives null here and clears the
    // selection.
    selectObject(object.get(), m_clickCount);
}

void PlotView::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    // A point outside the bounds makes showLocation put dashes in place of the last coordinates.
    showLocation(QPointF(-1, -1));
}

void PlotView::showLocation(const QPointF &at)
{
    if (!m_document)
        return;
    QLabel *x = m_document->showXLoc();
    QLabel *y = m_document->showYLoc();
    PlotHeader *plot = plotObjects();
    if (!x || !y || !plot)
        return;
    if (bounds().contains(at)) {
        const QPointF data = plot->pixToPt(at);
        x->setText(QString::asprintf("x: %g", data.x()));
        y->setText(QString::asprintf("y: %g", data.y()));
    } else {
        x->setText(PlotDocument::localized(QStringLiteral("x: ---")));
        y->setText(PlotDocument::localized(QStringLiteral("y: ---")));
    }
}

// ---- keys

void PlotView::copy()
{
    if (m_document)
        m_document->copy();
}

void PlotView::cut()
{
    if (m_document)
        m_document->cut();
}

void PlotView::paste()
{
    if (m_document)
        m_document->paste();
}

// Delete and Backspace go to the document whatever is selected. An arrow key moves the selected
// object by one view unit; other keys, and objects that cannot be nudged, give a beep.
void PlotView::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) && m_document) {
        m_document->deleteSelection();
        return;
    }
    PlotHeader *plot = plotObjects();
    PlotObject *selected = plot ? plot->selectedObject() : nullptr;
    QPointF step;
    switch (event->key()) {
    // Up is positive, because view coordinates grow upwards.
    case Qt::Key_Up: step = QPointF(0, 1); break;
    case Qt::Key_Down: step = QPointF(0, -1); break;
    case Qt::Key_Left: step = QPointF(-1, 0); break;
    case Qt::Key_Right: step = QPointF(1, 0); break;
    default: break;
    }
    if (!selected || !selected->isNudgeable() || step.isNull()) {
        beep();
        return;
    }
    const QPointF from(0, 0);
    // Text and shapes have no common move call here, so text is tried first and PlotShapes takes
    // the rest. The beep below covers an object that is neither.
    if (auto *label = dynamic_cast<PlotText *>(selected))
        label->moveFrom(from, from + step);
    else if (!PlotShapes::moveShape(*selected, from, from + step)) {
        beep();
        return;
    }
    plot->setNeedsRange(true);
    plot->setUndoActionName(QStringLiteral("Nudge Object"));
}

// ---- in-place editing

void PlotView::startPopupEditing(PlotObject *object)
{
    auto *label = dynamic_cast<PlotLabels *>(object);
    PlotHeader *plot = plotObjects();
    if (!label || !plot || !object->canPopupEdit())
        return;
    removePopupField();
    const QRectF b = label->bounds();
    double x = b.x();
    double y = b.y() - (label->ptag() == PlotObject::XAxisTitleKind ? 5 : 6);
    double w = b.width() + 150;
    const double h = b.height() + 10;
    const QRectF R = plot->plotRect();
    if (label->ptag() == PlotObject::XAxisTitleKind) {
        x = R.x() + 10;
        w = R.width() - 20;
    } else if (label->ptag() == PlotObject::YAxisTitleKind) {
        w = std::min(R.width(), R.height());
    } else {
        // Half of the 150 added to the width, so the field grows evenly on both sides. A label at
        // x 100 with width 40 gets a field from 25 to 215, and both are centred on 120.
        x -= 75;
    }
    // With y pointing up, y + h is the top edge. A field reaching 310 in a view 300 high is moved
    // down by 10.
    const float overTop = float(y + h) - float(height());
    if (overTop > 0)
        y -= overTop;
    const float overRight = float(x + w) - float(width());
    if (overRight > 0)
        x -= overRight;
    // The upper edge of the view rectangle becomes the widget's top, hence y + h and not y.
    const QPointF topLeft = widgetPoint(QPointF(x, y + h));
    auto *editor = new PlotPopupEditView(QRect(topLeft.toPoint(), QSize(int(std::lround(w)), int(std::lround(h)))),
                                         label->getFont(), this);
    editor->setTextObject(shared(label));
    editor->show();
    QWidget::window()->activateWindow();
    editor->setFocus(Qt::OtherFocusReason);
}

// Saves and closes the given editor, or the current one if none is given. An editor that is no
// longer a child of this view is skipped, which makes a repeated call harmless.
void PlotView::removePopupField(PlotPopupEditView *editor)
{
    if (!editor)
        editor = currentPopupView();
    if (!editor || editor->parentWidget() != this)
        return;
    // Saving may redraw and a second removal may be queued: take the editor out of the view first.
    editor->hide();
    editor->setParent(nullptr);
    editor->saveEditingIfChanged();
    // Deleted later and not at once, since the call may come from one of the editor's own events.
    editor->deleteLater();
    setFocus(Qt::OtherFocusReason);
    setNeedsDisplay();
}

PlotPopupEditView *PlotView::currentPopupView() const
{
    return findChild<PlotPopupEditView *>(QString(), Qt::FindDirectChildrenOnly);
}

// ---- drag source

PlotObject *PlotView::dragObject() const
{
    return m_dragObject.lock().get();
}

// Records the object as a weak reference, so dragObject gives null once the object is gone.
void PlotView::setDragObject(PlotObject *object)
{
    m_dragObject = shared(object);
}

// Writes the plot to a PDF in the working directory and returns its path, or a null string on
// failure, which the caller tests for. The name depends on the plot index, so index 3 gives
// plot-3.pdf and a later drag with that index replaces the file.
QString PlotView::writeDragPdf()
{
    PlotHeader *plot = plotObjects();
    const QString folder = PlotDefaults::workingDirectory();
    if (!plot || folder.isEmpty())
        return QString();
    // The folder is joined without a separator, so it has to end in one.
    const QString path = folder + QStringLiteral("plot-%1.pdf").arg(PlotDefaults::plotIndex());
    const QByteArray pdf = PlotPicture::pdfData(*plot, bounds());
    // QSaveFile puts the file in place only on commit, so a failed write does not leave half a PDF
    // under the final name.
    QSaveFile file(path);
    if (pdf.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size() || !file.commit())
        return QString();
    setNeedsDisplay();
    return path;
}

// Runs the drag to its end, and takes ownership of the data. A whole plot can only be copied; an
// object offers copy and move, with move as the default, so that a drop in the same view moves it.
void PlotView::runDrag(QMimeData *data, bool plotDrag)
{
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    PlotObject *object = dragObject();
    if (plotDrag) {
        QIcon icon = QIcon::fromTheme(QStringLiteral("application-pdf"));
        if (icon.isNull())
            icon = style()->standardIcon(QStyle::SP_FileIcon);
        const QPixmap pixmap = icon.pixmap(32, 32);
        drag->setPixmap(pixmap);
        // The icon's lower left corner sits 16 left of and 16 below the mouse.
        drag->setHotSpot(QPoint(16, pixmap.height() - 16));
    } else if (object && object->ptag() != PlotObject::DataSetKind) {
        removePopupField();
        if (auto *shape = dynamic_cast<PlotArrow *>(object)) {
            QPointF lowerLeft;
            const QImage image = shape->dragImage(&lowerLeft);
            if (!image.isNull()) {
                // The hot spot keeps the image under the mouse where the shape was. In a view 300
                // high, a lower left corner of (90, 200) and an image 40 high give a top left of
                // (90, 60); a press at (100, 80) then gives a hot spot of (10, 20).
                const QPointF topLeft = widgetPoint(lowerLeft) - QPointF(0, image.height());
                drag->setPixmap(QPixmap::fromImage(image));
                drag->setHotSpot((m_pressPoint - topLeft).toPoint());
            }
        }
    }
    if (m_liveSize && object && object->ptag() != PlotObject::DataSetKind) {
        m_liveSize->show();
        m_liveSize->setText(QString());
    }
    // Blocks until the drop is over. A drop on this same view is handled inside this call and
    // reads dragObject(), so m_dragObject must not be reset before it returns.
    drag->exec(plotDrag ? Qt::CopyAction : Qt::CopyAction | Qt::MoveAction, plotDrag ? Qt::CopyAction : Qt::MoveAction);
    if (m_liveSize)
        m_liveSize->hide();
    m_dragObject.reset();
}

// ---- drag destination

Qt::DropAction PlotView::dragOperation(const QMimeData &data, bool fromThisView, bool sourceAllowsMove) const
{
    const bool privateType = data.hasFormat(PlotText::PasteboardType) || data.hasFormat(PlotShapes::pasteboardType());
    if (fromThisView) {
        if (!privateType)
            return Qt::IgnoreAction;
        return sourceAllowsMove ? Qt::MoveAction : Qt::CopyAction;
    }
    // Tested before the general types, because a whole plot dragged from another window carries
    // its file URL too and would otherwise be taken for a file to import.
    if (data.hasFormat(PdfType))
        return Qt::IgnoreAction;
    if (!privateType && !data.hasText() && !data.hasColor() && !data.hasUrls())
        return Qt::IgnoreAction;
    return Qt::CopyAction;
}

void PlotView::setHighlighted(bool highlighted)
{
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
    setNeedsDisplay();
}

// Answers enter and move events alike. Qt wants the action set on the event itself, and accept()
// keeps the chosen action where acceptProposedAction() would put back the source's proposal.
Qt::DropAction PlotView::answerDrag(QDropEvent *event) const
{
    const Qt::DropAction op =
        dragOperation(*event->mimeData(), event->source() == this, event->proposedAction() == Qt::MoveAction);
    if (op == Qt::IgnoreAction) {
        event->ignore();
    } else {
        event->setDropAction(op);
        event->accept();
    }
    return op;
}

void PlotView::dragEnterEvent(QDragEnterEvent *event)
{
    // The highlight marks data arriving from elsewhere. A colour is left out, since it goes to the
    // single object under the mouse and not to the plot as a whole.
    if (answerDrag(event) != Qt::IgnoreAction && event->source() != this && !event->mimeData()->hasColor())
        setHighlighted(true);
}

void PlotView::dragMoveEvent(QDragMoveEvent *event)
{
    if (answerDrag(event) != Qt::IgnoreAction && m_liveSize && m_liveSize->isVisible()) {
        const QPointF at = viewPoint(event->position());
        // The readout is visible here when runDrag has shown it for a label or shape, and gives
        // the distance of the mouse from the left and bottom edges.
        m_liveSize->setText(QString::asprintf("L:%.1f B:%.1f", at.x(), at.y()));
    }
}

void PlotView::dragLeaveEvent(QDragLeaveEvent *event)
{
    QWidget::dragLeaveEvent(event);
    setHighlighted(false);
}

void PlotView::dropEvent(QDropEvent *event)
{
    const bool fromThis = event->source() == this;
    const bool move = event->proposedAction() == Qt::MoveAction;
    const Qt::DropAction op = dragOperation(*event->mimeData(), fromThis, move);
    // Performed before the answer is given to the source, so that a drop that fails in the end is
    // reported as refused.
    const bool taken =
        op != Qt::IgnoreAction && performDrop(*event->mimeData(), viewPoint(event->position()), fromThis, move);
    setHighlighted(false);
    if (!taken) {
        // The source must not take a refused drop for a move and delete what it dragged.
        event->setDropAction(Qt::IgnoreAction);
        event->ignore();
        return;
    }
    event->setDropAction(op);
    event->accept();
}

// Tries the types from the most to the least specific: label, shape, text, colour, files. The
// private types come first, so a label or shape is never read as a plain table when text is
// offered with it.
bool PlotView::performDrop(const QMimeData &data, const QPointF &at, bool fromThisView, bool moveAllowed)
{
    if (!plotObjects())
        return false;
    if (data.hasFormat(PlotText::PasteboardType))
        return dropLabel(data, at, fromThisView, moveAllowed);
    if (data.hasFormat(PlotShapes::pasteboardType()))
        return dropShape(data, at, fromThisView, moveAllowed);
    // File managers offer the paths as text too: a list of local files is files, not a table.
    const QList<QUrl> urls = data.urls();
    // The test for an empty list is needed because all_of is true for one. Web links are not
    // local, so their text goes to dropText.
    const bool localFiles = !urls.isEmpty() && std::all_of(urls.begin(), urls.end(), [](const QUrl &u) { return u.isLocalFile(); });
    if (data.hasText() && !localFiles)
        return dropText(data.text(), at);
    if (data.hasColor()) {
        int region = 0;
        PlotObject *hit = objectAtPt(at, &region);
        if (!hit)
            return false;
        // The region comes from the hit test, so the same object can take the colour in different
        // parts depending on where it was dropped.
        hit->setColor_inRegion(ColorOrText(qvariant_cast<QColor>(data.colorData())), region);
        return true;
    }
    if (localFiles)
        return dropFiles(urls);
    return false;
}

bool PlotView::dropLabel(const QMimeData &data, const QPointF &at, bool fromThisView, bool moveAllowed)
{
    PlotHeader *plot = plotObjects();
    if (fromThisView && moveAllowed) {
        PlotObject *dragged = dragObject();
        // Looked up again by kind and number and then compared by address, so that neither a label
        // that has left the plot nor another one with the same number is moved.
        auto *label = dragged ? dynamic_cast<PlotText *>(plot->findPlotElement_withId(PlotObject::TextKind, dragged->objId()))
                              : nullptr;
        if (!label || label != dragged)
            return false;
        // The offset is in view units, so it is added before the conversion to data coordinates.
        label->setPt(plot->pixToPt(at + label->dragOffset()));
        plot->setNeedsRange(true);
        plot->setUndoActionName(QStringLiteral("Text Drag"));
        selectObject(label, 1);
        return true;
    }
    // Any other drop makes a new label from the transferred commands. The drop point is set after
    // they are applied, so it wins over a position they may contain.
    auto label = std::make_shared<PlotText>(PlotHeader::localized(QStringLiteral("Text")));
    PlotDocument::applyCommandBlock(*label, QString::fromUtf8(data.data(PlotText::PasteboardType)));
    plot->removeRestorePlotElement(label);
    label->setPt(plot->pixToPt(at));
    plot->setUndoActionName(QStringLiteral("Add Text"));
    selectObject(label.get(), 1);
    return true;
}

bool PlotView::dropShape(const QMimeData &data, const QPointF &at, bool fromThisView, bool moveAllowed)
{
    PlotHeader *plot = plotObjects();
    if (fromThisView && moveAllowed) {
        // Only the shape this view recorded moves, and only while it is still in the plot.
        PlotObject *dragged = dragObject();
        PlotObject *found = dragged ? plot->findPlotElement_withId(dragged->ptag(), dragged->objId()) : nullptr;
        if (!found || found != dragged || !PlotShapes::moveDraggedShape(*found, at))
            return false;
        plot->setUndoActionName(QStringLiteral("Drag Arrow"));
        selectObject(found, 1);
        return true;
    }
    // Any other drop makes a new shape. Text that yields none is refused here, before the plot has
    // been touched.
    std::shared_ptr<PlotObject> shape = PlotShapes::shapeFromText(*plot, QString::fromUtf8(data.data(PlotShapes::pasteboardType())));
    if (!shape)
        return false;
    plot->removeRestorePlotElement(shape);
    // Placed by the middle of its ends, so the copy is centred on the mouse whatever position its
    // text gave.
    PlotShapes::centreOn(*shape, at);
    plot->setUndoActionName(QStringLiteral("Add Arrow"));
    selectObject(shape.get(), 1);
    return true;
}

// Tries the text as a table first. If that fails, several lines count as a faulty table and are
// reported, while one line replaces the label under the mouse or becomes a new text on the frame.
bool PlotView::dropText(const QString &text, const QPointF &at)
{
    PlotHeader *plot = plotObjects();
    QVariantMap info;
    if (m_document && m_document->readTable(text, info))
        return true;
    const QStringList lines = textLines(text);
    // Blank lines at the end are gone by now, so a single word copied with its line end still
    // counts as one line.
    if (lines.size() > 1) {
        // The document's failed attempt left its reason in the map; a general wording stands in
        // when there is none.
        const QString error = info.value(QStringLiteral("error")).toString();
        const QString message = PlotDocument::localized(QStringLiteral("The plot table formatting is invalid: %1"))
                                    .arg(error.isEmpty() ? PlotDocument::localized(QStringLiteral("(unexpected error)")) : error);
        if (m_document)
            m_document->returnError(-1708, message);
        PlotDocument::criticalAlert(dropAlertMessage(), message, QWidget::window());
        return false;
    }
    const QString line = lines.isEmpty() ? QString() : lines.first();
    PlotObject *hit = objectAtPt(at);
    if (auto *label = dynamic_cast<PlotLabels *>(hit); label && !line.isEmpty()) {
        label->setLabel(line);
        plot->setUndoActionName(QStringLiteral("Plot Text Change"));
        return true;
    }
    if (hit && hit->ptag() == PlotObject::FrameKind && !line.isEmpty()) {
        plot->addPlotTextObj_at(line, plot->pixToPt(at));
        return true;
    }
    PlotDocument::criticalAlert(dropAlertMessage(),
                                PlotDocument::localized(QStringLiteral("See help for required format of dragged data.")),
                                QWidget::window());
    return false;
}

// Reads the files in order and stops at the first that fails; tables read before that one stay in
// the document.
bool PlotView::dropFiles(const QList<QUrl> &urls)
{
    for (const QUrl &url : urls) {
        QFile file(url.toLocalFile());
        if (!file.open(QIODevice::ReadOnly)) {
            // The message is put off to the next turn of the event loop, so the drop can be
            // answered first and the source does not wait for the user.
            QTimer::singleShot(0, m_document, [doc = m_document] { if (doc) doc->badImportFile(nullptr); });
            return false;
        }
        const QByteArray bytes = file.readAll();
        QString text;
        // Pure ASCII needs no decoding. One byte of 0x80 or above sends the whole file through the
        // UTF-8 decoder, which refuses a file with invalid sequences.
        const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return (unsigned char)c < 0x80; });
        if (ascii) {
            text = QString::fromLatin1(bytes);
        } else {
            QStringDecoder utf8(QStringDecoder::Utf8);
            text = utf8(bytes);
            // To be asked after the assignment above, since that is what runs the decoder.
            if (utf8.hasError()) {
                QTimer::singleShot(0, m_document, [doc = m_document] { if (doc) doc->badImportFile(nullptr); });
                return false;
            }
        }
        QVariantMap info;
        if (!m_document->readTable(text, info)) {
            // The map is captured by value because the local one is gone by the time the message
            // is shown.
            QTimer::singleShot(0, m_document, [doc = m_document, info] { if (doc) doc->badImportFile(&info); });
            return false;
        }
    }
    return true;
}

// ---- printing

bool PlotView::print(const QString &pdfPath)
{
    PlotHeader *plot = plotObjects();
    if (!plot)
        return false;
    QPrinter printer;
    // Set before the dialog opens, so it starts from the page layout saved with the plot.
    if (m_document)
        printer.setPageLayout(m_document->printSettings().pageLayout);
    // One view unit is one point on paper, as in the PDF export, so the text is measured and
    // placed the same way as it is on screen.
    printer.setResolution(72);
    if (!pdfPath.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfPath);
    } else {
        QPrintDialog panel(&printer, this);
        if (panel.exec() != QDialog::Accepted)
            return false;
        if (m_document) {
            // What the user chose is saved with the plot.
            PlotPrintSettings settings;
            settings.pageLayout = printer.pageLayout();
            settings.printer = {{QStringLiteral("printerName"), printer.printerName()},
                                {QStringLiteral("copies"), printer.copyCount()},
                                {QStringLiteral("colorMode"), int(printer.colorMode())},
                                {QStringLiteral("duplex"), int(printer.duplex())}};
            m_document->setPrintSettings(settings);
        }
    }
    QPainter painter;
    // Page layout, resolution and output must all be settled by now, as they cannot be relied on
    // to change once painting has begun.
    if (!painter.begin(&printer))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    PlotPicture::drawOnPage(*plot, printer, painter, bounds());
    painter.end();
    setNeedsDisplay();
    return true;
}

// ---- notifications

void PlotView::registerObservers()
{
    // The names may be registered once only; a second round would run every handler twice for each
    // notification.
    if (m_observing)
        return;
    m_observing = true;
    NotificationCenter &center = NotificationCenter::defaultCenter();
    auto observe = [&](const QStringList &names, void (PlotView::*handler)(const void *)) {
        // The null object means notifications from all senders, including objects of other plots.
        // Every handler therefore has to check that the object belongs to this one.
        for (const QString &name : names)
            center.addObserver(this, name, nullptr, [this, handler](const Notification &n) { (this->*handler)(n.object); });
    };
    observe(newScaleNames(), &PlotView::updatePlotNewScale);
    observe(newRangeNames(), &PlotView::updatePlotNewRange);
    observe(sameScaleNames(), &PlotView::updatePlotSameScale);
    observe({Wz::ElementAddOrDelete}, &PlotView::updateAfterAddOrDelete);
}

void PlotView::updatePlotNewScale(const void *object)
{
    PlotHeader *plot = plotObjects();
    if (!plot || !plot->contains(static_cast<const PlotObject *>(object)))
        return;
    // The redraw alone would use the old scale; the flag has it worked out anew.
    plot->setNeedsScale(true);
    setNeedsDisplay();
}

void PlotView::updatePlotNewRange(const void *object)
{
    PlotHeader *plot = plotObjects();
    if (!plot || !plot->contains(static_cast<const PlotObject *>(object)))
        return;
    plot->setNeedsRange(true);
    m_suspendState = RedrawThenRefresh;
    setNeedsDisplay();
}

void PlotView::updatePlotSameScale(const void *object)
{
    PlotHeader *plot = plotObjects();
    if (!plot || !plot->contains(static_cast<const PlotObject *>(object)))
        return;
    setNeedsDisplay();
}

// Handles both directions with one notification: the range is marked for a new calculation, and an
// object that was selected is deselected.
void PlotView::updateAfterAddOrDelete(const void *object)
{
    PlotHeader *plot = plotObjects();
    // The object may just have left the list, so its own display list link decides.
    const auto *element = static_cast<const PlotObject *>(object);
    if (!plot || !element || (element->header() != plot && !plot->contains(element)))
        return;
    if (plot->selectedObject() == element)
        selectObject(nullptr, 1);
    plot->setNeedsRange(true);
    // A running suspension must stay in force, or the next paint would read the list while it is
    // being filled; resumeDrawing asks for the refresh later.
    if (m_suspendState != Suspended)
        m_suspendState = RedrawThenRefresh;
    setNeedsDisplay();
}
