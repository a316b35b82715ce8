// The inspector's data panes: the transform, cross-plot and fit controls, the expression plot
// and colour conversion, and the table pane with the prompts that protect unsaved table edits.
#include "xyplot/window/InspectorController.h"

#include "platform/Alerts.h"
#include "platform/UndoManager.h"
#include "xyplot/PlotArray.h"
#include "xyplot/PlotDefaults.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextOption>
#include <QVBoxLayout>

namespace {

// Interface text in these panes comes through PlotHeader::localized, the same lookup the plot
// itself uses, so QObject::tr and its translators play no part here.
QString tr_(const char *english)
{
    return PlotHeader::localized(QString::fromUtf8(english));
}

// The position in this array is the button id and also the code handed to PlotHeader::transform,
// so the order is fixed: "X * k" sits at 2 and must stay there. Entries 0 to 7 are rewritten for
// the y axis by insertAxis, while 8 and 9 get separate wording from setTransformAxis because they
// mean a different operation there.
const char *const kTransformTitles[10] = {"X + k", "X - k", "X * k", "X / k", "X ^ k",
                                          "log(X)", "log_k(X)", "k ^ X", "Swap with Y", "1, 2, 3,..."};

} // namespace

// The button ids and item data set here are not just positions in the layout: beginTransformation
// reads them back as the numbers it passes to the plot. Changing an id changes which operation
// runs.
QWidget *InspectorController::makeDataTab()
{
    DataControls &c = m_dataControls;
    auto *tab = new QWidget;
    auto *layout = new QVBoxLayout(tab);
    auto *top = new QFormLayout;
    c.transformArray = new QComboBox;
    top->addRow(tr_("Data set"), c.transformArray);
    auto *axes = new QHBoxLayout;
    c.selectAxis = new QButtonGroup(tab);
    // The row number becomes the button id and later the axis argument, 0 for X and 1 for Y.
    for (int row = 0; row < 2; ++row) {
        auto *cell = new QRadioButton(row == 0 ? QStringLiteral("X") : QStringLiteral("Y"));
        c.selectAxis->addButton(cell, row);
        axes->addWidget(cell);
    }
    c.selectAxis->button(0)->setChecked(true);
    top->addRow(tr_("Axis"), axes);
    c.transformConstant = new QLineEdit(QStringLiteral("1.0"));
    top->addRow(tr_("k or k(x,y)"), c.transformConstant);
    layout->addLayout(top);

    auto *matrix = new QGridLayout;
    c.transformType = new QButtonGroup(tab);
    for (int code = 0; code < 10; ++code) {
        auto *cell = new QRadioButton(QString::fromLatin1(kTransformTitles[code]));
        c.transformType->addButton(cell, code);
        // Titles run down the first column and then the second: code 3 lands in row 3, column 0,
        // and code 7 in row 2, column 1.
        matrix->addWidget(cell, code % 5, code / 5);
    }
    c.transformType->button(0)->setChecked(true);
    layout->addLayout(matrix);

    // These menus apply only to y, so they share one parent widget that setTransformAxis can show
    // or hide in a single call.
    c.yAxisMenus = new QWidget;
    auto *menus = new QFormLayout(c.yAxisMenus);
    menus->setContentsMargins(0, 0, 0, 0);
    c.crossPlotStyle = new QComboBox;
    const char *const styles[5] = {"Y vs. other Y", "Y + other Y", "Y - other Y", "Y * other Y", "Y / other Y"};
    // Cross-plot codes start at 100 to stay apart from the button codes 0 to 9. "Y * other Y" has
    // i = 3 and carries 103, which beginTransformation sends in place of 8.
    for (int i = 0; i < 5; ++i)
        c.crossPlotStyle->addItem(tr_(styles[i]), 100 + i);
    c.crossPlotArray = new QComboBox;
    c.fitPlotArray = new QComboBox;
    const char *const fits[10] = {"Interpolating spline", "Mean",          "Proportional (y = a x)", "Linear",
                                  "Quadratic",            "Cubic",         "Power law",
                                  "Exponential",          "Smoothing spline (k intervals)",
                                  "Exponential smoothing (weight k)"};
    for (int option = 0; option < 10; ++option)
        c.fitPlotArray->addItem(tr_(fits[option]), option);
    menus->addRow(tr_("Cross plot"), c.crossPlotStyle);
    menus->addRow(tr_("Against"), c.crossPlotArray);
    menus->addRow(tr_("Fit"), c.fitPlotArray);
    layout->addWidget(c.yAxisMenus);
    c.transform = new QPushButton(tr_("Transform"));
    layout->addWidget(c.transform);
    layout->addStretch();

    // idClicked follows clicks but not setChecked, so setTransformAxis can check a button itself
    // without being called again.
    connect(c.selectAxis, &QButtonGroup::idClicked, this, &InspectorController::setTransformAxis);
    // Picking from a menu also checks the button it belongs to, so Transform carries out what was
    // just chosen. The activated signal comes even when the same entry is picked again, and not
    // when code changes the index.
    connect(c.crossPlotStyle, &QComboBox::activated, this, [this] { m_dataControls.transformType->button(8)->setChecked(true); });
    connect(c.crossPlotArray, &QComboBox::activated, this, [this] { m_dataControls.transformType->button(8)->setChecked(true); });
    connect(c.fitPlotArray, &QComboBox::activated, this, [this] { m_dataControls.transformType->button(9)->setChecked(true); });
    connect(c.transform, &QPushButton::clicked, this, &InspectorController::beginTransformation);
    return tab;
}

