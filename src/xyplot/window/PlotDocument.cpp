/*
 * Connects one plot, held as a PlotHeader list of objects, with its window, view, clipboard,
 * files, alerts and the shared inspector. The list exists from construction, but window and view
 * arrive later through attachWindow, so either can be null. Editing commands change the list
 * first, then name the undo step, and after a paste select the new object in the view. Reading
 * fills the list, marks it for scaling and fits the window to the saved size. The inspector
 * reaches back through callbacks installed by fillInspector, and the display unit is cached once
 * for the whole process.
 */
#include "xyplot/window/PlotDocument.h"


#include "platform/DocumentController.h"
#include "platform/NotificationCenter.h"
#include "platform/UndoGroup.h"
#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"
#include "xyplot/PlotArchive.h"
#include "xyplot/PlotArrow.h"
#include "xyplot/PlotBatch.h"
#include "xyplot/PlotDataExport.h"
#include "xyplot/PlotFontObject.h"
#include "xyplot/PlotHeader.h"
#include "xyplot/PlotNotifications.h"
#include "xyplot/PlotObject.h"
#include "xyplot/PlotPicture.h"
#include "xyplot/PlotText.h"
#include "xyplot/window/AddDataSetPanel.h"
#include "xyplot/window/InspectorController.h"
#include "xyplot/window/PlotShapes.h"
#include "xyplot/window/PlotView.h"
#include "xyplot/window/PlotWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontDialog>
#include <QLabel>
#include <QMimeData>
#include <QSaveFile>
#include <QPointer>
#include <QTimer>

#include <atomic>
#include <cerrno>
#include <cstring>

const QString PlotDocument::TypeName = QStringLiteral("VKSPlotDocument");
const QString PlotDocument::FileExtension = QStringLiteral("wzltj");

namespace {

/// "Dimension units" read once; -1: read again.
std::atomic<int> displayUnits{-1};

// Codes 0, 1 and 2 stand for inches, centimetres and millimetres, and other values for points, as
// sizeInUnits applies them. The preference is read on first use and again after resetDisplayUnits;
// a negative preference is never cached and counts as points.
int units()
{
    int u = displayUnits.load();
    if (u < 0) {
        u = UserDefaults::standard().integerForKey(QStringLiteral("Dimension units"));
        displayUnits.store(u);
    }
    return u;
}

} // namespace

PlotDocument::PlotDocument(QObject *parent)
    : Document(parent)
    , m_plotObjects(std::make_unique<PlotHeader>())
{
    setFileType(TypeName);
    // The list must hold its basic objects before anything is added or read; readFromData puts
    // them back in the same way after clearing.
    m_plotObjects->addBasicObjects();
    NotificationCenter::defaultCenter().addObserver(this, Wz::FontPanelForObject, nullptr, [this](const Notification &n) {
        auto *object = static_cast<const PlotObject *>(n.object);
        // The notification reaches every open document, so only the one whose list contains the
        // object answers it.
        if (object && m_plotObjects->contains(object))
            fontPanelRequest(const_cast<PlotObject *>(object));
    });
    NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("WzDimensionsChange"), nullptr,
                                                    [this](const Notification &) {
                                                        // The cached unit has to go first, otherwise
                                                        // showSize would format the size in the old unit.
                                                        resetDisplayUnits();
                                                        showSize();
                                                    });
}

PlotDocument::~PlotDocument()
{
    // The observers capture this, so they must be removed before the members go away.
    NotificationCenter::defaultCenter().removeObserver(this);
    // shared() is used here and not sharedOrNew(), so closing a plot does not create an inspector
    // merely to tell it to forget the header.
    if (InspectorController *inspector = InspectorController::shared())
        inspector->forgetHeader(m_plotObjects.get());
    // The view may outlive the list for a moment while the window closes.
    m_plotObjects->setPlotView(nullptr);
}

void PlotDocument::showWindowFor(Document *document)
{
    auto *plot = qobject_cast<PlotDocument *>(document);
    if (!plot)
        return;
    PlotWindow *window = plot->m_window;
    // The new window is not stored here; m_window gets its value in attachWindow.
    if (!window)
        window = new PlotWindow(plot);
    window->show();
    window->raise();
    window->activateWindow();
}

PlotView *PlotDocument::plotView() const
{
    return m_plotView;
}

PlotWindow *PlotDocument::window() const
{
    return m_window;
}

