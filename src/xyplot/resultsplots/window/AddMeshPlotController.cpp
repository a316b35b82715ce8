/*
 * Fills a sheet of controls from stored choices, keeps them consistent while it is open, and
 * writes them back for the request to read. initCurrentValues() loads m_choices into the widgets
 * and saveCurrentValues() copies the widgets back, so the getters answer the stored state and not
 * what is being typed. Archives are counted from 1 in the slider and in m_choices, but from 0 in
 * the document's list. The quantity menu and the time row are adapted once, to the first results
 * seen.
 */
#include "xyplot/resultsplots/window/AddMeshPlotController.h"

#include "results/MPMArchive.h"
#include "results/ResultsDocument.h"
#include "xyplot/resultsplots/window/TwoDPlotDocument.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QList<AddWzPlotPanel::MenuItem> sheetMenu(const QList<MeshPlotChoices::MenuItem> &items)
{
    QList<AddWzPlotPanel::MenuItem> menu;
    for (const MeshPlotChoices::MenuItem &item : items)
        menu.append({item.title, item.tag});
    return menu;
}

void setLabelEnabled(QLabel *label, bool enabled)
{
    // Labels read black for the controls that apply, grey for the others.
    label->setEnabled(enabled);
}

} // namespace

AddMeshPlotController::AddMeshPlotController(QWidget *parent)
    : AddWzPlotPanel(QStringLiteral("AddMeshPlotPanel"), parent)
{
    setWindowTitle(tr("2D Mesh Plot Options"));
    // The sheet starts with the MPM menu; prepareFor() swaps it when the first document holds FEA
    // results.
    setQuantityMenu(sheetMenu(MeshPlotChoices::mpmQuantityMenu()));
    setMenuComponent(m_choices.lastComponent(true));
    setAngle(MeshPlotChoices::lastAngle());

    auto *grid = new QGridLayout;
    m_xySelect = new QComboBox;
    m_xySelect->setObjectName(QStringLiteral("xySelect"));
    m_contourFld = new QLineEdit;
    m_contourFld->setObjectName(QStringLiteral("contourFld"));
    m_pmLabel = new QLabel(QStringLiteral("±"));
    m_rangeFld = new QLineEdit;
    m_rangeFld->setObjectName(QStringLiteral("rangeFld"));
    m_rangeFld->setMaximumWidth(90);
    m_distUnits = new QLabel;
    grid->addWidget(m_xySelect, 0, 0);
    grid->addWidget(m_contourFld, 0, 1);
    grid->addWidget(m_pmLabel, 0, 2);
    grid->addWidget(m_rangeFld, 0, 3);
    grid->addWidget(m_distUnits, 0, 4);

    m_crackLabel = new QLabel(tr("Crack number:"));
    m_crackNumFld = new QLineEdit;
    m_crackNumFld->setObjectName(QStringLiteral("crackNumFld"));
    m_crackNumFld->setMaximumWidth(60);
    grid->addWidget(m_crackLabel, 1, 0);
    grid->addWidget(m_crackNumFld, 1, 1, Qt::AlignLeft);
    optionsLayout()->addLayout(grid);

    m_timeRow = new QWidget;
    auto *time = new QHBoxLayout(m_timeRow);
    time->setContentsMargins(0, 0, 0, 0);
    m_timeLabel = new QLabel(tr("Plot at time:"));
    m_backupTimeBtn = new QToolButton;
    m_backupTimeBtn->setObjectName(QStringLiteral("backupTimeBtn"));
    m_backupTimeBtn->setArrowType(Qt::LeftArrow);
    m_timeSelector = new QSlider(Qt::Horizontal);
    m_timeSelector->setObjectName(QStringLiteral("timeSelector"));
    m_timeSelector->setMinimumWidth(160);
    m_advanceTimeBtn = new QToolButton;
    m_advanceTimeBtn->setObjectName(QStringLiteral("advanceTimeBtn"));
    m_advanceTimeBtn->setArrowType(Qt::RightArrow);
    m_currentTimeFld = new QLabel;
    m_currentTimeFld->setObjectName(QStringLiteral("currentTimeFld"));
    m_currentTimeFld->setMinimumWidth(90);
    time->addWidget(m_timeLabel);
    time->addWidget(m_backupTimeBtn);
    time->addWidget(m_timeSelector, 1);
    time->addWidget(m_advanceTimeBtn);
    time->addWidget(m_currentTimeFld);
    optionsLayout()->addWidget(m_timeRow);

    connect(m_timeSelector, &QSlider::valueChanged, this, [this] { selectTime(); });
    connect(m_backupTimeBtn, &QToolButton::clicked, this, [this] { advanceTime(-1); });
    connect(m_advanceTimeBtn, &QToolButton::clicked, this, [this] { advanceTime(1); });
    connect(m_xySelect, &QComboBox::currentIndexChanged, this, [this] { setXYSelectTip(); });
}

