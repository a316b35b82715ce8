/*
 * Assembles the window of one plot document and forwards its toolbar and menu commands to that
 * document, which does the actual work. The constructor creates the view, attaches window and view
 * to the document, then builds the toolbar, whose read-out labels are handed over for the document
 * to fill. A saved plot size is applied twice through fitViewTo: once with the toolbar in place,
 * and again after addDocumentMenus, because the menu bar takes height of its own. Later activation
 * changes move the keyboard focus, refill a visible inspector and end in-place editing.
 */
#include "xyplot/window/PlotWindow.h"

#include "platform/window/ToolbarCustomizeDialog.h"
#include "xyplot/PlotHeader.h"
#include "xyplot/window/InspectorController.h"
#include "xyplot/window/PlotDocument.h"
#include "xyplot/window/PlotView.h"

#include <QAction>
#include <QEvent>
#include <QFontDialog>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

PlotWindow::PlotWindow(PlotDocument *document)
    : DocumentWindow(document)
    , m_plot(document)
{
    setObjectName(QStringLiteral("PlotWindow"));
    m_view = new PlotView(document, this);
    setCentralWidget(m_view);
    // The document learns of its window and view here, ahead of the later steps that call into it:
    // making toolbar items, showSize and windowControllerDidLoadNib.
    document->attachWindow(this, m_view);
    // The first plot window of a user opens at a size that shows a plot; later ones where the last was.
    resize(720, 600);
    setFrameAutosaveName(QStringLiteral("Plot"));
    connect(this, &DocumentWindow::windowWillClose, this, [this] { InspectorController::checkInspector(this); });

    // The label is a child of the view but in no layout, so it floats over the plot at a fixed
    // corner. The view keeps a guarded pointer to it; ownership stays with the parent.
    auto *live = new QLabel(m_view);
    live->setObjectName(QStringLiteral("liveSize"));
    live->setStyleSheet(QStringLiteral("QLabel { background: rgba(255,255,230,220); border: 1px solid gray; padding: 2px; }"));
    live->move(8, 8);
    live->resize(200, 22);
    live->hide();
    m_view->setLiveSizeField(live);

    // The toolbar has to exist before fitViewTo, which measures the room the bars take, and before
    // showSize, whose fields are created with the "DisplaySize" item.
    setupToolBar();
    const QSizeF saved = document->plotObjects()->getPlotSize();
    // A width of 1 or less counts as no saved size, and the window then keeps the frame set above.
    // Otherwise the size is also remembered, for the second fit in addDocumentMenus.
    if (saved.width() > 1) {
        m_savedViewSize = saved.toSize();
        fitViewTo(m_savedViewSize);
    }
    m_view->setFocus(Qt::OtherFocusReason);
    document->showSize();
    document->windowControllerDidLoadNib(this);
    // A freshly made plot is not edited, whatever its set-up registered.
    QTimer::singleShot(100, document, [document] { document->updateChangeCount(Document::ChangeCleared); });
}

PlotWindow::~PlotWindow() = default;

// Returns the upper label first. The layout makes both labels children of the item and the toolbar
// takes ownership of the item, so the pointers stay valid as long as that item does.
std::pair<QLabel *, QLabel *> PlotWindow::addReadouts(const QString &id, const QString &tip, const QString &first,
                                                      const QString &second)
{
    auto *item = new QWidget;
    item->setObjectName(id);
    item->setToolTip(tip);
    auto *layout = new QVBoxLayout(item);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(0);
    QLabel *labels[2] = {new QLabel, new QLabel};
    labels[0]->setObjectName(first);
    labels[1]->setObjectName(second);
    for (QLabel *label : labels) {
        label->setMinimumWidth(90);
        layout->addWidget(label);
    }
    m_toolBar->addWidget(item);
    return {labels[0], labels[1]};
}