// The header receives the view too, so the list and the document refer to the same one. The
// destructor takes the header's pointer back.
void PlotDocument::attachWindow(PlotWindow *window, PlotView *view)
{
    m_window = window;
    m_plotView = view;
    m_plotObjects->setPlotView(view);
}

QStringList PlotDocument::toolbarAllowedItemIdentifiers() const
{
    return {QStringLiteral("NSToolbarSeparatorItem"),    QStringLiteral("NSToolbarSpaceItem"),
            QStringLiteral("NSToolbarFlexibleSpaceItem"), QStringLiteral("NSToolbarCustomizeToolbarItem"),
            QStringLiteral("NSToolbarPrintItem"),        QStringLiteral("ShowInspector"),
            QStringLiteral("ExportPDF"),                 QStringLiteral("MouseLocation"),
            QStringLiteral("DisplaySize"),               QStringLiteral("ImportPlot"),
            QStringLiteral("AddTextLabel"),              QStringLiteral("AddArrow"),
            QStringLiteral("AddPlotTool")};
}

// These identifiers also appear in the allowed list above; a new default item needs an entry in
// both.
QStringList PlotDocument::toolbarDefaultItemIdentifiers() const
{
    return {QStringLiteral("MouseLocation"), QStringLiteral("AddTextLabel"),
            QStringLiteral("AddArrow"),      QStringLiteral("AddPlotTool"),
            QStringLiteral("NSToolbarFlexibleSpaceItem"), QStringLiteral("DisplaySize"),
            QStringLiteral("ShowInspector")};
}

bool PlotDocument::setCustomItem(QToolBar *, const QString &)
{
    return false;
}

QString PlotDocument::localized(const QString &english)
{
    return PlotHeader::localized(english);
}

void PlotDocument::beep() const
{
    QApplication::beep();
}

// Called at the start of commands that add, delete, paste, import, export graphics or print, so
// that an edit field left open in the view does not stay over a plot that is changing.
void PlotDocument::removePopupField()
{
    if (m_plotView)
        m_plotView->removePopupField();
}

// ---- size display

double PlotDocument::sizeInUnits(double points)
{
    // Sizes are kept in points, 72 to the inch: 144 points give 2 inches, 5.08 cm or 50.8 mm.
    switch (units()) {
    case 0: return points / 72;
    case 1: return points * 2.54 / 72;
    case 2: return points * 25.4 / 72;
    default: return points;
    }
}

// The pattern form of what formatSize does: two decimals for inches and centimetres, one for
// millimetres, none for points. Both must change together, or the same size would be shown with
// different precision.
QString PlotDocument::sizeNumberFormat()
{
    switch (units()) {
    case 0:
    case 1: return QStringLiteral("0.00;0.00;-0.00");
    case 2: return QStringLiteral("0.0;0.0;-0.0");
    default: return QStringLiteral("0;0;-0");
    }
}

// 100 points read "1.39" in inches, "3.53" in centimetres, "35.3" in millimetres and "100" in
// points.
QString PlotDocument::formatSize(double points)
{
    const double value = sizeInUnits(points);
    switch (units()) {
    case 0:
    case 1: return QString::number(value, 'f', 2);
    case 2: return QString::number(value, 'f', 1);
    default: return QString::number(value, 'f', 0);
    }
}

// A printf pattern for three numbers. The first two follow the precision of the current unit,
// while the one in parentheses keeps two decimals whatever the unit.
QString PlotDocument::liveFormat()
{
    switch (units()) {
    case 0:
    case 1: return QStringLiteral("%.2f X %.2f (%.2f)");
    case 2: return QStringLiteral("%.1f X %.1f (%.2f)");
    default: return QStringLiteral("%.0f X %.0f (%.2f)");
    }
}

void PlotDocument::resetDisplayUnits()
{
    displayUnits.store(-1);
}

void PlotDocument::showSize()
{
    // The size comes from the view, so without one the fields keep their text. Each field may also
    // be missing and is checked by itself.
    if (!m_plotView)
        return;
    if (m_showXSize)
        m_showXSize->setText(formatSize(m_plotView->width()));
    if (m_showYSize)
        m_showYSize->setText(formatSize(m_plotView->height()));
}

// ---- adding objects

void PlotDocument::addPlotText()
{
    removePopupField();
    m_plotObjects->addPlotTextObj();
}