// Wraps three of the panel's setters to note that a request named the quantity, then adds the
// setters of m_choices, which replace any of the same key. The wrappers capture this sheet, so
// they must not outlive it.
PlotRequestProperties::Setters AddMeshPlotController::setters()
{
    PlotRequestProperties::Setters all = AddWzPlotPanel::setters();
    for (const QString &key : {QStringLiteral("component"), QStringLiteral("menutext"), QStringLiteral("plotindex")}) {
        auto base = all[key];
        all[key] = [this, base](const QVariant &value) {
            m_requestNamedQuantity = true;
            base(value);
        };
    }
    for (auto &[key, setter] : m_choices.setters())
        all[key] = setter;
    return all;
}

bool AddMeshPlotController::is3D() const
{
    const ResultsDocument *doc = resDoc();
    return doc && doc->is3D();
}

// Answers the kind worked out for the request, while setFunctionVariable() takes a menu position;
// for 3D results the two numbers differ, so they are not a plain getter and setter pair.
int AddMeshPlotController::functionVariable() const
{
    return sheetValues().kind;
}

MeshPlotSheetValues AddMeshPlotController::sheetValues() const
{
    return m_choices.sheetValues(is3D());
}

void AddMeshPlotController::prepareFor(const ResultsDocument &doc)
{
    // A second pass would put the last FEA quantity back over one that a request has set since.
    if (m_menuPrepared)
        return;
    m_menuPrepared = true;
    m_plotTypeIsMPM = doc.isMPMAnalysis();
    if (!m_plotTypeIsMPM) {
        setQuantityMenu(sheetMenu(MeshPlotChoices::feaQuantityMenu()));
        setMenuComponent(m_choices.lastComponent(false));
    }
}

void AddMeshPlotController::removeControls(const ResultsDocument &doc)
{
    if (m_removalsDone)
        return;
    m_removalsDone = true;
    // FEA results have no archives to choose among.
    if (!doc.isMPMAnalysis())
        m_timeRow->hide();
}

