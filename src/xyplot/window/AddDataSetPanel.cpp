/*
 * Collects the choices for one new data set and hands them back as a map. The constructor does the
 * preparation: it checks the clipboard, proposes a name and sets the menus from values shared by
 * the whole process. Ending the sheet runs through QDialog's finished signal, whose code
 * sheetContextInfo turns into the map or into nothing. Only code 1 stores the menu positions for
 * the next sheet, so a cancelled one leaves them alone.
 */
#include "xyplot/window/AddDataSetPanel.h"

#include "xyplot/PlotCanvas.h"
#include "xyplot/PlotHeader.h"

#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

/// Shared by every sheet of the process: the name counter and the last menu positions, one
/// pair for plots with bar labels and one for the others.
struct Remembered
{
    long counter = 1;
    // Menu positions count the separators: the line menu's "None" is 6 because the separator takes
    // 5, and the symbol menu's is 12 because it takes 11. Bar plots therefore start with no line
    // and the "Bar" symbol at 7, the others with a solid line and no symbol.
    int barLine = 6;
    int barSymbol = 7;
    int line = 0;
    int symbol = 12;
};

Remembered &remembered()
{
    static Remembered values;
    return values;
}

QString tr_(const char *english)
{
    return PlotHeader::localized(QString::fromUtf8(english));
}

} // namespace

void AddDataSetPanel::resetRemembered()
{
    remembered() = Remembered{};
}

AddDataSetPanel::AddDataSetPanel(PlotHeader &header, QWidget *parent)
    : QDialog(parent)
    , m_header(header)
{
    setObjectName(QStringLiteral("AddDataSetPanel"));
    setWindowTitle(tr_("Add Data Set"));
    auto *form = new QFormLayout(this);
    m_arrayName = new QLineEdit;
    // Positions 0 to 4 are the line types, 0 to 10 the symbols; the last position of each is none.
    m_arrayLine = new QComboBox;
    m_arrayLine->addItems({tr_("Solid"), tr_("Dotted"), tr_("Dashed"), tr_("Dash-dot"), tr_("Filled")});
    m_arrayLine->insertSeparator(5);
    m_arrayLine->addItem(tr_("None"));
    m_shapeTypeMenu = new QComboBox;
    m_shapeTypeMenu->addItems({tr_("Square"), tr_("Circle"), tr_("Diamond"), tr_("Triangle up"), tr_("Triangle down"),
                               tr_("Plus"), tr_("Cross"), tr_("Bar"), tr_("Horizontal bar"), tr_("Hexagon"),
                               tr_("Star")});
    m_shapeTypeMenu->insertSeparator(11);
    m_shapeTypeMenu->addItem(tr_("None"));
    m_dataType = new QButtonGroup(this);
    auto *placeholder = new QRadioButton(tr_("Two points to edit"));
    auto *clipboard = new QRadioButton(tr_("The data table on the clipboard"));
    m_dataType->addButton(placeholder, 0);
    m_dataType->addButton(clipboard, 1);
    form->addRow(tr_("Name"), m_arrayName);
    form->addRow(tr_("Line"), m_arrayLine);
    form->addRow(tr_("Symbol"), m_shapeTypeMenu);
    form->addRow(placeholder);
    form->addRow(clipboard);
    auto *buttons = new QHBoxLayout;
    m_cancelButton = new QPushButton(tr_("Cancel"));
    m_okButton = new QPushButton(tr_("OK"));
    m_okButton->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_okButton);
    form->addRow(buttons);
    connect(m_okButton, &QPushButton::clicked, this, &AddDataSetPanel::okClick);
    connect(m_cancelButton, &QPushButton::clicked, this, &AddDataSetPanel::cancelClick);

    // The clipboard's text is offered only when the plot's import would read it as a table.
    bool valid = false;
    if (const QClipboard *board = QGuiApplication::clipboard(); board && !board->text().isEmpty()) {
        // The text is kept from this moment on; a later change of the clipboard does not alter
        // what the sheet returns.
        m_table = board->text();
        if (PlotCanvas *view = m_header.plotView())
            valid = view->readTable(m_table, QVariantMap{{QStringLiteral("checkOnly"), QStringLiteral("yes")}});
    }
    // Two points to edit are always possible: that choice stays enabled, and is the one taken
    // when the clipboard offers nothing.
    clipboard->setEnabled(valid);
    (valid ? clipboard : placeholder)->setChecked(true);

    m_proposedName = getPlotName();
    m_arrayName->setText(m_proposedName);
    const Remembered &last = remembered();
    m_arrayLine->setCurrentIndex(isBarPlot() ? last.barLine : last.line);
    m_shapeTypeMenu->setCurrentIndex(isBarPlot() ? last.barSymbol : last.symbol);
}

bool AddDataSetPanel::isBarPlot() const
{
    return m_header.plotXType() == 2;
}

QString AddDataSetPanel::getPlotName() const
{
    Remembered &last = remembered();
    // A plot with 3 data sets and a counter of 1 raises the counter to 3 and yields "plot 3". An
    // empty plot keeps the counter, which is never lowered here.
    const long sets = long(m_header.dataSets().size());
    if (sets >= last.counter)
        last.counter = sets;
    return QStringLiteral("plot %1").arg(last.counter);
}

std::optional<QVariantMap> AddDataSetPanel::sheetContextInfo(int code)
{
    if (code != 1)
        return std::nullopt;
    Remembered &last = remembered();
    // The number is used up only when the proposed name was kept: accepting "plot 3" makes the
    // next proposal "plot 4", while a name typed by the user leaves 3 for the next sheet.
    if (m_arrayName->text() == m_proposedName)
        ++last.counter;
    (isBarPlot() ? last.barLine : last.line) = m_arrayLine->currentIndex();
    (isBarPlot() ? last.barSymbol : last.symbol) = m_shapeTypeMenu->currentIndex();
    QVariantMap info{{QStringLiteral("name"), m_arrayName->text()},
                     {QStringLiteral("lineType"), m_arrayLine->currentIndex()},
                     {QStringLiteral("symbolType"), m_shapeTypeMenu->currentIndex()}};
    if (m_dataType->checkedId() == 1)
        info.insert(QStringLiteral("dataTable"), m_table);
    return info;
}

void AddDataSetPanel::startSheet(QWidget *window,
                                 std::function<void(AddDataSetPanel &, std::optional<QVariantMap>)> done)
{
    if (window)
        setParent(window, Qt::Sheet);
    setWindowModality(Qt::WindowModal);
    // The dialog's own end is watched instead of the buttons, so Escape, which rejects with 0,
    // also reaches the callback, with no result. Each call adds a connection, so start a sheet
    // once.
    connect(this, &QDialog::finished, this, [this, done](int code) {
        if (done)
            done(*this, sheetContextInfo(code));
    });
    open();
}

void AddDataSetPanel::okClick()
{
    done(1);
}

void AddDataSetPanel::cancelClick()
{
    done(0);
}
