/*
 * Shows and edits the properties of one plot in a tabbed tool window, of which one shared instance
 * serves the plots in turn. Data flows in two directions: refreshNow copies the model into the
 * controls, and the controls' signals change the model through userChange, which wraps each change
 * in an undo group. The m_filling flag and blocked signals keep the first direction from setting
 * off the second. The plot's objects are held as plain pointers, rebound by fillProperties_inPlot
 * and dropped by forgetHeader, so handlers look them up when they run and do nothing when they are
 * null. Changes made elsewhere arrive as notifications and are gathered into one refresh on a
 * later pass of the event loop.
 */
#include "xyplot/window/InspectorController.h"

#include "platform/Alerts.h"
#include "platform/UndoManager.h"
#include "platform/UndoRegistrationOff.h"
#include "platform/window/DocumentWindow.h"
#include "xyplot/PlotArray.h"
#include "xyplot/PlotArrow.h"
#include "xyplot/PlotAxisLabels.h"
#include "xyplot/PlotFrame.h"
#include "xyplot/PlotLabels.h"
#include "xyplot/PlotText.h"
#include "xyplot/window/PlotDocument.h"
#include "platform/window/ColorWell.h"
#include "platform/window/WindowFrame.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <cmath>

InspectorController *InspectorController::s_shared = nullptr;

namespace {

QString tr_(const char *english)
{
    return PlotHeader::localized(QString::fromUtf8(english));
}

/// Every control of a tree keeps quiet while the inspector fills it from the model.
class BlockAll
{
public:
    explicit BlockAll(QWidget *root)
    {
        // The search covers all descendants but not the root itself. Each blocker restores the
        // state it found when it is destroyed, so leaving the scope that holds this object turns
        // the signals back on.
        for (QObject *child : root->findChildren<QObject *>())
            m_blockers.emplace_back(std::make_unique<QSignalBlocker>(child));
    }

private:
    std::vector<std::unique_ptr<QSignalBlocker>> m_blockers;
};

void setChecked(QCheckBox *box, bool on)
{
    // This and the setters below write only on a difference. A refresh follows nearly every
    // change, and rewriting a line edit would move its cursor and drop its selection while the
    // user works in it.
    if (box->isChecked() != on)
        box->setChecked(on);
}

void setColor(ColorWell *well, const QColor &color)
{
    if (well->color() != color)
        well->setColor(color);
}

/// A number field gets the number when it shows another one, or nothing.
void setNumber(QLineEdit *field, double value)
{
    // The comparison uses the number as rounded to 7 digits. A value of 1/3 gives "0.3333333",
    // which matches the field on the next refresh; compared with the full value it would differ
    // each time and the text would be rewritten. A typed "1.50" also stays, since it reads as 1.5.
    // An empty or unreadable field is replaced.
    const QString text = QString::number(value, 'g', 7);
    bool ok = false;
    const double shown = field->text().toDouble(&ok);
    if (!ok || shown != text.toDouble())
        field->setText(text);
}

void setText(QLineEdit *field, const QString &text)
{
    if (field->text() != text)
        field->setText(text);
}

void setOpacity(QDoubleSpinBox *box, double opacity)
{
    // The box rounds to two decimals, so an opacity of 0.667 is held as 0.67 and set again at each
    // refresh. Signals are blocked then, which keeps the rounded 0.67 from going back into the
    // model.
    if (box->value() != opacity)
        box->setValue(opacity);
}

void setIndex(QComboBox *combo, int index)
{
    if (combo->currentIndex() != index)
        combo->setCurrentIndex(index);
}

QDoubleSpinBox *opacityBox()
{
    auto *box = new QDoubleSpinBox;
    box->setRange(0, 1);
    box->setSingleStep(0.05);
    box->setDecimals(2);
    return box;
}


} // namespace

// ---- the shared inspector

InspectorController *InspectorController::shared()
{
    return s_shared;
}

InspectorController *InspectorController::sharedOrNew()
{
    // The instance has no parent and lives on while its window is closed. It is deleted by
    // checkInspector when the last visible plot window goes, so callers should fetch the pointer
    // again and not keep it.
    if (!s_shared)
        s_shared = new InspectorController;
    return s_shared;
}

void InspectorController::select(int tab)
{
    if (s_shared)
        s_shared->m_tabs->setCurrentIndex(tab);
}

int InspectorController::currentTabIndex()
{
    // -1 stands for "no inspector", which no tab index can equal.
    return s_shared ? s_shared->m_tabs->currentIndex() : -1;
}

void InspectorController::editSelection()
{
    if (!s_shared)
        return;
    // Switching tabs emits currentChanged only when the index differs. The direct call below it
    // checks the pane also when the table tab was already in front.
    s_shared->m_tabs->setCurrentIndex(TableTab);
    s_shared->checkEditPane();
}

void InspectorController::selectInDataTab(int dataSetId)
{
    if (!s_shared)
        return;
    // The menu is refilled for the new selection in this pass; choose only once that is done.
    QPointer<InspectorController> inspector(s_shared);
    QTimer::singleShot(0, s_shared, [inspector, dataSetId] {
        if (inspector)
            inspector->selectInDataTabNow(dataSetId);
    });
}

void InspectorController::hideInspector()
{
    // Closing only hides the window here: s_shared stays set and the controls keep their binding,
    // so the same instance can be shown again.
    if (s_shared)
        s_shared->close();
}

void InspectorController::resetEditStyle()
{
    if (s_shared)
        s_shared->setEditStyle();
}

namespace {

bool isPlotWindow(const QWidget *window)
{
    // Null passes through both casts and answers false, as does a document window whose document
    // is not a plot.
    const auto *documentWindow = qobject_cast<const DocumentWindow *>(window);
    return documentWindow && qobject_cast<const PlotDocument *>(documentWindow->document());
}

} // namespace