// The fields start from the remembered m_plot values, which plotExpression updates only after the
// numbers have parsed; the pane therefore opens with the last expression that was accepted.
QWidget *InspectorController::makeExpressionTab()
{
    DataControls &c = m_dataControls;
    auto *tab = new QWidget;
    auto *layout = new QVBoxLayout(tab);
    auto *expression = new QGroupBox(tr_("Plot an expression"));
    auto *form = new QFormLayout(expression);
    c.functionExpr = new QLineEdit(m_plotExpr);
    c.functionXmin = new QLineEdit(QString::number(m_plotXmin));
    c.functionXmax = new QLineEdit(QString::number(m_plotXmax));
    c.functionPts = new QLineEdit(QString::number(m_plotPts));
    c.useLogSpacing = new QCheckBox(tr_("Logarithmic spacing"));
    c.useLogSpacing->setChecked(m_useLogSpacing);
    c.plotFunction = new QPushButton(tr_("Plot"));
    form->addRow(tr_("f(x)"), c.functionExpr);
    form->addRow(tr_("Minimum x"), c.functionXmin);
    form->addRow(tr_("Maximum x"), c.functionXmax);
    form->addRow(tr_("Points"), c.functionPts);
    form->addRow(c.useLogSpacing);
    form->addRow(c.plotFunction);
    layout->addWidget(expression);

    auto *conversion = new QGroupBox(tr_("Colors"));
    auto *row = new QHBoxLayout(conversion);
    c.colorScheme = new QComboBox;
    // The order matters, because convertToBandW passes the current index straight to makeBandW: 0
    // for black and white, 1 for gray scale.
    c.colorScheme->addItems({tr_("Black and White"), tr_("Gray Scale")});
    auto *convert = new QPushButton(tr_("Convert"));
    row->addWidget(c.colorScheme);
    row->addWidget(convert);
    layout->addWidget(conversion);
    layout->addStretch();
    connect(c.plotFunction, &QPushButton::clicked, this, &InspectorController::plotExpression);
    connect(convert, &QPushButton::clicked, this, &InspectorController::convertToBandW);
    return tab;
}