void PlotDocument::addPlotArrow(int tag)
{
    removePopupField();
    PlotArrow::scriptAddShape(*m_plotObjects, tag, {});
}

// The sheet finishes later, through the callback, so this returns before anything has been added.
void PlotDocument::addDataSet()
{
    removePopupField();
    // The inspector would otherwise sit over the sheet and edit the plot beneath it.
    InspectorController::hideInspector();
    auto *panel = new AddDataSetPanel(*m_plotObjects, window());
    // The document may be closed while the sheet is open; the guarded pointer then turns null and
    // the result is dropped.
    QPointer<PlotDocument> self(this);
    panel->startSheet(window(), [self](AddDataSetPanel &sheet, std::optional<QVariantMap> info) {
        if (self && info)
            self->m_plotObjects->addDataSet(*info);
        // The callback is called with the sheet itself, so the panel is released through the event
        // loop and not deleted on the spot. This happens after a cancel too, when info is empty.
        sheet.deleteLater();
    });
}

void PlotDocument::arrangeObject(int code)
{
    // The document is marked as changed only when the list reports that the order really changed.
    if (m_plotObjects->arrangeObject(code))
        updateChangeCount(ChangeDone);
}

// Handles a menu tag: -1 does nothing, -2 clears the selection, and any other value is taken as
// the id of a data set. An id that is not found leaves the selection alone.
void PlotDocument::selectPlotArray(int tag)
{
    if (!m_plotView || tag == -1)
        return;
    if (tag == -2) {
        m_plotView->selectObject(nullptr, 1);
        return;
    }
    PlotObject *selected = m_plotObjects->selectedObject();
    // A data set that is already selected is not selected again.
    if (selected && selected->objId() == tag)
        return;
    if (PlotObject *dataSet = m_plotObjects->findPlotElement_withId(PlotObject::DataSetKind, tag))
        m_plotView->selectObject(dataSet, 1);
}

// ---- import

void PlotDocument::importPlotData()
{
    removePopupField();
    PanelRequest request;
    request.title = localized(QStringLiteral("Import Plot"));
    const QStringList paths = Alerts::runOpenPanel(request);
    if (paths.isEmpty())
        return;
    QFile file(paths.first());
    QVariantMap info;
    if (!file.open(QIODevice::ReadOnly)) {
        // The alert waits for the next pass of the event loop, after this command has returned.
        // Passing this as context drops the call if the document is destroyed first. A null info
        // stands for a file that could not be opened.
        QTimer::singleShot(0, this, [this] { badImportFile(nullptr); });
        return;
    }
    // info is captured by value, since the local variable is gone by the time the timer fires.
    if (!readTable(QString::fromUtf8(file.readAll()), info))
        QTimer::singleShot(0, this, [this, info] { badImportFile(&info); });
}

bool PlotDocument::readTable(const QString &text, QVariantMap &info)
{
    return m_plotObjects->readTable(text.isNull() ? QByteArray() : text.toUtf8(), &info);
}

void PlotDocument::badImportFile(const QVariantMap *info)
{
    const QString error = info ? info->value(QStringLiteral("error")).toString() : QString();
    // When the reader gave a reason, it is put in front of the hint to the help; otherwise the
    // detail is a general sentence about the format.
    const QString detail = info && !error.isEmpty()
                               ? localized(QStringLiteral("%1 See help for plot table requirements.")).arg(error)
                               : localized(QStringLiteral("See help for required format of imported files."));
    criticalAlert(localized(QStringLiteral("The selected file does not have a valid Brixholt table.")), detail, m_window);
}

// ---- clipboard

void PlotDocument::copy()
{
    PlotObject *selected = m_plotObjects->selectedObject();
    // With nothing selected the clipboard keeps its contents.
    if (!selected)
        return;
    auto *data = new QMimeData;
    selected->copyObject(*data);
    // The clipboard takes ownership of the data object, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
}

// The copy must come first, since deleting takes the object out of the plot. With no selection,
// copy does nothing and deleteSelection beeps.
void PlotDocument::cut()
{
    copy();
    deleteSelection();
}

void PlotDocument::deleteSelection()
{
    removePopupField();
    PlotObject *selected = m_plotObjects->selectedObject();
    if (!selected) {
        beep();
        return;
    }
    removePlotElement(selected);
}