void InspectorController::checkInspector(const QWidget *closing)
{
    if (!s_shared || closing == s_shared || !isPlotWindow(closing))
        return;
    // The closing window may still be visible at this point, so it is left out by pointer. One
    // other visible plot window is enough to keep the inspector; hidden ones do not count.
    for (const QWidget *window : QApplication::topLevelWidgets()) {
        if (window != closing && window->isVisible() && isPlotWindow(window))
            return;
    }
    InspectorController *inspector = s_shared;
    // The shared pointer is cleared before close and delete, so that whatever runs during them,
    // such as the hide event, finds no shared inspector and cannot reach one that is being
    // destroyed.
    s_shared = nullptr;
    inspector->close();
    delete inspector;
}

void InspectorController::mainWindowChanged(const QWidget *window)
{
    // Only document windows count as main: the plot windows' own sheets and panels do not.
    if (qobject_cast<const DocumentWindow *>(window) && !isPlotWindow(window))
        close();
}

InspectorController::InspectorController(QWidget *parent)
    : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("PlotInspector"));
    setWindowTitle(tr_("Plot Inspector"));
    m_tabs = new QTabWidget(this);
    // The order of these calls fixes the tab indices that select, currentTabIndex and constants
    // such as TableTab work with. A new tab in the middle shifts those after it, so both have to
    // change together.
    m_tabs->addTab(makeAxisTab(0), tr_("X Axis"));
    m_tabs->addTab(makeAxisTab(1), tr_("Y Axis"));
    m_tabs->addTab(makeFrameTab(), tr_("Frame"));
    m_tabs->addTab(makeObjectTab(), tr_("Object"));
    m_tabs->addTab(makeDataTab(), tr_("Data"));
    m_tabs->addTab(makeExpressionTab(), tr_("Plot"));
    m_tabs->addTab(makeTableTab(), tr_("Table"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    // Connected only after the tabs exist: adding the first tab already changes the current index
    // from -1 to 0, and the handler would then run on a half-built window.
    connect(m_tabs, &QTabWidget::currentChanged, this, &InspectorController::tabAboutToChange);
    setTransformAxis(0);
    WindowFrame::restore(this, QStringLiteral("PlotInspectorWindow"));
    // The focus window is null when the whole application loses focus. That case matches no
    // widget, so switching to another program does not close the inspector, while focusing a
    // document window that is no plot does.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *focus) {
        for (const QWidget *window : QApplication::topLevelWidgets()) {
            if (focus && window->windowHandle() == focus)
                mainWindowChanged(window);
        }
    });

    // Every plot object's change comes back as a "Wz" notification, from the inspector, undo, a
    // script or the view alike: one refresh per pass of the event loop brings the controls up.
    // While a worker fills the plot's data sets (drawing suspended) nothing is read; the plot
    // refills the inspector when it draws again.
    m_observer = NotificationCenter::defaultCenter().addObserver(this, QString(), nullptr, [this](const Notification &n) {
        // A notification posted during a fill is ignored through m_filling; otherwise a fill that
        // causes one would schedule the next fill, and so on without end.
        if (n.name.startsWith(u"Wz") && m_header && !m_filling && !m_header->drawingSuspended())
            scheduleRefresh();
    });
}

InspectorController::~InspectorController()
{
    // A hidden window had its frame stored by the Hide branch of event(), so only a visible one
    // needs it here. The observer has to be removed because its callback captures this object.
    if (isVisible())
        WindowFrame::save(this, QStringLiteral("PlotInspectorWindow"));
    NotificationCenter::defaultCenter().removeObserver(m_observer);
    if (s_shared == this)
        s_shared = nullptr;
}

bool InspectorController::event(QEvent *event)
{
    // Leaving the window is treated as the end of editing the comments, so they are stored before
    // the user goes on in another window.
    if (event->type() == QEvent::WindowDeactivate)
        saveChangedComments();
    // A spontaneous hide comes from the window system, for example when the window is minimised.
    // Only a hide asked for by the program stores the frame.
    if (event->type() == QEvent::Hide && !event->spontaneous())
        WindowFrame::save(this, QStringLiteral("PlotInspectorWindow"));
    return QWidget::event(event);
}

// ---- building the tabs