QWidget *InspectorController::makeTableTab()
{
    auto *tab = new QWidget;
    auto *layout = new QVBoxLayout(tab);
    m_editSelect = new QComboBox;
    m_editPlotTable = new QPlainTextEdit;
    // The editor keeps no undo history of its own; typed text reaches the plot as a whole, through
    // userChange, when it is replotted or saved.
    m_editPlotTable->setUndoRedoEnabled(false);
    setEditStyle();
    m_replotData = new QPushButton(tr_("Autosaved"));
    m_replotData->setEnabled(false);
    layout->addWidget(m_editSelect);
    layout->addWidget(m_editPlotTable);
    layout->addWidget(m_replotData);
    // setPlainText raises textChanged just as typing does. m_loadingTable tells the two apart;
    // without it, filling the pane would mark it as edited and lead to prompts about changes
    // nobody made.
    connect(m_editPlotTable, &QPlainTextEdit::textChanged, this, [this] {
        if (m_loadingTable)
            return;
        m_tableChanged = true;
        // Comments are stored without a button press, so for them the button stays disabled and
        // only the edited flag is set.
        if (!m_editingComments)
            m_replotData->setEnabled(true);
    });
    connect(m_replotData, &QPushButton::clicked, this, [this] { changePlotArray(); });
    // The pick is only reported to the callback, which changes the selection in the plot.
    // reselectToEdit can move this menu without coming through here.
    connect(m_editSelect, &QComboBox::activated, this, [this](int) {
        const int tag = menuTag(m_editSelect);
        if (m_header && m_selectPlotArray)
            m_selectPlotArray(*m_header, tag);
    });
    return tab;
}

// ---- data tab

QString InspectorController::insertAxis(const QString &chosen, const QString &other, const QString &title)
{
    // Whichever axis letter the title holds is exchanged for the other one. With chosen "Y" and
    // other "X", "log(X)" becomes "log(Y)"; a title that holds only "Y" would turn to "X" instead.
    // The match is case-sensitive, so the constant k is left alone.
    QString result = title;
    if (result.contains(other))
        return result.replace(other, chosen);
    return result.replace(chosen, other);
}

void InspectorController::setTransformAxis(int axis)
{
    DataControls &c = m_dataControls;
    if (QAbstractButton *row = c.selectAxis->button(axis))
        row->setChecked(true);
    const QString chosen = axis == 0 ? QStringLiteral("X") : QStringLiteral("Y");
    const QString other = axis == 0 ? QStringLiteral("Y") : QStringLiteral("X");
    const bool onX = axis == 0;
    // Titles are rebuilt from the constant array and not from the text now on the buttons, since
    // insertAxis swaps letters in either direction and a second pass over "Y + k" would bring back
    // "X + k".
    for (int code = 0; code < 8; ++code) {
        // The titles are written for x; on y every X of them reads Y.
        const QString title = QString::fromLatin1(kTransformTitles[code]);
        c.transformType->button(code)->setText(onX ? title : insertAxis(chosen, other, title));
    }
    c.transformType->button(8)->setText(onX ? tr_("Swap with Y") : QString());
    c.transformType->button(9)->setText(onX ? QStringLiteral("1, 2, 3,...") : tr_("fit"));
    c.yAxisMenus->setVisible(!onX);
}

void InspectorController::updateTransformArray()
{
    DataControls &c = m_dataControls;
    fillMenu(c.transformArray, m_transformMenu, typeid(PlotArray), nullptr, false, 2);
    fillMenu(c.crossPlotArray, m_crossPlotMenu, typeid(PlotArray), nullptr, false, 0);
    // When the x type is 2 there is nothing numeric to transform on x, so the pane moves to y and
    // locks the axis choice. The fit and cross-plot controls are locked with it, leaving codes 0
    // to 7. With no header, labels is false and the controls are enabled.
    const bool labels = m_header && m_header->plotXType() == 2;
    if (labels && c.selectAxis->checkedId() == 0)
        setTransformAxis(1);
    for (QAbstractButton *row : c.selectAxis->buttons())
        row->setEnabled(!labels);
    c.transformType->button(8)->setEnabled(!labels);
    c.transformType->button(9)->setEnabled(!labels);
    c.crossPlotStyle->setEnabled(!labels);
    c.crossPlotArray->setEnabled(!labels);
    c.fitPlotArray->setEnabled(!labels);
}