void PlotDocument::removePlotElement(PlotObject *object)
{
    // The shared pointer keeps the object alive while it is taken out of the list. An object that
    // is not in this list gives null and is ignored.
    std::shared_ptr<PlotObject> shared = m_plotObjects->sharedObject(object);
    if (!shared)
        return;
    const int kind = shared->ptag();
    // The same call works in both directions: here the object is in the list and is removed, while
    // in pasteLabel and pasteShape it is new and is added.
    m_plotObjects->removeRestorePlotElement(shared);
    // The kind decides only the undo name; whatever is neither a data set nor a text is named as
    // an arrow.
    m_plotObjects->setUndoActionName(kind == PlotObject::DataSetKind ? QStringLiteral("Plot Delete")
                                     : kind == PlotObject::TextKind  ? QStringLiteral("Plot Text Delete")
                                                                     : QStringLiteral("Arrow Delete"));
}

void PlotDocument::applyCommandBlock(PlotObject &object, const QString &block)
{
    QString text = block;
    // Old Mac and Windows line ends both become line feeds. "a\r\nb" turns into "a\n\nb", and the
    // empty part between is skipped by the split.
    text.replace(u'\r', u'\n');
    const QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
    // The class header and the anchor are not ordinary commands. The caller deals with the anchor
    // at a moment of its own choosing, as pasteLabel does.
    for (const QString &line : lines) {
        // The same rule as the file's, so a label pasted keeps a text holding a tab whole.
        if (!line.startsWith(u"#beginClass::") && !line.startsWith(u"#setPoint"))
            object.applyCommandLine(line);
    }
}

void PlotDocument::paste()
{
    if (const QMimeData *data = QGuiApplication::clipboard()->mimeData())
        pasteFrom(*data);
}

// Builds a label from its command lines, adds it to the plot and only then places it.
// applyCommandBlock leaves out the anchor, which is found first and applied once the label is in
// the list.
void PlotDocument::pasteLabel(const QString &block)
{
    auto label = std::make_shared<PlotText>(localized(QStringLiteral("Text")));
    // The anchor line of the block is applied too: a label copied inside this plot stays in place.
    QString anchor;
    // If the block holds several anchor lines, the last one is used.
    for (const QString &line : block.split(u'\n')) {
        if (line.startsWith(u"#setPoint"))
            anchor = line;
    }
    applyCommandBlock(*label, block);
    m_plotObjects->removeRestorePlotElement(label);
    label->applyCommandLine(anchor);
    // The anchor must lie at least 12 pixels inside the plot's frame, or the label moves to the
    // centre. In a frame of 400 by 300 starting at (0, 0), an anchor at (5, 150) is outside 12 to
    // 388 and moves to (200, 150).
    const QRectF inside = m_plotObjects->plotRect().adjusted(12, 12, -12, -12);
    if (!inside.contains(m_plotObjects->ptToPix(label->pt())))
        label->setPt(m_plotObjects->pixToPt(m_plotObjects->plotRect().center()));
    m_plotObjects->setUndoActionName(QStringLiteral("Add Text"));
    if (m_plotView)
        m_plotView->selectObject(label.get(), 1);
}

void PlotDocument::pasteShape(const QString &block)
{
    // Text that does not describe a shape gives null; the list is then unchanged and the user
    // hears a beep.
    std::shared_ptr<PlotObject> shape = PlotShapes::shapeFromText(*m_plotObjects, block);
    if (!shape) {
        beep();
        return;
    }
    m_plotObjects->removeRestorePlotElement(shape);
    // The shape is placed after it has joined the list, and before the undo name is set, so adding
    // and placing go under one name.
    PlotShapes::placeInside(*shape, m_plotObjects->plotRect());
    m_plotObjects->setUndoActionName(QStringLiteral("Add Arrow"));
    if (m_plotView)
        m_plotView->selectObject(shape.get(), 1);
}