QWidget *InspectorController::makeAxisTab(int axis)
{
    // Both axis tabs come from this one function. The index picks the entry of m_axis filled here
    // and, in the handlers, the matching entry of m_scale and m_title: 0 for x and 1 for y.
    AxisControls &c = m_axis[std::size_t(axis)];
    auto *tab = new QWidget;
    auto *layout = new QVBoxLayout(tab);

    c.rangeBox = new QGroupBox(tr_("Range"));
    auto *range = new QGridLayout(c.rangeBox);
    c.automatic = new QCheckBox(tr_("Automatic"));
    c.log = new QCheckBox(tr_("Log"));
    c.withZero = new QCheckBox(tr_("Include zero"));
    c.ticksIn = new QCheckBox(tr_("Ticks inside"));
    c.ticksOut = new QCheckBox(tr_("Ticks outside"));
    // The row number is also the tag given to changeRangeCell and the index updateWindow fills
    // from: 0 minimum, 1 maximum, 2 interval, 3 minor ticks. Reordering the captions alone would
    // send a typed number to the wrong property.
    const char *captions[4] = {"Minimum", "Maximum", "Interval", "Minor ticks"};
    for (int tag = 0; tag < 4; ++tag) {
        c.range[std::size_t(tag)] = new QLineEdit;
        range->addWidget(new QLabel(tr_(captions[tag])), tag, 0);
        range->addWidget(c.range[std::size_t(tag)], tag, 1);
    }
    range->addWidget(c.automatic, 0, 2);
    range->addWidget(c.log, 1, 2);
    range->addWidget(c.withZero, 2, 2);
    range->addWidget(c.ticksIn, 3, 2);
    range->addWidget(c.ticksOut, 4, 2);
    layout->addWidget(c.rangeBox);

    c.titleBox = new QGroupBox(tr_("Title"));
    auto *title = new QFormLayout(c.titleBox);
    c.title = new QLineEdit;
    c.titleColor = new ColorWell;
    c.titleFont = new QPushButton(tr_("Font…"));
    c.labelColor = new ColorWell;
    c.labelFont = new QPushButton(tr_("Font…"));
    title->addRow(tr_("Title"), c.title);
    title->addRow(tr_("Title color"), c.titleColor);
    title->addRow(tr_("Title font"), c.titleFont);
    title->addRow(tr_("Tick label color"), c.labelColor);
    title->addRow(tr_("Tick label font"), c.labelFont);
    layout->addWidget(c.titleBox);
    layout->addStretch();

    // The handlers capture the axis number, not the scale object. The scale belongs to whichever
    // plot is bound at the moment of the signal, and the tab outlives many of them.
    auto scale = [this, axis]() -> PlotObject * { return m_scale[std::size_t(axis)]; };
    // Turns a change that takes an object and a value into a slot: it finds the current scale,
    // skips the call when there is none, and runs the change inside userChange. The generic
    // parameters let one wrapper serve the check boxes' int and the wells' colour.
    auto onScale = [this, axis](auto change) {
        return [this, axis, change](auto value) {
            if (PlotAxisLabels *s = m_scale[std::size_t(axis)])
                userChange([&] { change(*s, value); });
        };
    };
    for (int tag = 0; tag < 4; ++tag)
        connectField(c.range[std::size_t(tag)], scale, [tag](PlotObject &o, const QString &text) {
            static_cast<PlotAxisLabels &>(o).changeRangeCell(tag, text);
        });
    connect(c.automatic, &QCheckBox::stateChanged, this, onScale([](PlotAxisLabels &s, int v) { s.changeAutomatic(v); }));
    connect(c.log, &QCheckBox::stateChanged, this, onScale([](PlotAxisLabels &s, int v) { s.changeIsLog(v); }));
    connect(c.withZero, &QCheckBox::stateChanged, this, onScale([](PlotAxisLabels &s, int v) { s.changeWithZero(v); }));
    connect(c.ticksIn, &QCheckBox::stateChanged, this, onScale([](PlotAxisLabels &s, int v) { s.changeTicksInside(v); }));
    connect(c.ticksOut, &QCheckBox::stateChanged, this, onScale([](PlotAxisLabels &s, int v) { s.changeTicksOutside(v); }));
    connect(c.labelColor, &ColorWell::colorChanged, this,
            onScale([](PlotAxisLabels &s, const QColor &color) { s.changeColor(color); }));

    // Titles follow each keystroke in the plot; the change itself is made when the field is left.
    connectField(
        c.title, [this, axis]() -> PlotObject * { return m_title[std::size_t(axis)]; },
        [](PlotObject &o, const QString &text) { static_cast<PlotLabels &>(o).changeAxisTitleText(text); },
        axis == 0 ? PlotObject::TextField::XAxisTitle : PlotObject::TextField::YAxisTitle);
    connect(c.titleColor, &ColorWell::colorChanged, this, [this, axis](const QColor &color) {
        if (PlotLabels *t = m_title[std::size_t(axis)])
            userChange([&] { t->changeColor(color); });
    });
    connect(c.titleFont, &QPushButton::clicked, this, [this, axis] {
        if (PlotLabels *t = m_title[std::size_t(axis)])
            t->getFontPanel();
    });
    connect(c.labelFont, &QPushButton::clicked, this, [this, axis] {
        if (PlotAxisLabels *scale = m_scale[std::size_t(axis)])
            scale->getFontPanel();
    });
    return tab;
}