// Loads the stored choices into the controls. The menu for the kind of results comes first, then
// the quantity, then the tensor and vector positions, and setEnables() last, once the quantity is
// settled. Without a document nothing changes.
void AddMeshPlotController::initCurrentValues()
{
    const ResultsDocument *doc = resDoc();
    if (!doc)
        return;
    prepareFor(*doc);
    m_plotTypeIsMPM = doc->isMPMAnalysis();
    removeControls(*doc);

    // A quantity named by a request is kept for this opening only, as the flag is cleared below.
    // findData() answers -1 for a quantity the menu lacks, and the current selection then stays.
    if (!m_plotTypeIsMPM && !m_requestNamedQuantity) {
        const int at = component()->findData(m_choices.lastComponent(false));
        if (at >= 0) {
            component()->setCurrentIndex(at);
            selectComponent();
        }
    }
    m_requestNamedQuantity = false;

    selectTensorPosition(MeshPlotChoices::lastTensorPosition());
    selectVectorPosition(MeshPlotChoices::lastVectorPosition());
    if (tensorComponent()->isEnabled())
        findValidItemInMenu(tensorComponent());
    if (vectorComponent()->isEnabled())
        findValidItemInMenu(vectorComponent());

    m_choices.open(*doc);
    {
        // Clearing and refilling the menu would fire currentIndexChanged for passing states; the
        // tips are set once afterwards instead.
        QSignalBlocker block(m_xySelect);
        m_xySelect->clear();
        m_xySelect->addItems(MeshPlotChoices::lineKindItems(*doc));
        m_xySelect->setCurrentIndex(m_choices.functionVariable);
    }
    setXYSelectTip();

    const int archives = m_plotTypeIsMPM ? int(doc->archives().size()) : 0;
    if (archives > 0) {
        // With 12 archives the slider runs from 1 to 12. Signals are held back because setRange()
        // can move the value before the stored archive is set; selectTime() then shows the final
        // one.
        QSignalBlocker block(m_timeSelector);
        m_timeSelector->setRange(1, archives);
        m_timeSelector->setValue(m_choices.archive);
    }
    selectTime();

    m_contourFld->setText(m_choices.contour);
    m_rangeFld->setText(QString::asprintf("%.8g", m_choices.contourRange));
    m_crackNumFld->setText(QString::asprintf("%d", m_choices.crackNumber));
    m_distUnits->setText(doc->units().lengthUnits());
    setEnables();
}

void AddMeshPlotController::saveCurrentValues()
{
    m_choices.contour = m_contourFld->text();
    MeshPlotChoices::setLast2DContour(m_choices.contour);
    m_choices.contourRange = m_rangeFld->text().trimmed().toDouble();
    const double angle = readAngleField();
    // The time row is hidden for FEA results, so the stored archive is left alone.
    if (m_plotTypeIsMPM)
        m_choices.archive = m_timeSelector->value();
    m_choices.crackNumber = m_crackNumFld->text().trimmed().toInt();
    m_choices.functionVariable = std::max(0, m_xySelect->currentIndex());
    m_choices.save(m_plotTypeIsMPM, menuComponent(), angle, tensorPosition(), vectorPosition());
}

// One of two groups is enabled at a time: the crack number for a crack item, otherwise the line
// kind, contour and band.
void AddMeshPlotController::setEnables()
{
    const bool crack = MeshPlotChoices::isCrackItem(menuComponent());
    m_contourFld->setEnabled(!crack);
    m_rangeFld->setEnabled(!crack);
    m_xySelect->setEnabled(!crack);
    m_crackNumFld->setEnabled(crack);
    setLabelEnabled(m_crackLabel, crack);
    setLabelEnabled(m_pmLabel, !crack);
}

void AddMeshPlotController::selectTime()
{
    const ResultsDocument *doc = resDoc();
    if (!doc || !m_plotTypeIsMPM)
        return;
    const int index = m_timeSelector->value() - 1;
    // Slider value 5 reads archives()[4]. A slider that was never given a range stands at 0 and
    // yields -1, which clears the time instead of indexing the list.
    if (index < 0 || size_t(index) >= doc->archives().size()) {
        m_currentTimeFld->clear();
        return;
    }
    const double time = doc->archives()[size_t(index)]->time();
    m_currentTimeFld->setText(QString::asprintf("%g ", time) + doc->units().timeUnits());
}

void AddMeshPlotController::advanceTime(int delta)
{
    const int count = m_timeSelector->maximum();
    if (count < 1)
        return;
    m_timeSelector->setValue(MeshPlotChoices::steppedArchive(m_timeSelector->value(), delta, count));
    // With a single archive the step wraps to the same value and the slider emits no signal, so
    // the time is refreshed directly.
    selectTime();
}

void AddMeshPlotController::setXYSelectTip()
{
    const ResultsDocument *doc = resDoc();
    if (!doc)
        return;
    const QString tip = MeshPlotChoices::lineKindTip(std::max(0, m_xySelect->currentIndex()), *doc);
    m_xySelect->setToolTip(tip);
    m_contourFld->setToolTip(tip);
}