// Takes the most specific format on offer: a label, then a shape, then plain text. The private
// formats come first because plain text could carry no more than the wording or a table. Plain
// text becomes a label when it is a single line and a data table when it has several.
void PlotDocument::pasteFrom(const QMimeData &data)
{
    removePopupField();
    if (data.hasFormat(PlotText::PasteboardType)) {
        pasteLabel(QString::fromUtf8(data.data(PlotText::PasteboardType)));
        return;
    }
    if (data.hasFormat(PlotShapes::pasteboardType())) {
        pasteShape(QString::fromUtf8(data.data(PlotShapes::pasteboardType())));
        return;
    }
    if (!data.hasText())
        return;
    QString text = data.text();
    // The pairs must be replaced before the single returns; in the other order "a\r\nb" would gain
    // an empty line between a and b.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    // A line is often copied together with its line end. Without this trim, "Peak\n" would count
    // as several lines and be read as a table instead of becoming a label.
    while (text.endsWith(u'\n'))
        text.chop(1);
    if (!text.contains(u'\n')) {
        std::shared_ptr<PlotText> label = m_plotObjects->addPlotTextObj();
        label->setLabel(text);
        return;
    }
    QVariantMap info;
    if (readTable(text, info))
        return;
    const QString error = info.value(QStringLiteral("error")).toString();
    const QString message = localized(QStringLiteral("The plot table formatting is invalid: %1"))
                                .arg(error.isEmpty() ? localized(QStringLiteral("(unexpected error)")) : error);
    // The failure is both recorded on the document and shown to the user, so a caller that sees no
    // alert can still find the reason.
    returnError(-1708, message);
    infoAlert(localized(QStringLiteral("The current pasteboard does not appear to contain a table of data.")), message,
              m_window);
}

// ---- export and print

void PlotDocument::saveGraphics()
{
    removePopupField();
    PanelRequest request;
    request.title = localized(QStringLiteral("Export PDF"));
    request.extensions = {QStringLiteral("pdf")};
    request.fileName = displayName() + QStringLiteral(".pdf");
    const QString path = Alerts::runSavePanel(request);
    if (path.isEmpty())
        return;
    const QString error = writePdf(path);
    // writePdf returns a null string for success, so the test is isNull and not whether the text
    // is empty.
    if (!error.isNull())
        criticalAlert(localized(QStringLiteral("PDF file export error")), error);
}

QString PlotDocument::writePdf(const QString &path)
{
    // Without a view the bounds come from the list itself, so a plot with no window can still be
    // exported.
    const QRectF bounds = m_plotView ? m_plotView->bounds() : m_plotObjects->viewBounds();
    const QByteArray pdf = PlotPicture::pdfData(*m_plotObjects, bounds);
    if (m_plotView)
        m_plotView->setNeedsDisplay();
    // QSaveFile writes to a temporary file and replaces the target only on commit; a failure on
    // the way leaves an existing file as it was. When the drawing is empty, the file is not even
    // opened.
    QSaveFile file(path);
    QString reason;
    if (pdf.isEmpty())
        reason = localized(QStringLiteral("the plot could not be drawn"));
    else if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size() || !file.commit())
        reason = file.errorString();
    if (reason.isNull())
        return QString();
    return localized(QStringLiteral("Cannot save file '%1': %2")).arg(path, reason);
}

void PlotDocument::exportData()
{
    PanelRequest request;
    request.title = localized(QStringLiteral("Export Data"));
    request.extensions = {QStringLiteral("txt")};
    request.fileName = displayName() + QStringLiteral(".txt");
    const QString path = Alerts::runSavePanel(request);
    if (!path.isEmpty())
        writeData(path);
}

// Writes the table as UTF-8 and reports failure both by an alert and by false. An empty table
// stops before the file is opened, so an existing file is not replaced by nothing.
bool PlotDocument::writeData(const QString &path)
{
    const QString table = PlotDataExport::exportData(*m_plotObjects);
    const QString title = localized(QStringLiteral("Data export error"));
    if (table.isEmpty()) {
        criticalAlert(title, localized(QStringLiteral("No data are available for exporting.")), m_window);
        return false;
    }
    // Encoded beforehand because write returns a number of bytes, which must be compared with the
    // encoded length: a Greek mu is one unit in the QString but two bytes here.
    const QByteArray bytes = table.toUtf8();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        criticalAlert(title, localized(QStringLiteral("Cannot save file '%1': %2")).arg(path, file.errorString()), m_window);
        return false;
    }
    return true;
}

// False when there is no view, since printing goes through it.
bool PlotDocument::print(const QString &pdfPath)
{
    removePopupField();
    return m_plotView && m_plotView->print(pdfPath);
}

// ---- inspector and fonts

void PlotDocument::openInspector()
{
    emit inspectorRequested();
    InspectorController *inspector = InspectorController::sharedOrNew();
    inspector->show();
    inspector->raise();
    // Filled on the next pass, once the selection that asked for the inspector is in place.
    QPointer<PlotDocument> self(this);
    // The inspector is the context, so the call is dropped if it goes away, and the guarded
    // pointer covers the document closing in the meantime.
    QTimer::singleShot(0, inspector, [self] {
        if (self)
            self->fillInspector();
    });
}