QWidget *InspectorController::makeFrameTab()
{
    FrameControls &c = m_frameControls;
    auto *tab = new QWidget;
    auto *form = new QFormLayout(tab);
    c.lineWidth = new QLineEdit;
    c.tickLength = new QLineEdit;
    c.patternSpacing = new QLineEdit;
    c.majorTicks = new QCheckBox(tr_("Major grid"));
    c.minorTicks = new QCheckBox(tr_("Minor grid"));
    c.frameColor = new ColorWell;
    c.tickColor = new ColorWell;
    c.backgroundColor = new ColorWell;
    c.edgeColor = new ColorWell;
    c.backgroundOpacity = opacityBox();
    c.edgeOpacity = opacityBox();
    c.separateEdgeColor = new QCheckBox(tr_("Separate edge color"));
    c.frameType = new QButtonGroup(tab);
    auto *box = new QRadioButton(tr_("Box"));
    auto *axes = new QRadioButton(tr_("Axes"));
    // The ids carry meaning: they go unchanged to changeAxisStyle, and updateWindow picks button 1
    // for a frame with a box and button 0 for axes.
    c.frameType->addButton(box, 1);
    c.frameType->addButton(axes, 0);
    c.xOrigin = new QLineEdit;
    c.yOrigin = new QLineEdit;
    c.axesLabels = new QCheckBox(tr_("Labels on axes"));
    auto *style = new QHBoxLayout;
    style->addWidget(box);
    style->addWidget(axes);
    form->addRow(tr_("Frame style"), style);
    form->addRow(tr_("Line width"), c.lineWidth);
    form->addRow(tr_("Tick length"), c.tickLength);
    form->addRow(tr_("Pattern spacing"), c.patternSpacing);
    form->addRow(c.majorTicks, c.minorTicks);
    form->addRow(tr_("Frame color"), c.frameColor);
    form->addRow(tr_("Tick color"), c.tickColor);
    form->addRow(tr_("Background"), c.backgroundColor);
    form->addRow(tr_("Background opacity"), c.backgroundOpacity);
    form->addRow(c.separateEdgeColor);
    form->addRow(tr_("Edge color"), c.edgeColor);
    form->addRow(tr_("Edge opacity"), c.edgeOpacity);
    form->addRow(tr_("Axes x origin"), c.xOrigin);
    form->addRow(tr_("Axes y origin"), c.yOrigin);
    form->addRow(c.axesLabels);

    auto frame = [this]() -> PlotObject * { return m_frame; };
    // The same wrapping as for the axis scales, with m_frame read at the time of the signal, so a
    // plot without a frame or no plot at all makes the controls do nothing.
    auto onFrame = [this](auto change) {
        return [this, change](auto value) {
            if (m_frame)
                userChange([&] { change(*m_frame, value); });
        };
    };
    using F = PlotFrame;
    connectField(c.lineWidth, frame, [](PlotObject &o, const QString &t) { o.changeLineWidth(t); });
    connectField(c.tickLength, frame, [](PlotObject &o, const QString &t) { static_cast<F &>(o).changeTickSize(t); });
    connectField(c.patternSpacing, frame,
                 [](PlotObject &o, const QString &t) { static_cast<F &>(o).changePatternSpacing(t); });
    connectField(c.xOrigin, frame, [](PlotObject &o, const QString &t) { static_cast<F &>(o).changeXOrigin(t); });
    connectField(c.yOrigin, frame, [](PlotObject &o, const QString &t) { static_cast<F &>(o).changeYOrigin(t); });
    connect(c.majorTicks, &QCheckBox::stateChanged, this, onFrame([](F &f, int v) { f.changeMajorTicks(v); }));
    connect(c.minorTicks, &QCheckBox::stateChanged, this, onFrame([](F &f, int v) { f.changeMinorTicks(v); }));
    connect(c.separateEdgeColor, &QCheckBox::stateChanged, this, onFrame([](F &f, int v) { f.changeSepEdgeColor(v); }));
    // A check box reports 0 when cleared and 2 when set, so the state is compared with 0 to get a
    // bool.
    connect(c.axesLabels, &QCheckBox::stateChanged, this, onFrame([](F &f, int v) { f.changeAxesLabels(v != 0); }));
    // idClicked comes from a click only. Checking a button by program, as updateWindow does, does
    // not emit it.
    connect(c.frameType, &QButtonGroup::idClicked, this, onFrame([](F &f, int tag) { f.changeAxisStyle(tag); }));
    connect(c.frameColor, &ColorWell::colorChanged, this, onFrame([](F &f, const QColor &v) { f.changeColor(v); }));
    connect(c.tickColor, &ColorWell::colorChanged, this, onFrame([](F &f, const QColor &v) { f.changeTickColor(v); }));
    connect(c.backgroundColor, &ColorWell::colorChanged, this,
            onFrame([](F &f, const QColor &v) { f.changeBackgroundColor(v); }));
    connect(c.edgeColor, &ColorWell::colorChanged, this, onFrame([](F &f, const QColor &v) { f.changeEdgeColor(v); }));
    // A spin box reports each step and, while a number is typed, each intermediate value. Every
    // one of them passes through userChange as a change of its own.
    connect(c.backgroundOpacity, &QDoubleSpinBox::valueChanged, this,
            onFrame([](F &f, double v) { f.changeTransparency(v); }));
    connect(c.edgeOpacity, &QDoubleSpinBox::valueChanged, this,
            onFrame([](F &f, double v) { f.changeEdgeTransparency(v); }));
    return tab;
}

