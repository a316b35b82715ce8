/*
 * Collects what a time plot needs: the quantity, and either a particle selection or a crack and
 * its end. The particle and crack controls are loaded from m_values by initCurrentValues() and
 * written back by saveCurrentValues(), while setEnables() picks which of the two groups applies to
 * the quantity. settings() combines the saved numbers with the panel's current quantity and angle,
 * so the sheet has to be saved before its settings are taken.
 */
#include "xyplot/resultsplots/window/AddPlotController.h"

#include "results/ResultsDocument.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Decides between the crack controls and the particle controls. Code 49 falls in the first range
// and counts as a crack quantity; 50 falls in none and uses the particles.
bool isCrackQuantity(int code)
{
    return (code >= 45 && code <= 49) || (code >= 57 && code <= 60) || (code >= 76 && code <= 78) || code == 143;
}

// The position of a title becomes its button's id, and these ids are stored as matNumOption and
// tipNum: the third title, One material, is option 2. Reordering the titles would change the
// meaning of stored values.
QButtonGroup *radioGroup(QWidget *box, const QStringList &titles, const QString &name)
{
    auto *group = new QButtonGroup(box);
    group->setObjectName(name);
    auto *layout = new QVBoxLayout(box);
    for (int tag = 0; tag < titles.size(); ++tag) {
        auto *button = new QRadioButton(titles[tag]);
        group->addButton(button, tag);
        layout->addWidget(button);
    }
    return group;
}

} // namespace

AddPlotController::AddPlotController(QWidget *parent)
    : AddWzPlotPanel(QStringLiteral("AddPlotPanel"), parent)
{
    setWindowTitle(tr("Add Time Plot"));
    QList<MenuItem> menu;
    for (const TimePlotChoices::MenuItem &item : TimePlotChoices::quantityMenu())
        menu.append({item.title, item.tag});
    setQuantityMenu(menu);
    setMenuComponent(m_values.component.menuComponent);
    setAngle(m_values.angle);
    set_tensorindex(m_values.component.tensorPosition);
    set_vectorindex(m_values.component.vectorPosition);

    auto *particles = new QGroupBox(tr("Particles"));
    auto *particleLayout = new QVBoxLayout(particles);
    auto *form = new QFormLayout;
    m_ptNumField = new QLineEdit;
    m_ptNumField->setObjectName(QStringLiteral("ptNumField"));
    m_matNumMenu = new QComboBox;
    m_matNumMenu->setObjectName(QStringLiteral("matNumMenu"));
    form->addRow(tr("Particle number:"), m_ptNumField);
    form->addRow(tr("Material:"), m_matNumMenu);
    particleLayout->addLayout(form);
    auto *options = new QWidget;
    m_optionGroup = radioGroup(options, {tr("One particle"), tr("All particles"), tr("One material")},
                               QStringLiteral("optionGroup"));
    particleLayout->addWidget(options);
    m_getAveraged = new QCheckBox(tr("Average over particles (else sum)"));
    m_getAveraged->setObjectName(QStringLiteral("getAveraged"));
    particleLayout->addWidget(m_getAveraged);

    auto *cracks = new QGroupBox(tr("Cracks"));
    auto *crackLayout = new QVBoxLayout(cracks);
    auto *crackForm = new QFormLayout;
    m_crackNumber = new QLineEdit;
    m_crackNumber->setObjectName(QStringLiteral("crackNumber"));
    crackForm->addRow(tr("Crack number:"), m_crackNumber);
    crackLayout->addLayout(crackForm);
    auto *tips = new QWidget;
    m_tipGroup = radioGroup(tips, {tr("Start of crack"), tr("End of crack")}, QStringLiteral("tipGroup"));
    crackLayout->addWidget(tips);

    auto *row = new QHBoxLayout;
    row->addWidget(particles);
    row->addWidget(cracks);
    optionsLayout()->addLayout(row);

    // textEdited and activated fire for the user's actions only, so filling the controls in
    // initCurrentValues() does not switch the particle option.
    connect(m_ptNumField, &QLineEdit::textEdited, this, [this] { changeOptionField(m_ptNumField); });
    connect(m_matNumMenu, &QComboBox::activated, this, [this] { changeOptionField(m_matNumMenu); });
}