// Translates the state of the controls into the arguments of PlotHeader::transform. The meaning of
// the third argument depends on the code, so the two have to be worked out together.
void InspectorController::beginTransformation()
{
    if (!m_header)
        return;
    DataControls &c = m_dataControls;
    const int axis = c.selectAxis->checkedId() == 1 ? 1 : 0;
    // checkedId is -1 when no button is checked; that falls back to code 0, "X + k".
    int code = std::max(0, c.transformType->checkedId());
    // Button 8 means swap on x but cross plot on y. On y the style menu supplies the real code, so
    // "Y - other Y" is sent as 102, while on x 8 goes through unchanged.
    if (code == 8 && axis == 1)
        code = c.crossPlotStyle->currentData().toInt();
    // For code 9 this slot carries the fit option, 3 for "Linear" for example; for other codes it
    // carries the id of the second data set.
    const int other = code == 9 ? c.fitPlotArray->currentData().toInt() : menuTag(c.crossPlotArray);
    const int dataSet = menuTag(c.transformArray);
    if (dataSet == PlotHeader::PopupMenu::PromptTag)
        return;
    // The constant travels as text because the field also accepts an expression in x and y, not
    // just a number.
    userChange([&] { m_header->transform(axis, dataSet, other, code, c.transformConstant->text()); });
}

void InspectorController::plotExpression()
{
    DataControls &c = m_dataControls;
    bool minOk = false;
    bool maxOk = false;
    bool ptsOk = false;
    const double from = c.functionXmin->text().toDouble(&minOk);
    const double to = c.functionXmax->text().toDouble(&maxOk);
    const int count = c.functionPts->text().toInt(&ptsOk);
    // Nothing is stored until the three fields have parsed, so the remembered values never mix old
    // and new input. An empty field fails, and so does "100.5" as the number of points, since
    // toInt takes whole numbers only.
    if (!minOk || !maxOk || !ptsOk) {
        QApplication::beep();
        return;
    }
    // The values are remembered even when no plot is open.
    m_plotExpr = c.functionExpr->text();
    m_plotXmin = from;
    m_plotXmax = to;
    m_plotPts = count;
    m_useLogSpacing = c.useLogSpacing->isChecked();
    if (m_header)
        userChange([&] { m_header->plot(m_plotExpr, m_plotXmin, m_plotXmax, m_plotPts, m_useLogSpacing); });
}

void InspectorController::convertToBandW()
{
    if (m_header)
        userChange([&] { m_header->makeBandW(m_dataControls.colorScheme->currentIndex()); });
}

// ---- table pane

void InspectorController::updateEditDataMenu()
{
    if (!m_header)
        return;
    // The menu's fill selects the object it marks: fill it with the one already selected.
    fillMenu(m_editSelect, m_editMenu, typeid(PlotArray), m_header->selectedObject(), false, 1);
    reselectToEdit(m_current);
}

// Marks the entry whose item data equals the object's id. A null or unlisted object falls to the
// last entry, which goes with the comments text: with 4 entries, last is 3 and the search covers 0
// to 2. An empty menu gives last = -1, which Qt takes as no current item.
void InspectorController::reselectToEdit(PlotObject *object)
{
    const QSignalBlocker quiet(m_editSelect);
    const int last = m_editSelect->count() - 1;
    int index = last;
    for (int i = 0; object && i < last; ++i) {
        if (m_editSelect->itemData(i).toInt() == object->objId())
            index = i;
    }
    m_editSelect->setCurrentIndex(index);
}