QWidget *InspectorController::makeObjectTab()
{
    // Three pages share this tab: text labels, data sets together with shapes, and a page for when
    // neither is selected. updateObject picks the page by the type of m_current, and the handlers
    // repeat that type test, so a signal from a page that no longer fits finds no target.
    m_objectViews = new QStackedWidget;

    m_textObjectView = new QWidget;
    auto *labelForm = new QFormLayout(m_textObjectView);
    m_labelText = new QLineEdit;
    m_labelColor = new ColorWell;
    m_labelFont = new QPushButton(tr_("Font…"));
    labelForm->addRow(tr_("Label"), m_labelText);
    labelForm->addRow(tr_("Color"), m_labelColor);
    labelForm->addRow(tr_("Font"), m_labelFont);
    connect(m_labelFont, &QPushButton::clicked, this, [this] {
        if (auto *label = dynamic_cast<PlotText *>(m_current))
            label->getFontPanel();
    });
    connectField(
        m_labelText, [this]() -> PlotObject * { return dynamic_cast<PlotText *>(m_current); },
        [](PlotObject &o, const QString &t) { static_cast<PlotLabels &>(o).changeAxisTitleText(t); },
        PlotObject::TextField::TextLabel);
    connect(m_labelColor, &ColorWell::colorChanged, this, [this](const QColor &color) {
        if (auto *label = dynamic_cast<PlotText *>(m_current))
            userChange([&] { label->changeColor(color); });
    });

    ArrayControls &c = m_arrayControls;
    m_arrayObjectView = new QWidget;
    auto *layout = new QVBoxLayout(m_arrayObjectView);
    auto *top = new QFormLayout;
    // updateArrayProperties finds this layout again by its name in order to hide the data set row
    // for shapes. Renaming it on one side only would leave that row showing.
    top->setObjectName(QStringLiteral("arrayTop"));
    c.name = new QLineEdit;
    c.select = new QComboBox;
    top->addRow(tr_("Name"), c.name);
    top->addRow(tr_("Data set"), c.select);
    layout->addLayout(top);

    c.lineBox = new QGroupBox(tr_("Plot Line"));
    auto *line = new QFormLayout(c.lineBox);
    c.line = new QComboBox;
    // Items 0 to 4 stand for line types 1 to 5 when the menu is filled, and the last item stands
    // for no line. There is no separator, unlike in the menu of the sheet that adds a data set.
    c.line->addItems({tr_("Solid"), tr_("Dotted"), tr_("Dashed"), tr_("Dash-dot"), tr_("Filled"), tr_("None")});
    c.lineColor = new ColorWell;
    c.lineWidth = new QLineEdit;
    c.pattern = new QComboBox;
    c.pattern->addItems({tr_("Plain"), tr_("Pattern 1"), tr_("Pattern 2"), tr_("Pattern 3"), tr_("Pattern 4"),
                         tr_("Pattern 5"), tr_("Pattern 6")});
    line->addRow(tr_("Line"), c.line);
    line->addRow(tr_("Color"), c.lineColor);
    line->addRow(tr_("Width"), c.lineWidth);
    line->addRow(tr_("Fill pattern"), c.pattern);
    layout->addWidget(c.lineBox);

    c.symbolBox = new QGroupBox(tr_("Plot Symbols"));
    auto *symbol = new QFormLayout(c.symbolBox);
    c.symbol = new QComboBox;
    // In the order of the symbol codes from the square on: item i is symbol 'symB' + i.
    c.symbol->addItems({tr_("Square"), tr_("Circle"), tr_("Diamond"), tr_("Triangle"), tr_("Inverted triangle"),
                        tr_("Right triangle"), tr_("Left triangle"), tr_("Vertical bar"), tr_("Horizontal bar"),
                        tr_("Plus"), tr_("Star"), tr_("None")});
    c.symbolSize = new QLineEdit;
    c.symbolLineWidth = new QLineEdit;
    c.symbolLineColor = new ColorWell;
    c.symbolFill = new ColorWell;
    c.fillOpacity = opacityBox();
    c.shapeType = new QComboBox;
    // In the order of the shape codes: the item index is the code.
    c.shapeType->addItems({tr_("Arrow"), tr_("Double arrow"), tr_("Rectangle"), tr_("Oval"), tr_("Line")});
    symbol->addRow(tr_("Shape"), c.shapeType);
    symbol->addRow(tr_("Symbol"), c.symbol);
    symbol->addRow(tr_("Size"), c.symbolSize);
    symbol->addRow(tr_("Stroke width"), c.symbolLineWidth);
    symbol->addRow(tr_("Stroke color"), c.symbolLineColor);
    symbol->addRow(tr_("Fill"), c.symbolFill);
    symbol->addRow(tr_("Fill opacity"), c.fillOpacity);
    layout->addWidget(c.symbolBox);

    c.errorBox = new QGroupBox(tr_("Error Bars"));
    auto *errors = new QFormLayout(c.errorBox);
    c.barType = new QComboBox;
    // The item index is the error bar type less 1, so "Error bars" shows type 1 and "Box" shows
    // type 3.
    c.barType->addItems({tr_("Error bars"), tr_("Mean and deviation"), tr_("Box"), tr_("Box and whiskers"),
                         tr_("Violin"), tr_("Violin and whiskers")});
    c.errorBarSize = new QLineEdit;
    c.errorBarLineWidth = new QLineEdit;
    c.statsTolerance = new QLineEdit;
    c.errorBarLineColor = new ColorWell;
    c.boxFillColor = new ColorWell;
    c.boxOpacity = opacityBox();
    c.hideErrorBars = new QCheckBox(tr_("Hide"));
    errors->addRow(tr_("Show"), c.barType);
    errors->addRow(tr_("Size"), c.errorBarSize);
    errors->addRow(tr_("Line width"), c.errorBarLineWidth);
    errors->addRow(tr_("Line color"), c.errorBarLineColor);
    errors->addRow(tr_("Group tolerance"), c.statsTolerance);
    errors->addRow(tr_("Box fill"), c.boxFillColor);
    errors->addRow(tr_("Box opacity"), c.boxOpacity);
    errors->addRow(c.hideErrorBars);
    layout->addWidget(c.errorBox);
    layout->addStretch();

    // Shapes pass this cast too, since they are PlotArray objects with another ptag. The controls
    // on this page that suit both kinds therefore need no second set of handlers.
    auto set = [this]() -> PlotObject * { return dynamic_cast<PlotArray *>(m_current); };
    auto onSet = [this](auto change) {
        return [this, change](auto value) {
            if (auto *s = dynamic_cast<PlotArray *>(m_current))
                userChange([&] { change(*s, value); });
        };
    };
    using A = PlotArray;
    connectField(c.name, set, [](PlotObject &o, const QString &t) { static_cast<A &>(o).changePlotName(t); });
    connectField(c.lineWidth, set, [](PlotObject &o, const QString &t) { o.changeLineWidth(t); });
    connectField(c.symbolSize, set, [](PlotObject &o, const QString &t) { static_cast<A &>(o).changeSymSize(t); });
    connectField(c.errorBarSize, set, [](PlotObject &o, const QString &t) { static_cast<A &>(o).changeErrBarSize(t); });
    connectField(c.statsTolerance, set,
                 [](PlotObject &o, const QString &t) { static_cast<A &>(o).changeStatsTolerance(t); });
    connectField(c.symbolLineWidth, set,
                 [](PlotObject &o, const QString &t) { static_cast<A &>(o).changeSymLineWidth(t); });
    connectField(c.errorBarLineWidth, set,
                 [](PlotObject &o, const QString &t) { static_cast<A &>(o).changeErrBarLineWidth(t); });
    // The activated signal is sent for the user's choice only, also when the same item is chosen
    // again; setting the index while filling does not send it.
    connect(c.line, &QComboBox::activated, this, onSet([](A &s, int i) { s.changeLine(i); }));
    connect(c.barType, &QComboBox::activated, this, onSet([](A &s, int i) { s.changeBarType(i); }));
    connect(c.symbol, &QComboBox::activated, this, onSet([](A &s, int i) { s.changeSymbol(i); }));
    connect(c.pattern, &QComboBox::activated, this, onSet([](A &s, int i) { s.changePattern(i); }));
    connect(c.shapeType, &QComboBox::activated, this, [this](int index) {
        if (auto *shape = dynamic_cast<PlotArrow *>(m_current))
            userChange([&] { shape->changeShape(index); });
    });
    connect(c.lineColor, &ColorWell::colorChanged, this, onSet([](A &s, const QColor &v) { s.changeColor(v); }));
    connect(c.symbolLineColor, &ColorWell::colorChanged, this,
            onSet([](A &s, const QColor &v) { s.changeSymLineColor(v); }));
    connect(c.errorBarLineColor, &ColorWell::colorChanged, this,
            onSet([](A &s, const QColor &v) { s.changeErrBarLineColor(v); }));
    connect(c.boxFillColor, &ColorWell::colorChanged, this, onSet([](A &s, const QColor &v) { s.changeBoxFillColor(v); }));
    connect(c.symbolFill, &ColorWell::colorChanged, this, onSet([](A &s, const QColor &v) { s.changeSymFillColor(v); }));
    connect(c.boxOpacity, &QDoubleSpinBox::valueChanged, this, onSet([](A &s, double v) { s.changeBoxTransparency(v); }));
    connect(c.fillOpacity, &QDoubleSpinBox::valueChanged, this,
            onSet([](A &s, double v) { s.changeFillTransparency(v); }));
    connect(c.hideErrorBars, &QCheckBox::stateChanged, this, onSet([](A &s, int v) { s.changeHideErrorBars(v); }));
    // Shared by the two data set menus. The choice is passed on by tag to the m_selectPlotArray
    // callback and changes no selection here. A negative tag names no data set and is ignored, as
    // is a choice made with no plot bound or no callback set.
    auto choose = [this](QComboBox *combo) {
        return [this, combo](int) {
            const int tag = menuTag(combo);
            if (m_header && m_selectPlotArray && tag >= 0)
                m_selectPlotArray(*m_header, tag);
        };
    };
    connect(c.select, &QComboBox::activated, this, choose(c.select));

    m_emptyObject = new QWidget;
    auto *empty = new QVBoxLayout(m_emptyObject);
    // With nothing suitable selected, this menu still lets the user get to a data set from the
    // inspector.
    m_altArraySelect = new QComboBox;
    empty->addWidget(m_altArraySelect);
    empty->addStretch();
    connect(m_altArraySelect, &QComboBox::activated, this, choose(m_altArraySelect));

    m_objectViews->addWidget(m_textObjectView);
    m_objectViews->addWidget(m_arrayObjectView);
    m_objectViews->addWidget(m_emptyObject);
    m_objectViews->setCurrentWidget(m_emptyObject);
    return m_objectViews;
}