// Points the shared inspector at this document. The callbacks are replaced on each fill, so the
// table pane acts on the plot shown last, and they are installed before fillProperties loads the
// panes.
void PlotDocument::fillInspector()
{
    InspectorController *inspector = InspectorController::shared();
    if (!inspector)
        return;
    QPointer<PlotDocument> self(this);
    // The inspector can outlive the document, so its callbacks hold a guarded pointer and not
    // this.
    inspector->setSelectPlotArray([self](PlotHeader &, int tag) {
        if (self)
            self->selectPlotArray(tag);
    });
    // Returns nothing on success and a map with the reason on failure, which changePlotArray in
    // the inspector shows as an alert. The change itself goes through the plot passed in; self is
    // needed only to record the error.
    inspector->setTableReplacer([self](PlotHeader &plot, PlotArray &dataSet, const QString &text) {
        std::optional<QVariantMap> failure = plot.changeArray(&dataSet, text);
        if (failure && self) {
            const QString error = failure->value(QStringLiteral("error")).toString();
            // A script's Replot sees the same failure the user's alert shows.
            self->returnError(-1708, localized(QStringLiteral("Plot formatting error: %1"))
                                         .arg(error.isEmpty() ? localized(QStringLiteral("(unexpected error)")) : error));
        }
        return failure;
    });
    inspector->fillProperties(m_plotObjects.get());
}

void PlotDocument::setInspectorObject(PlotObject *object)
{
    emit inspectorObjectChanged(object);
    InspectorController *inspector = InspectorController::shared();
    // The signal goes out in any case, but the shared inspector is refilled only while it shows
    // this plot; a selection made in one window must not take it away from another.
    if (inspector && inspector->currentHeader() == m_plotObjects.get())
        inspector->fillProperties_inPlot(object, m_plotObjects.get());
}

void PlotDocument::fontPanelRequest(PlotObject *object)
{
    auto *fonts = dynamic_cast<PlotFontObject *>(object);
    // Objects without a font of their own are ignored.
    if (!fonts)
        return;
    if (m_window)
        m_window->activateWindow();
    // Held weakly: changeWzFont locks it again later, so the open font panel does not keep a
    // deleted object alive.
    m_fontObject = m_plotObjects->sharedObject(object);
    QFontDialog *panel = m_window ? m_window->fontPanel() : nullptr;
    if (!panel)
        return;
    QFont shown = fonts->font();
    // The object keeps its size apart from its font, so the two are joined before the panel shows
    // them.
    shown.setPointSizeF(fonts->fontSize());
    // Showing the object's font is no change of it.
    m_showingFont = true;
    panel->setCurrentFont(shown);
    m_showingFont = false;
    panel->show();
    panel->raise();
}

void PlotDocument::changeWzFont(const QFont &font)
{
    std::shared_ptr<PlotObject> object = m_fontObject.lock();
    auto *fonts = dynamic_cast<PlotFontObject *>(object.get());
    // An object taken out of the plot can still be alive, for instance while the undo history
    // holds it, so a successful lock is not enough and membership in the list is checked too.
    if (m_showingFont || !fonts || !m_plotObjects->contains(fonts))
        return;
    // Font and size are two separate changes; the group makes them a single undo step.
    UndoGroup group(undoManager());
    fonts->setFont(font);
    // Qt gives -1 for a font whose size was set in pixels; the object then keeps the size it had.
    if (font.pointSizeF() > 0)
        fonts->setFontSize(float(font.pointSizeF()));
    m_plotObjects->setUndoActionName(QStringLiteral("Plot Font Change"));
}

void PlotDocument::returnError(int code, const QString &message)
{
    m_errorCode = code;
    m_errorMessage = message;
}

// ---- alerts

void PlotDocument::criticalAlert(const QString &message, const QString &detail, QObject *window)
{
    simpleOKAlert(message, detail, window, 2);
}

void PlotDocument::infoAlert(const QString &message, const QString &detail, QObject *window)
{
    simpleOKAlert(message, detail, window, 1);
}