// The order matters: the item set needs the toolbar, and the loop needs the item set, because
// addStandardItem reaches m_items when it makes the customise item.
void PlotWindow::setupToolBar()
{
    m_toolBar = addToolBar(tr("Plot"));
    m_toolBar->setObjectName(QStringLiteral("plotToolBar"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    const QStringList allowed = m_plot->toolbarAllowedItemIdentifiers();
    m_items = new ToolbarItemSet(m_toolBar, {allowed, m_plot->toolbarDefaultItemIdentifiers(), {},
                                             [](const QString &id) { return toolBarItemLabel(id); }});
    // Every allowed item is made once; the user's choice then shows some of them in its order.
    for (const QString &id : allowed) {
        // Spacers are named by the item set itself, so no action is made for them here.
        if (ToolbarItemSet::spacerIds().contains(id))
            continue;
        // Counting the actions first tells the item set where the new one begins: with four
        // actions present, the item made next has index 4.
        const qsizetype before = m_toolBar->actions().size();
        // The document gets the first chance to make an item; a false answer means the window
        // makes its standard one.
        if (!m_plot->setCustomItem(m_toolBar, id))
            addStandardItem(id);
        m_items->addLast(id, before);
    }
    m_items->showSavedAndInstall();
}

QString PlotWindow::toolBarItemLabel(const QString &id)
{
    static const QHash<QString, const char *> labels{{QStringLiteral("ShowInspector"), "Show Inspector"},
                                                     {QStringLiteral("ExportPDF"), "Export PDF"},
                                                     {QStringLiteral("ImportPlot"), "Import Plot"},
                                                     {QStringLiteral("AddTextLabel"), "Add Text"},
                                                     {QStringLiteral("AddArrow"), "Add Shape"},
                                                     {QStringLiteral("DisplaySize"), "Display Plot Size"},
                                                     {QStringLiteral("MouseLocation"), "Display Mouse Location"},
                                                     {QStringLiteral("AddPlotTool"), "Add Data Set"},
                                                     {QStringLiteral("PlottingProgress"), "Plot Progress"}};
    // An id missing from the table yields a null pointer, which becomes an empty name. The table
    // holds the English text, so the translation is looked up at each call.
    const char *label = labels.value(id);
    return label ? PlotDocument::localized(QString::fromUtf8(label)) : QString();
}

// Makes one item by its id. The read-outs and the shape button are widgets with their own helpers,
// the plain commands go through the local add function, and an id that matches no branch adds
// nothing.
void PlotWindow::addStandardItem(const QString &id)
{
    PlotDocument *doc = m_plot;
    // The connection stores its own copy of the action and has the window as context, so it is
    // dropped when the window is destroyed.
    auto add = [this](const QString &id, const QString &label, const QString &tip, QStyle::StandardPixmap icon,
                      std::function<void()> action) {
        QAction *item = m_toolBar->addAction(style()->standardIcon(icon), label);
        item->setObjectName(id);
        item->setToolTip(tip);
        connect(item, &QAction::triggered, this, action);
        return item;
    };

    if (id == u"MouseLocation") {
        auto [x, y] = addReadouts(id, tr("The x-y location of the mouse pointer when over the plot"),
                                  QStringLiteral("showXLoc"), QStringLiteral("showYLoc"));
        // The same placeholder as the view shows for a point outside the plot, so the fields read
        // correctly before the first mouse move.
        x->setText(tr("x: ---"));
        y->setText(tr("y: ---"));
        doc->setLocationFields(x, y);
    } else if (id == u"AddTextLabel") {
        add(id, tr("Add Text"), tr("Add text label to the plot"), QStyle::SP_FileDialogDetailedView,
            [doc] { doc->addPlotText(); });
    } else if (id == u"AddArrow") {
        addShapeButton();
    } else if (id == u"AddPlotTool") {
        add(id, tr("Add Data Set"), tr("Add data set to the plot"), QStyle::SP_FileDialogNewFolder,
            [doc] { doc->addDataSet(); });
    } else if (id == u"DisplaySize") {
        auto [w, h] = addReadouts(id, tr("The size of the plot"), QStringLiteral("showXSize"), QStringLiteral("showYSize"));
        doc->setSizeFields(w, h);
    } else if (id == u"ShowInspector") {
        add(id, tr("Inspector"), tr("Show inspector window"), QStyle::SP_FileDialogInfoView,
            [doc] { doc->openInspector(); });
    } else if (id == u"ExportPDF") {
        add(id, tr("Export PDF"), tr("Save plot as PDF file"), QStyle::SP_DialogSaveButton,
            [doc] { doc->saveGraphics(); });
    } else if (id == u"ImportPlot") {
        add(id, tr("Import Plot"), tr("Import plot data"), QStyle::SP_DialogOpenButton, [doc] { doc->importPlotData(); });
    } else if (id == ToolbarItemSet::customizeId) {
        m_items->addCustomizeItem();
    } else if (id == ToolbarItemSet::printId) {
        add(id, tr("Print"), tr("Print your plot"), QStyle::SP_DialogSaveButton, [doc] { doc->print(); });
    }
}

void PlotWindow::addShapeButton()
{
    PlotDocument *doc = m_plot;
    // "Add Shape": a click adds an arrow, holding the button opens the menu of shapes.
    m_addArrow = new QToolButton;
    m_addArrow->setObjectName(QStringLiteral("AddArrow"));
    m_addArrow->setText(tr("Add Shape"));
    m_addArrow->setToolTip(tr("Add shape to the plot"));
    m_addArrow->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    m_addArrow->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_addArrow->setPopupMode(QToolButton::DelayedPopup);
    auto *shapes = new QMenu(tr("Add Shape"), m_addArrow);
    shapes->setObjectName(QStringLiteral("AddShapeMenu"));
    struct ShapeItem
    {
        const char *title;
        const char *tip;
    };
    // The position in this table is the shape code passed to addPlotArrow: 0 is the arrow, 4 the
    // line. The Plot menu in addDocumentMenus lists its titles in the same order, so a change here
    // must be made there too.
    static const ShapeItem items[] = {{"Add Arrow", "Add arrow to the plot"},
                                      {"Add Double Arrow", "Add double arrow to the plot"},
                                      {"Add Rectangle", "Add rectangle to the plot"},
                                      {"Add Oval", "Add oval to the plot"},
                                      {"Add Line", "Add line to the plot"}};
    for (int tag = 0; tag < 5; ++tag) {
        // The tag is captured by value; a reference would dangle once the loop has ended.
        QAction *item = shapes->addAction(tr(items[tag].title), this, [doc, tag] { doc->addPlotArrow(tag); });
        // The object name stays in English while the visible title is translated, so a lookup by
        // name works in any language.
        item->setObjectName(QString::fromUtf8(items[tag].title));
        item->setToolTip(tr(items[tag].tip));
        item->setData(tag);
    }
    shapes->setToolTipsVisible(true);
    m_addArrow->setMenu(shapes);
    connect(m_addArrow, &QToolButton::clicked, this, [doc] { doc->addPlotArrow(0); });
    m_toolBar->addWidget(m_addArrow);
}

void PlotWindow::fitViewTo(const QSize &viewSize)
{
    // The window is the view's size plus whatever the layout gives the bars around it.
    if (QLayout *frame = layout()) {
        // Forces a pending layout to run now; otherwise the view's size read below could predate a
        // bar that was just added.
        frame->invalidate();
        frame->activate();
    }
    // Everything that is not view keeps its size. With a window of 720 x 600, a view of 720 x 540
    // and a wanted size of 500 x 400, the window becomes 500 x 460.
    resize(size() + viewSize - m_view->size());
}

void PlotWindow::addDocumentMenus(QMenuBar *bar)
{
    // The menu bar, once the application has filled it, takes its room from the view: the
    // window grows by it, so that the plot keeps the size it was saved with.
    if (m_savedViewSize.isValid()) {
        // A zero timer runs after control returns to the event loop, when the caller has finished
        // filling the bar. Clearing the size afterwards makes it invalid, so a later call does not
        // undo the user's own resizing.
        QTimer::singleShot(0, this, [this] {
            fitViewTo(m_savedViewSize);
            m_savedViewSize = QSize();
        });
    }

    PlotDocument *doc = m_plot;
    QMenu *plot = bar->addMenu(tr("&Plot"));
    plot->setObjectName(QStringLiteral("PlotMenu"));
    plot->addAction(tr("Add Text"), this, [doc] { doc->addPlotText(); });
    QMenu *shapes = plot->addMenu(tr("Add Shape"));
    const char *titles[] = {"Add Arrow", "Add Double Arrow", "Add Rectangle", "Add Oval", "Add Line"};
    for (int tag = 0; tag < 5; ++tag)
        shapes->addAction(tr(titles[tag]), this, [doc, tag] { doc->addPlotArrow(tag); });
    plot->addAction(tr("Add Data Set"), this, [doc] { doc->addDataSet(); });
    plot->addAction(tr("Import Plot"), this, [doc] { doc->importPlotData(); });
    plot->addSeparator();
    plot->addAction(tr("Delete"), QKeySequence::Delete, this, [doc] { doc->deleteSelection(); });
    const char *arrange[] = {"Bring to Front", "Bring Forward", "Send Backward", "Send to Back"};
    // The document's arrange codes start at 1, hence the shifted index: 1 is "Bring to Front" and
    // 4 is "Send to Back".
    for (int code = 1; code <= 4; ++code)
        plot->addAction(tr(arrange[code - 1]), this, [doc, code] { doc->arrangeObject(code); });
    plot->addSeparator();
    plot->addAction(tr("Export PDF…"), this, [doc] { doc->saveGraphics(); });
    plot->addAction(tr("Export Data…"), this, [doc] { doc->exportData(); });
    plot->addAction(tr("Print…"), QKeySequence::Print, this, [doc] { doc->print(); })->setToolTip(tr("Print your plot"));
    plot->addSeparator();
    plot->addAction(tr("Show Inspector"), this, [doc] { doc->openInspector(); });
}

QFontDialog *PlotWindow::fontPanel()
{
    // The guarded pointer turns null if the dialog is destroyed, in which case the next call makes
    // a new one.
    if (!m_fontPanel) {
        m_fontPanel = new QFontDialog(this);
        m_fontPanel->setObjectName(QStringLiteral("fontPanel"));
        // Without buttons there is nothing to confirm, so each change of the current font goes
        // straight to the document.
        m_fontPanel->setOption(QFontDialog::NoButtons);
        PlotDocument *doc = m_plot;
        connect(m_fontPanel, &QFontDialog::currentFontChanged, this, [doc](const QFont &font) { doc->changeWzFont(font); });
    }
    return m_fontPanel;
}

void PlotWindow::changeEvent(QEvent *event)
{
    DocumentWindow::changeEvent(event);
    // A change event can arrive while there is no view yet, hence the null test.
    if (event->type() != QEvent::ActivationChange || !m_view)
        return;
    if (isActiveWindow()) {
        m_view->setFocus(Qt::ActiveWindowFocusReason);
        // The inspector shows the main plot window's plot.
        const InspectorController *inspector = InspectorController::shared();
        // The inspector may not have been created, and filling it is skipped while it is hidden.
        if (auto *plot = qobject_cast<PlotDocument *>(document()); plot && inspector && inspector->isVisible())
            plot->fillInspector();
    } else {
        // Without an argument this saves and closes the current in-place editor, so typed text is
        // kept when the user switches windows.
        m_view->removePopupField();
    }
    m_view->setNeedsDisplay();
}