// ---- binding

void InspectorController::connectField(QLineEdit *field, std::function<PlotObject *()> target,
                                       std::function<void(PlotObject &, const QString &)> change,
                                       PlotObject::TextField kind)
{
    // textEdited reports typing only, not setText, and gives the object a preview for each
    // keystroke. editingFinished comes once, on Return or when the focus leaves. Typing "Time"
    // thus makes four preview calls and then one change in its own undo group. The target is asked
    // anew each time, because the selection may have moved between the two signals.
    connect(field, &QLineEdit::textEdited, this, [target, kind](const QString &text) {
        if (PlotObject *object = target())
            object->controlTextDidChange(kind, text);
    });
    connect(field, &QLineEdit::editingFinished, this, [this, field, target, change]() {
        if (PlotObject *object = target())
            userChange([&] { change(*object, field->text()); });
    });
}

void InspectorController::userChange(const std::function<void()> &change)
{
    if (m_filling)
        return;
    // The manager is fetched once, before the change, so that the group is closed on the manager
    // that opened it even if the change makes the inspector forget its plot. Without a manager the
    // change still runs, only ungrouped.
    UndoManager *manager = m_header ? m_header->undoManager() : nullptr;
    if (manager)
        manager->beginUndoGrouping();
    change();
    if (manager)
        manager->endUndoGrouping();
}

void InspectorController::bindObjects(PlotHeader *header)
{
    // A null header makes every lookup null, which is how forgetHeader unbinds all five objects.
    // An element that is missing or of another type also ends as null, and the handlers and
    // updateWindow test for that.
    auto find = [header](int kind) { return header ? header->findPlotElement(kind) : nullptr; };
    m_scale[0] = dynamic_cast<PlotAxisLabels *>(find(PlotObject::XAxisScaleKind));
    m_scale[1] = dynamic_cast<PlotAxisLabels *>(find(PlotObject::YAxisScaleKind));
    m_title[0] = dynamic_cast<PlotLabels *>(find(PlotObject::XAxisTitleKind));
    m_title[1] = dynamic_cast<PlotLabels *>(find(PlotObject::YAxisTitleKind));
    m_frame = dynamic_cast<PlotFrame *>(find(PlotObject::FrameKind));
    for (PlotObject *object : {static_cast<PlotObject *>(m_scale[0]), static_cast<PlotObject *>(m_scale[1]),
                               static_cast<PlotObject *>(m_title[0]), static_cast<PlotObject *>(m_title[1]),
                               static_cast<PlotObject *>(m_frame)}) {
        if (object)
            object->setTextPropertyChanged(false);
    }
}

// ---- filling

void InspectorController::fillProperties(PlotHeader *header)
{
    fillProperties_inPlot(header ? header->selectedObject() : nullptr, header);
}

void InspectorController::fillProperties_inPlot(PlotObject *object, PlotHeader *header)
{
    // Only a move to another object in the same plot asks willChangeArrayTo, and a refusal leaves
    // the inspector bound as it was. A move to another plot is not asked, and a refill for the
    // same selection has nothing to give up.
    const bool sameSelection = header == m_header && object == m_current;
    if (!sameSelection && m_header == header && !willChangeArrayTo(object))
        return;
    // Binding comes before the refresh, because refreshNow reads m_header, m_current and the
    // objects found by bindObjects.
    m_header = header;
    m_current = object;
    bindObjects(header);
    if (m_current)
        m_current->setTextPropertyChanged(false);
    refreshNow();
    // A refill for the same selection keeps table edits that are not replotted yet.
    if (!(sameSelection && m_tableChanged))
        updatePlotTable();
}