PlotRequestProperties::Setters AddPlotController::setters()
{
    PlotRequestProperties::Setters all = AddWzPlotPanel::setters();
    const PlotRequestProperties::Setters own = m_values.setters();
    // Just these five keys are taken over; for other keys the panel's setters stay in force, even
    // where m_values has one of its own.
    for (const char *key : {"materialoption", "initialpoint", "cracknumber", "tipnumber", "materialnumber"}) {
        const auto it = own.find(QString::fromLatin1(key));
        if (it != own.end())
            all[it->first] = it->second;
    }
    return all;
}

QString AddPlotController::unavailableMessage(const QString &title) const
{
    return tr("The archived results do not hold \"%1\", so it cannot be plotted against time.").arg(title);
}

void AddPlotController::initCurrentValues()
{
    m_ptNumField->setText(QString::asprintf("%d", m_values.ptNum));
    const QStringList names = resDoc() ? resDoc()->materialNames() : QStringList();
    m_matNumMenu->clear();
    m_matNumMenu->addItems(names);
    // The stored number may not fit the current material list: with 3 materials, 4 becomes 1,
    // while 0 to 3 are kept.
    if (m_values.matNum < 0 || m_values.matNum > names.size())
        m_values.matNum = 1;
    // Material 0 leaves the menu without a selection.
    m_matNumMenu->setCurrentIndex(m_values.matNum - 1);
    if (QAbstractButton *option = m_optionGroup->button(m_values.matNumOption))
        option->setChecked(true);
    m_getAveraged->setChecked(m_values.averagePts);
    m_crackNumber->setText(QString::asprintf("%d", m_values.crackNum));
    if (QAbstractButton *tip = m_tipGroup->button(m_values.tipNum))
        tip->setChecked(true);
}

void AddPlotController::saveCurrentValues()
{
    m_values.ptNum = m_ptNumField->text().trimmed().toInt();
    // Index -1, no selection, is saved as 0, which initCurrentValues() turns back into no
    // selection.
    m_values.matNum = m_matNumMenu->currentIndex() + 1;
    m_values.crackNum = m_crackNumber->text().trimmed().toInt();
    m_values.angle = readAngleField();
    // checkedId() is -1 while no button is checked; that is saved as 0, the first button.
    m_values.tipNum = std::max(m_tipGroup->checkedId(), 0);
    m_values.matNumOption = std::max(m_optionGroup->checkedId(), 0);
    m_values.averagePts = m_getAveraged->isChecked();
    m_values.component = choice();
    m_values.save();
}

void AddPlotController::setEnables()
{
    const bool crack = isCrackQuantity(menuComponent());
    m_ptNumField->setEnabled(!crack);
    m_matNumMenu->setEnabled(!crack);
    for (QAbstractButton *option : m_optionGroup->buttons())
        option->setEnabled(!crack);
    m_getAveraged->setEnabled(!crack);
    m_crackNumber->setEnabled(crack);
    for (QAbstractButton *tip : m_tipGroup->buttons())
        tip->setEnabled(crack);
}

// Makes the option follow the control in use: editing the particle number checks option 0,
// choosing a material checks option 2. Option 1, all particles, has no field that leads to it.
// Nothing happens when the wanted option is already checked.
void AddPlotController::changeOptionField(QObject *sender)
{
    const int wanted = sender == m_ptNumField ? 0 : sender == m_matNumMenu ? 2 : -1;
    if (wanted < 0 || m_optionGroup->checkedId() == wanted)
        return;
    if (QAbstractButton *option = m_optionGroup->button(wanted))
        option->setChecked(true);
}

// Uses the option held in m_values, not the button checked at the moment.
int AddPlotController::adjustComponent(int code) const
{
    return PlotComponentChoice::timePlotTotal(code, m_values.matNumOption);
}

TimePlotSettings AddPlotController::settings(const QString &expression, const QString &expressionTitle) const
{
    // Works on a copy, so the expression and its title go into this request without being kept in
    // m_values.
    TimePlotChoices values = m_values;
    values.component = choice();
    values.angle = angle();
    values.expression = expression;
    values.expressionTitle = expressionTitle;
    return values.settings();
}