void PlotDocument::simpleOKAlert(const QString &message, const QString &detail, QObject *window, int style,
                                 std::function<void(int)> done)
{
    // Style 2 is critical, and any other number is shown as informational.
    Alerts::simpleOKAlert(message, detail, window, style == 2 ? AlertStyle::Critical : AlertStyle::Informational,
                          std::move(done));
}

int PlotDocument::runInfoAlert(const QString &message, const QString &detail, const QString &defaultButton,
                               const QString &alternate, const QString &other)
{
    return Alerts::runButtonAlert(message, detail, AlertStyle::Informational, defaultButton, alternate, other);
}

int PlotDocument::runCriticalAlert(const QString &message, const QString &detail, const QString &defaultButton,
                                   const QString &alternate, const QString &other)
{
    return Alerts::runButtonAlert(message, detail, AlertStyle::Critical, defaultButton, alternate, other);
}

// ---- file

QByteArray PlotDocument::dataOfType(const QString &, QString *) const
{
    // Always the text form, whatever the save asked for.
    return m_plotObjects->documentText(m_printSettings.archive()).toUtf8();
}

// Files with the suffix "wzplt", in upper or lower case, may be either archives or text, so their
// contents decide which reader is used. Other files go to the base class.
bool PlotDocument::readFromPath(const QString &path, const QString &type, QString *error)
{
    if (QFileInfo(path).suffix().compare(u"wzplt", Qt::CaseInsensitive) == 0) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            *error = localized(QStringLiteral("The file %1 could not be opened: %2")).arg(path, file.errorString());
            return false;
        }
        // Older plot files are object archives; those that begin as text are plot documents of today.
        const QByteArray data = file.readAll();
        // Fewer than 4 bytes cannot be told apart as archive or text, so a file of 3 bytes is
        // refused before isArchive looks at it.
        if (data.size() < 4) {
            *error = localized(QStringLiteral("The file %1 is too short to be a plot document.")).arg(path);
            return false;
        }
        if (PlotArchive::isArchive(data)) {
            const std::optional<PlotArchive::Contents> contents = PlotArchive::read(data, error);
            if (!contents)
                return false;
            setDisplayList(*contents);
            return true;
        }
        return readFromData(data, type, error);
    }
    return Document::readFromPath(path, type, error);
}

// The archive counterpart of readFromData: the contents are already decoded, and this puts them in
// the list and brings scale, window and view up to date. Print settings are replaced only when the
// archive holds some.
void PlotDocument::setDisplayList(const PlotArchive::Contents &contents)
{
    PlotArchive::install(*m_plotObjects, contents);
    if (contents.printSettings)
        m_printSettings = *contents.printSettings;
    m_plotObjects->setNeedsScale(true);
    fitWindowToSavedSize();
    if (m_plotView)
        m_plotView->setNeedsDisplay();
}

void PlotDocument::fitWindowToSavedSize()
{
    const QSizeF saved = m_plotObjects->getPlotSize();
    // A width of 1 or less means that no usable size was saved, and the window keeps its own. The
    // size is rounded to whole pixels, so 500.6 by 300.2 becomes 501 by 300.
    if (m_window && saved.width() > 1)
        m_window->fitViewTo(saved.toSize());
}

// Replaces the whole contents of the list with what the data describes. The clear is needed
// because the constructor, or an earlier read in the case of a revert, has already filled it.
bool PlotDocument::readFromData(const QByteArray &data, const QString &, QString *error)
{
    // The text reader expects a list of the basic objects only.
    m_plotObjects->clear();
    m_plotObjects->addBasicObjects();
    QByteArray printArchive;
    if (!PlotBatch::readPlotText(data, *m_plotObjects, error, &printArchive))
        return false;
    if (!printArchive.isEmpty()) {
        // Print settings that cannot be read do not fail the document: a warning is logged and the
        // plot opens all the same.
        if (const std::optional<PlotPrintSettings> settings = PlotPrintSettings::unarchive(printArchive))
            m_printSettings = *settings;
        else
            qWarning().noquote() << localized(QStringLiteral("The print settings of %1 were written by another program "
                                                             "and could not be read; the standard settings are used."))
                                        .arg(displayName());
    }
    // Set after the objects are in place, so that the scale is worked out from the data just read.
    m_plotObjects->setNeedsScale(true);
    // A plot read again into its window (a revert) takes the size it was saved with.
    fitWindowToSavedSize();
    if (m_plotView)
        m_plotView->setNeedsDisplay();
    return true;
}