void InspectorController::forgetHeader(PlotHeader *header)
{
    // A call for a plot that is not shown is ignored, so one plot going away does not unbind
    // another. After this the controls keep their last values, but their handlers find no object,
    // and a refresh still waiting returns at its null test.
    if (m_header != header)
        return;
    m_header = nullptr;
    m_current = nullptr;
    bindObjects(nullptr);
}

void InspectorController::scheduleRefresh()
{
    // The flag joins requests: ten notifications in one pass start one timer. If refreshNow runs
    // directly before the timer fires, it clears the flag and the timer finds nothing left to do.
    if (m_refreshDue)
        return;
    m_refreshDue = true;
    QTimer::singleShot(0, this, [this] {
        if (m_refreshDue)
            refreshNow();
    });
}

void InspectorController::refreshNow()
{
    // Cleared before the early return, so a refresh that falls into suspended drawing is dropped
    // and not left pending. Later notifications could otherwise never start a new timer.
    m_refreshDue = false;
    if (!m_header || m_header->drawingSuspended())
        return;
    // Filling must neither reach the objects through the controls' signals nor leave an undo step.
    m_filling = true;
    UndoRegistrationOff quiet(m_header->undoManager());
    {
        // The inner scope ends the blocking before checkEditPane runs, so that the controls it
        // touches can signal again. The undo guard above lasts to the end of the function and
        // covers that call as well.
        BlockAll blocked(this);
        updateWindow();
        updateObject();
    }
    m_filling = false;
    checkEditPane();
}

void InspectorController::updateWindow()
{
    for (int i = 0; i < 2; ++i) {
        AxisControls &c = m_axis[std::size_t(i)];
        // An axis the plot lacks leaves its controls with their former values; its handlers do
        // nothing as long as the pointer is null.
        if (PlotAxisLabels *s = m_scale[std::size_t(i)]) {
            const AxisProps &a = s->axis();
            setNumber(c.range[0], a.dmin);
            setNumber(c.range[1], a.dmax);
            setNumber(c.range[2], a.dint);
            setNumber(c.range[3], a.dminor);
            setChecked(c.automatic, s->automatic());
            setChecked(c.log, s->isLog());
            setChecked(c.withZero, s->includeZero());
            setChecked(c.ticksIn, s->ticksInside());
            setChecked(c.ticksOut, s->ticksOutside());
            setColor(c.labelColor, s->color());
            // An automatic range is computed, so its four numbers are shown but cannot be typed.
            // Including zero matters only to the automatic range and is enabled the other way
            // round.
            for (QLineEdit *field : c.range)
                field->setEnabled(!s->automatic());
            c.withZero->setEnabled(s->automatic());
        }
        if (PlotLabels *t = m_title[std::size_t(i)]) {
            setText(c.title, t->label());
            setColor(c.titleColor, t->color());
        }
    }
    if (PlotFrame *f = m_frame) {
        FrameControls &c = m_frameControls;
        if (QAbstractButton *cell = c.frameType->button(f->frameWithBox() ? 1 : 0))
            cell->setChecked(true);
        setNumber(c.xOrigin, float(f->origin().x()));
        setNumber(c.yOrigin, float(f->origin().y()));
        // The origin and the labels on the axes apply only to the axes style, so a boxed frame
        // disables them.
        c.xOrigin->setEnabled(!f->frameWithBox());
        c.yOrigin->setEnabled(!f->frameWithBox());
        c.axesLabels->setEnabled(!f->frameWithBox());
        setNumber(c.lineWidth, f->objLineWidth());
        setNumber(c.tickLength, f->tickSize());
        setNumber(c.patternSpacing, f->patternSpacing());
        setChecked(c.majorTicks, f->majorGrid());
        setChecked(c.minorTicks, f->minorGrid());
        // The length stays editable while at least one of the two kinds of ticks is not drawn as a
        // grid; only both grids together disable it.
        c.tickLength->setEnabled(!(f->majorGrid() && f->minorGrid()));
        setColor(c.frameColor, f->color());
        setColor(c.tickColor, f->tickColor());
        setColor(c.backgroundColor, f->backgroundColor());
        setChecked(c.separateEdgeColor, f->useSeparateEdgeColor());
        setColor(c.edgeColor, f->edgeColor());
        setChecked(c.axesLabels, f->labelsOnAxes());
        // The model stores transparency and the boxes show opacity: a transparency of 0.25 appears
        // as 0.75.
        setOpacity(c.backgroundOpacity, 1 - f->transparency());
        setOpacity(c.edgeOpacity, 1 - f->edgeTransparency());
    }
    updateTransformArray();
    // Type 2 is the one the sheet for adding data sets treats as a bar plot; a function cannot be
    // plotted there. The header needs no test, since refreshNow returned early without one.
    m_dataControls.plotFunction->setEnabled(m_header->plotXType() != 2);
    updateEditDataMenu();
}

void InspectorController::updateObject()
{
    if (auto *label = dynamic_cast<PlotText *>(m_current)) {
        m_objectViews->setCurrentWidget(m_textObjectView);
        updateLabelProperties(*label);
    } else if (auto *set = dynamic_cast<PlotArray *>(m_current)) {
        m_objectViews->setCurrentWidget(m_arrayObjectView);
        updateArrayProperties(*set);
    } else {
        m_objectViews->setCurrentWidget(m_emptyObject);
        // No current object is passed, and the flag says so. The first item is then chosen
        // explicitly, so an earlier choice does not look like the present selection.
        fillMenu(m_altArraySelect, m_altArrayMenu, typeid(PlotArray), nullptr, true, 0);
        m_altArraySelect->setCurrentIndex(0);
    }
}

void InspectorController::updateLabelProperties(PlotLabels &label)
{
    setText(m_labelText, label.label());
    setColor(m_labelColor, label.color());
}