// Refills the pane from the plot and overwrites whatever is in it without asking, so callers first
// make sure that no unsaved edits are left.
void InspectorController::updatePlotTable()
{
    // A worker may be writing the data set's table: the plot refills the inspector once it draws again.
    if (m_header && m_header->drawingSuspended())
        return;
    // Raised before the first setPlainText and lowered at the very end, so the textChanged handler
    // ignores the loading.
    m_loadingTable = true;
    auto *set = dynamic_cast<PlotArray *>(m_current);
    if (set && set->ptag() == PlotObject::DataSetKind) {
        const auto [commands, rows] = set->makeTable(QStringLiteral("\t"));
        m_editPlotTable->setLineWrapMode(QPlainTextEdit::NoWrap);
        m_editPlotTable->setPlainText(commands + rows);
        m_replotData->setText(tr_("Replot"));
        m_editingComments = false;
    } else {
        m_editPlotTable->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        m_editPlotTable->setPlainText(m_header ? m_header->plotComments() : QString());
        m_replotData->setText(tr_("Autosaved"));
        m_editingComments = true;
    }
    // Passes set and not m_current: when an arrow or label is selected, set is null and the menu
    // moves to the entry for the comments now shown.
    reselectToEdit(set);
    m_tableChanged = false;
    m_replotData->setEnabled(false);
    m_loadingTable = false;
}

void InspectorController::setEditStyle()
{
    m_editPlotTable->setFont(PlotDefaults::unarchiveFont(QStringLiteral("Data editing font"),
                                                         QFont(QApplication::font().family(), 12)));
    // Ten stops every 96 points from 144, so the first column keeps room for the command rows' keys.
    QTextOption option = m_editPlotTable->document()->defaultTextOption();
    QList<QTextOption::Tab> tabs;
    for (int i = 0; i < 10; ++i)
        tabs.append(QTextOption::Tab(144 + 96 * i, QTextOption::LeftTab));
    // setDefaultTextOption replaces the whole option, so the tabs are added to a copy of the
    // existing one and its other settings survive. The last stop falls at 144 + 96 * 9 = 1008.
    option.setTabs(tabs);
    m_editPlotTable->document()->setDefaultTextOption(option);
}

void InspectorController::selectInDataTabNow(int dataSetId)
{
    QComboBox *menu = m_dataControls.transformArray;
    // findData gives -1 for an id that is not in the menu; the current choice then stays.
    const int index = menu->findData(dataSetId);
    if (index >= 0)
        menu->setCurrentIndex(index);
}

void InspectorController::checkEditPane()
{
    if (m_tableChanged)
        return; // unsaved edits stay until they are replotted or dropped at a prompt
    // Comments are reloaded only when they differ from the plot's, because setPlainText would also
    // reset the cursor and scroll position.
    if (m_editingComments) {
        if (m_header && m_editPlotTable->toPlainText() != m_header->plotComments())
            updatePlotTable();
        return;
    }
    // A data set's table is rebuilt here only while its tab is in front; otherwise
    // tabAboutToChange loads it on entry.
    if (m_tabs->currentIndex() == TableTab && dynamic_cast<PlotArray *>(m_current))
        updatePlotTable();
}