void InspectorController::updateArrayProperties(PlotArray &set)
{
    ArrayControls &c = m_arrayControls;
    // Anything that is not a data set is handled as a shape: it gets a fixed caption in place of a
    // name, no error bars, and group titles that speak of a shape.
    const bool shape = set.ptag() != PlotObject::DataSetKind;
    setText(c.name, shape ? tr_("Plot Shape") : set.plotName());
    c.name->setReadOnly(shape);
    c.errorBox->setVisible(!shape);
    c.symbolBox->setTitle(shape ? tr_("Shape Settings") : tr_("Plot Symbols"));
    c.lineBox->setTitle(shape ? tr_("Shape Line") : tr_("Plot Line"));
    setNumber(c.lineWidth, set.objLineWidth());
    setNumber(c.symbolSize, set.symbolSize());
    setNumber(c.errorBarSize, set.errorBarSize());
    setNumber(c.statsTolerance, set.statsTolerance());
    setNumber(c.symbolLineWidth, set.symbolLineWidth());
    setNumber(c.errorBarLineWidth, set.errorBarLineWidth());
    setColor(c.lineColor, set.color());
    // Type 1 selects item 0, "Solid", and the type for no line selects the last item, 5. Taking
    // the last position from the count keeps this right if line types are added before "None".
    setIndex(c.line, set.lineType() == PlotArray::NoLine ? c.line->count() - 1 : set.lineType() - 1);
    // The codes run on from the square, so the difference is the item index. With 12 items,
    // differences 0 to 10 are symbols; a negative one or one from 11 up selects item 11, "None".
    const int symbol = set.symbolType() - PlotArray::SymbolSquare;
    setIndex(c.symbol, symbol < 0 || symbol >= c.symbol->count() - 1 ? c.symbol->count() - 1 : symbol);
    setIndex(c.pattern, set.patternType());
    setColor(c.symbolLineColor, set.symbolLineColor());
    setColor(c.errorBarLineColor, set.errorBarLineColor());
    setColor(c.boxFillColor, set.boxFillColor());
    setOpacity(c.boxOpacity, 1 - set.boxTransparency());
    setColor(c.symbolFill, set.symbolFillColor());
    setOpacity(c.fillOpacity, 1 - set.transparency());
    if (auto *top = m_arrayObjectView->findChild<QFormLayout *>(QStringLiteral("arrayTop")))
        top->setRowVisible(c.select, !shape);
    updateSymbolControls(set);
    // The row is hidden for shapes, so the menu is filled only for a data set, with that set as
    // the current one.
    if (!shape)
        fillMenu(c.select, m_arrayMenu, typeid(PlotArray), &set, false, 0);
    setChecked(c.hideErrorBars, set.hideErrorBars());
    setIndex(c.barType, set.errorBarType() - 1);
    // Types from 3 up are the box and violin forms, which have an area to fill. Types 1 and 2 draw
    // none, so the fill controls are disabled.
    const bool boxes = set.errorBarType() >= 3;
    c.boxFillColor->setEnabled(boxes);
    c.boxOpacity->setEnabled(boxes);
}

void InspectorController::updateSymbolControls(const PlotArray &set)
{
    ArrayControls &c = m_arrayControls;
    // The cast relies on makeObjectTab having given this group box a form layout. Whole rows are
    // hidden through it, so the captions disappear together with their controls.
    auto *rows = static_cast<QFormLayout *>(c.symbolBox->layout());
    const bool shape = set.ptag() != PlotObject::DataSetKind;
    // A data set gets -1, so that neither test below matches and its line, size and symbol rows
    // all stay visible.
    const int type = shape ? set.shapeType() : -1;
    // Rectangles and ovals have no line of their own and no size; a line has no symbol at all.
    const bool boxed = type == PlotArrow::Rectangle || type == PlotArrow::Oval;
    const bool line = type == PlotArrow::Line;
    rows->setRowVisible(c.shapeType, shape);
    rows->setRowVisible(c.symbol, !shape);
    c.pattern->setEnabled(!shape);
    c.lineBox->setVisible(!boxed);
    rows->setRowVisible(c.symbolSize, !boxed && !line);
    // A rectangle thus keeps its stroke and fill rows but loses the line group and the size, while
    // a plain line keeps the line group and loses all of these.
    for (QWidget *control : {static_cast<QWidget *>(c.symbolLineWidth), static_cast<QWidget *>(c.symbolLineColor),
                             static_cast<QWidget *>(c.symbolFill), static_cast<QWidget *>(c.fillOpacity)})
        rows->setRowVisible(control, !line);
    if (shape)
        setIndex(c.shapeType, type);
}

void InspectorController::fillMenu(QComboBox *combo, PlotHeader::PopupMenu &menu, const std::type_info &type,
                                   const PlotObject *current, bool noCurrent, int style)
{
    if (!m_header)
        return;
    // The user's choice is the one to keep when the menu is filled again.
    if (combo->count() == int(menu.items.size()))
        menu.selectedIndex = combo->currentIndex();
    // The menu structure holds the items and the chosen index between fills, and the combo box
    // mirrors it. The user's position is copied in only when both have the same number of items,
    // since an index into a list of another length would point at a different entry.
    m_header->fillMenu(menu, type, current, noCurrent, style);
    combo->clear();
    // The tag travels as item data, so menuTag can tell which data set an entry means whatever its
    // position or title.
    for (const auto &item : menu.items)
        combo->addItem(item.title, item.tag);
    if (menu.selectedIndex >= 0)
        combo->setCurrentIndex(menu.selectedIndex);
}

int InspectorController::menuTag(const QComboBox *combo) const
{
    // A combo box with no current item, such as an empty one, has no data to read, so the prompt's
    // tag is returned in its place.
    return combo->currentIndex() >= 0 ? combo->currentData().toInt() : PlotHeader::PopupMenu::PromptTag;
}