// Sends the pane's text to the plot, as comments or as a table, and returns true only when it was
// taken. willChangeArrayTo and tabAboutToChange rely on false to keep the user where the text is.
bool InspectorController::changePlotArray()
{
    if (!m_header)
        return false;
    if (m_editingComments) {
        // The edited flag is lowered before the change, so a checkEditPane run while it is being
        // made is not turned away. For tables the flag drops only after success.
        m_tableChanged = false;
        m_replotData->setEnabled(false);
        userChange([&] { m_header->changePlotComments(m_editPlotTable->toPlainText()); });
        return true;
    }
    auto *set = dynamic_cast<PlotArray *>(m_current);
    if (!set) {
        QApplication::beep();
        return false;
    }
    if (!m_tableChanged) {
        Alerts::runModal(AlertRequest{tr_("The text for the current data set has not been changed."), QString(), {},
                                      AlertStyle::Critical});
        return false;
    }
    // An empty optional means success. Without a replacer installed, the failure is made up here
    // so that both cases share the alert below.
    std::optional<QVariantMap> failure;
    if (m_replaceTable)
        userChange([&] { failure = m_replaceTable(*m_header, *set, m_editPlotTable->toPlainText()); });
    else
        failure = QVariantMap{{QStringLiteral("error"), tr_("Tables cannot be read here.")}};
    if (failure) {
        // The user's text stays in the pane, still marked edited, so that it can be mended and
        // replotted rather than typed again.
        const QString error = failure->value(QStringLiteral("error")).toString();
        Alerts::runModal(AlertRequest{tr_("The new text is not formatted as a valid Brixholt table of data."),
                                      tr_("Plot formatting error: %1").arg(error.isEmpty() ? tr_("(unexpected error)") : error),
                                      {}, AlertStyle::Critical});
        return false;
    }
    m_tableChanged = false;
    m_replotData->setEnabled(false);
    // Loads the table back as the plot now writes it, which may be laid out differently from what
    // was typed.
    updatePlotTable();
    return true;
}

// Stores edited comments without a prompt. It does nothing for a table, whose text has to be
// replotted or dropped by the user.
void InspectorController::saveChangedComments()
{
    if (!m_tableChanged || !m_editingComments || !m_header)
        return;
    m_tableChanged = false;
    m_replotData->setEnabled(false);
    userChange([&] { m_header->changePlotComments(m_editPlotTable->toPlainText()); });
}

// The answer follows the button order: 1000 for Replot, 1001 for Don't Replot, 1002 for Cancel.
// Callers compare against these numbers, so the order of the titles must not change.
int InspectorController::askAboutEditedTable(const QString &question)
{
    return Alerts::runModal(AlertRequest{tr_("The text for the current data set has been changed."), question,
                                         {tr_("Replot"), tr_("Don't Replot"), tr_("Cancel")}, AlertStyle::Informational});
}

// Asked before the selection moves to another object; false means that it must stay where it is.
// Comments are saved silently, and a question comes up only when edited table text would give way
// to another data set or to no selection.
bool InspectorController::willChangeArrayTo(PlotObject *object)
{
    if (!m_tableChanged)
        return true;
    if (m_editingComments) {
        changePlotArray();
        return true;
    }
    if (object == m_current || !m_current)
        return true;
    if (object && object->ptag() != PlotObject::DataSetKind)
        return true;
    switch (askAboutEditedTable(tr_("Would you like to replot the data before selecting another data set?"))) {
    case 1000:
        // A table that does not read keeps the selection, so the edit is not lost.
        return changePlotArray();
    case 1001:
        // Lowering the flag is what drops the edit: the next refill is then free to overwrite the
        // text.
        m_tableChanged = false;
        return true;
    default:
        // The menu may already show the data set the user picked, so it is set back to the one
        // still being edited.
        reselectToEdit(m_current);
        return false;
    }
}

void InspectorController::tabAboutToChange(int index)
{
    // m_shownTab still names the tab being left, since it is updated only once the move is
    // accepted.
    const int leaving = m_shownTab;
    if (leaving == TableTab && index != TableTab && m_tableChanged && !m_editingComments
        && dynamic_cast<PlotArray *>(m_current)) {
        const int answer = askAboutEditedTable(tr_("Would you like to replot the data before further editing?"));
        // Cancel returns to the table, and so does a Replot whose text could not be read: answer
        // 1000 with changePlotArray returning false. Signals are blocked so that going back does
        // not start this check again.
        if (answer == 1002 || (answer == 1000 && !changePlotArray())) {
            const QSignalBlocker quiet(m_tabs);
            m_tabs->setCurrentIndex(TableTab);
            return;
        }
        if (answer == 1001)
            m_tableChanged = false;
    }
    m_shownTab = index;
    // Text still marked as edited is left in place when the user comes back to the table.
    if (index == TableTab && !m_tableChanged)
        updatePlotTable();
}
