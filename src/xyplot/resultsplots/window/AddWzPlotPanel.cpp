/*
 * Carries one plot request from opening the sheet to its end. Request options reach the setters
 * first, then beginSheet links the document, fits the menus to its results, uses up the pending
 * request and opens the dialog without blocking. However the dialog ends, its finished signal
 * hands the result code to addPlotReturnCode, which imports, plots or gives up. The state shared
 * on the way is m_choice: the menus' handlers and the selection helpers write it, and theComponent
 * turns it into the final code.
 */
#include "xyplot/resultsplots/window/AddWzPlotPanel.h"

#include "platform/Alerts.h"
#include "results/MPMArchive.h"
#include "results/ResultsDocument.h"
#include "xyplot/PlotHeader.h"
#include "xyplot/resultsplots/TimePlotChoices.h"
#include "xyplot/resultsplots/window/TwoDPlotDocument.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// One callback serves all sheets. It is built at first use and stays empty until
// setExpressionPanel, so callers test it before calling.
std::function<void()> &expressionPanel()
{
    static std::function<void()> show;
    return show;
}

/// Items of a menu that the results at hand do not allow are shown disabled.
void setItemEnabled(QComboBox *menu, int index, bool enabled)
{
    // QComboBox has no call to disable a single item, so this goes through the standard item model
    // it uses by default. With another kind of model the menu stays as it is.
    if (auto *model = qobject_cast<QStandardItemModel *>(menu->model())) {
        if (QStandardItem *item = model->item(index))
            item->setEnabled(enabled);
    }
}

} // namespace

AddWzPlotPanel::AddWzPlotPanel(const QString &nibName, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(nibName);
    setWindowTitle(tr("Plot Options"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    m_component = new QComboBox;
    m_component->setObjectName(QStringLiteral("component"));
    m_tensorComponent = new QComboBox;
    m_tensorComponent->setObjectName(QStringLiteral("tensorComponent"));
    m_vectorComponent = new QComboBox;
    m_vectorComponent->setObjectName(QStringLiteral("vectorComponent"));
    m_angleField = new QLineEdit;
    m_angleField->setObjectName(QStringLiteral("angleField"));
    auto *components = new QHBoxLayout;
    components->addWidget(m_tensorComponent);
    components->addWidget(m_vectorComponent);
    components->addStretch();
    form->addRow(tr("Quantity:"), m_component);
    form->addRow(tr("Component:"), components);
    form->addRow(tr("Rotation angle (degrees):"), m_angleField);
    layout->addLayout(form);
    m_options = new QVBoxLayout;
    layout->addLayout(m_options);

    auto *buttons = new QHBoxLayout;
    m_importButton = new QPushButton(tr("Import…"));
    m_importButton->setObjectName(QStringLiteral("importButton"));
    m_cancelButton = new QPushButton(tr("Cancel"));
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_okButton = new QPushButton(tr("Plot"));
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_okButton->setDefault(true);
    buttons->addWidget(m_importButton);
    buttons->addStretch();
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_okButton);
    layout->addLayout(buttons);

    // No document is linked yet, so both menus start with their Cartesian names. beginSheet refits
    // them once the results are known.
    fillVectorItems(false);
    setTensorComponentItems(0);

    // activated fires only for a choice made by the user. Code that sets the quantity itself must
    // call selectComponent afterwards, as beginSheet does.
    connect(m_component, &QComboBox::activated, this, [this] { selectComponent(); });
    // currentIndexChanged also fires when code moves the selection, so m_choice follows both. An
    // index below 0 means the menu was emptied and must not overwrite the stored choice.
    connect(m_tensorComponent, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0)
            return;
        // The names menu is remembered by position, the numbered menus by item tag. They are kept
        // apart so that switching between quantities does not mix one with the other.
        if (m_tensorMenuKind == 0)
            m_choice.tensorPosition = index;
        else
            m_choice.numberedTag = m_tensorComponent->itemData(index).toInt();
    });
    connect(m_vectorComponent, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            m_choice.vectorPosition = m_vectorComponent->itemData(index).toInt();
    });
    connect(m_okButton, &QPushButton::clicked, this, [this] { okButton(); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { cancelButton(); });
    connect(m_importButton, &QPushButton::clicked, this, [this] { importTextTable(); });
    // QDialog emits finished for every call of done, and closing with Escape arrives as 0, so all
    // ways out of the sheet meet in one handler.
    connect(this, &QDialog::finished, this, [this](int code) { addPlotReturnCode(code); });
}

AddWzPlotPanel::~AddWzPlotPanel() = default;

void AddWzPlotPanel::setExpressionPanel(std::function<void()> show)
{
    expressionPanel() = std::move(show);
}

void AddWzPlotPanel::setQuantityMenu(const QList<MenuItem> &items)
{
    m_menu = items;
    m_component->clear();
    for (const MenuItem &item : items) {
        // A separator gets no item data. Its invalid tag is how the other methods recognise and
        // skip it, but it still counts as a position in the menu.
        if (item.tag == 0 && item.title.isEmpty())
            m_component->insertSeparator(m_component->count());
        else
            m_component->addItem(item.title, item.tag);
    }
}

TwoDPlotDocument *AddWzPlotPanel::sourcePlotDoc() const
{
    // Null once the document has been deleted, because the sheet holds only a QPointer to it.
    return m_sourcePlotDoc.data();
}

ResultsDocument *AddWzPlotPanel::resDoc() const
{
    return m_sourcePlotDoc ? m_sourcePlotDoc->resDoc() : nullptr;
}

// ---- request options

PlotRequestProperties::Setters AddWzPlotPanel::setters()
{
    // Wraps a member function as a setter. The result captures this sheet, so the table must not
    // outlive it.
    auto set = [this](void (AddWzPlotPanel::*setter)(const QVariant &)) {
        return [this, setter](const QVariant &value) { (this->*setter)(value); };
    };
    return {
        {QStringLiteral("plotindex"), set(&AddWzPlotPanel::set_plotindex)},
        {QStringLiteral("component"), set(&AddWzPlotPanel::set_component)},
        {QStringLiteral("menutext"), set(&AddWzPlotPanel::set_menutext)},
        {QStringLiteral("angle"), set(&AddWzPlotPanel::set_angle)},
        {QStringLiteral("proceed"), set(&AddWzPlotPanel::set_proceed)},
        {QStringLiteral("expression"), set(&AddWzPlotPanel::set_expression)},
        {QStringLiteral("expressiontitle"), set(&AddWzPlotPanel::set_expressiontitle)},
        {QStringLiteral("tensorindex"), set(&AddWzPlotPanel::set_tensorindex)},
        {QStringLiteral("vectorindex"), set(&AddWzPlotPanel::set_vectorindex)},
    };
}

void AddWzPlotPanel::setInitialProperties(const PlotRequestProperties &properties)
{
    // setters() is virtual, so the keys a subclass adds are applied here too.
    properties.applyTo(setters());
}

void AddWzPlotPanel::set_plotindex(const QVariant &value)
{
    // Counts positions from 0 with separators included; a negative value means no request by
    // position.
    m_menuIndex = PlotRequestProperties::toInt(value);
}

void AddWzPlotPanel::set_component(const QVariant &value)
{
    m_choice.menuComponent = PlotRequestProperties::toInt(value);
}

void AddWzPlotPanel::set_menutext(const QVariant &value)
{
    m_menuText = PlotRequestProperties::toText(value);
}

void AddWzPlotPanel::set_angle(const QVariant &value)
{
    m_angle = PlotRequestProperties::toFloat(value);
}

void AddWzPlotPanel::set_proceed(const QVariant &value)
{
    m_proceedWithPlot = PlotRequestProperties::toBool(value);
}

void AddWzPlotPanel::set_expression(const QVariant &value)
{
    m_expression = PlotRequestProperties::toText(value);
}

void AddWzPlotPanel::set_expressiontitle(const QVariant &value)
{
    m_expressionTitle = PlotRequestProperties::toText(value);
}

void AddWzPlotPanel::set_tensorindex(const QVariant &value)
{
    // Which tensor menu will be shown depends on the quantity, which may not be known yet. The
    // number is stored for both: as a position for the names menu and as a tag for the numbered
    // ones.
    m_choice.tensorPosition = PlotRequestProperties::toInt(value);
    m_choice.numberedTag = m_choice.tensorPosition;
}

void AddWzPlotPanel::set_vectorindex(const QVariant &value)
{
    m_choice.vectorPosition = PlotRequestProperties::toInt(value);
}

QString AddWzPlotPanel::unavailableMessage(const QString &title) const
{
    return tr("The archived results do not hold \"%1\", so it cannot be plotted.").arg(title);
}

// ---- opening

int AddWzPlotPanel::requestedQuantity()
{
    // A menu text takes precedence, and the position is looked at only without one. The request
    // that was read is cleared, so it does not steer the next opening.
    int chosen = -1;
    if (!m_menuText.isNull()) {
        // The first item is never found by its title: it is chosen by its tag instead.
        for (int i = 1; i < m_component->count() && chosen < 0; ++i) {
            if (m_component->itemText(i) == m_menuText && m_component->itemData(i).isValid())
                chosen = i;
        }
        m_menuText = QString();
    } else if (m_menuIndex >= 0) {
        if (m_menuIndex < m_component->count() && m_component->itemData(m_menuIndex).isValid())
            chosen = m_menuIndex;
        m_menuIndex = -1;
    }
    return chosen;
}

void AddWzPlotPanel::beginSheet(QWidget *window, TwoDPlotDocument *document)
{
    // Has to come first: resDoc() goes through this pointer, and the menu steps below ask it for
    // the results.
    m_sourcePlotDoc = document;
    m_importFilePath = QString();
    const ResultsDocument *results = resDoc();

    setTensorComponentItems(0);
    fillVectorItems(results && results->isAxisymmetric());
    // Runs before the request is looked up, so a request by menu text is compared with the new
    // titles.
    retitlePorePressure(results && results->hasPorePressure());

    // Read before requestedQuantity, which clears what it reads.
    const bool requested = !m_menuText.isNull() || m_menuIndex >= 0;
    int chosen = requestedQuantity();
    if (chosen < 0)
        chosen = m_component->findData(m_choice.menuComponent);
    for (int i = 0; i < m_component->count(); ++i)
        setItemEnabled(m_component, i, quantityItemValid(i));
    QString unavailable;
    if (chosen < 0 || !quantityItemValid(chosen)) {
        const QString title = chosen >= 0 ? m_component->itemText(chosen) : QString::number(m_choice.menuComponent);
        // A request that named a quantity is told it cannot have it; nothing else is plotted in
        // its place.
        if (requested || m_proceedWithPlot)
            unavailable = unavailableMessage(title);
        chosen = -1;
        for (int i = 0; i < m_component->count() && chosen < 0; ++i) {
            // Invalid data converts to 0, so this test passes over separators as well as items
            // tagged 0.
            if (m_component->itemData(i).toInt() != 0 && quantityItemValid(i))
                chosen = i;
        }
    }
    if (chosen >= 0)
        m_component->setCurrentIndex(chosen);
    // The menus show the stored component positions, which the plot uses once made valid; a
    // position that is no item of its menu is refused rather than read as another one.
    if (unavailable.isNull() && chosen >= 0)
        unavailable = refusedPosition(m_component->itemData(chosen).toInt(), m_component->itemText(chosen));
    // Replaces a position outside the menu by 0, which is why the check for a refused position has
    // to come before it.
    selectTensorPosition(m_choice.tensorPosition);
    if (m_tensorMenuKind != 0) {
        const int at = m_tensorComponent->findData(m_choice.numberedTag);
        if (at >= 0)
            m_tensorComponent->setCurrentIndex(at);
    }
    selectVectorPosition(m_choice.vectorPosition);
    // Setting the current index did not trigger the menu's action. This call stores the quantity's
    // tag, builds and enables the matching component menu and moves a disallowed component to a
    // valid one.
    selectComponent();
    // Writes six decimals, so an angle of 30 shows as 30.000000.
    m_angleField->setText(QString::asprintf("%lf", m_angle));

    if (document) {
        // A null text means that none was requested, and the document then keeps the expression it
        // has.
        if (!m_expression.isNull())
            document->setExpression(m_expression);
        if (!m_expressionTitle.isNull())
            document->setExpressionTitle(m_expressionTitle);
    }
    m_expression = QString();
    m_expressionTitle = QString();
    initCurrentValues();

    // Changing the parent hides a widget, so this must precede open().
    if (window)
        setParent(window, Qt::Sheet);
    setWindowModality(Qt::WindowModal);
    // Returns at once. The code below runs while the sheet is showing, and the outcome comes later
    // through finished.
    open();

    // The pending automatic plot is dropped and the request flag released, but the sheet stays
    // open so that another quantity can be chosen.
    if (!unavailable.isNull()) {
        m_proceedWithPlot = false;
        if (document)
            document->setInPlotThread(false);
        Alerts::simpleOKAlert(unavailable, QString(), window, AlertStyle::Informational);
        return;
    }
    if (m_proceedWithPlot) {
        // Cleared before the plot is queued, so the next opening waits for the user again. The
        // document's request flag stays set here, while a sheet that waits for the user releases
        // it below.
        m_proceedWithPlot = false;
        QPointer<AddWzPlotPanel> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self)
                self->performOKClick();
        });
    } else if (document) {
        document->setInPlotThread(false);
    }
}

QString AddWzPlotPanel::refusedPosition(int tag, const QString &title) const
{
    // The numbered menus keep choosing their first item for a number they do not have.
    int position = 0;
    bool valid = true;
    // Uses the tag passed in, because m_choice takes over the new quantity only in
    // selectComponent. The names menu has nine positions, 0 to 8. The vector menu has two or
    // three, so position 2 passes with x, y, z but fails with R, Z. Other families are not
    // checked.
    switch (PlotComponentChoice::family(tag)) {
    case PlotComponentChoice::Tensor:
    case PlotComponentChoice::Gradient:
    case PlotComponentChoice::FEATensor:
        position = m_choice.tensorPosition;
        valid = position >= 0 && position < 9;
        break;
    case PlotComponentChoice::Vector:
    case PlotComponentChoice::FEAVector:
        position = m_choice.vectorPosition;
        valid = position >= 0 && position < m_vectorComponent->count();
        break;
    default:
        break;
    }
    if (valid)
        return QString();
    return tr("\"%1\" has no component at position %2.").arg(title).arg(position);
}

void AddWzPlotPanel::fillVectorItems(bool axisymmetric)
{
    // The item count alone tells the two sets of names apart, so an equal count means the menu is
    // already right.
    const int count = axisymmetric ? 2 : 3;
    if (m_vectorComponent->count() == count)
        return;
    const int position = m_choice.vectorPosition;
    // Clearing the menu and adding the first item both move the selection. Without the blocker the
    // handler would overwrite the stored position; selectVectorPosition restores it, or takes the
    // first item when, say, z has no counterpart.
    QSignalBlocker block(m_vectorComponent);
    m_vectorComponent->clear();
    if (axisymmetric) {
        const QChar d(0x2202);
        m_vectorComponent->addItem(QStringLiteral("R or %1/%1R").arg(d), 0);
        m_vectorComponent->addItem(QStringLiteral("Z or %1/%1Z").arg(d), 1);
    } else {
        m_vectorComponent->addItem(QStringLiteral("x"), 0);
        m_vectorComponent->addItem(QStringLiteral("y"), 1);
        m_vectorComponent->addItem(QStringLiteral("z"), 2);
    }
    selectVectorPosition(position);
}

void AddWzPlotPanel::retitlePorePressure(bool porePressure)
{
    if (!porePressure)
        return;
    // The item right after tag 53 is retitled as its gradient without a look at its tag, so a
    // quantity menu must keep the two next to each other.
    const int at = m_component->findData(53);
    if (at <= 0)
        return;
    m_component->setItemText(at, QStringLiteral("Pore Pressure"));
    if (at + 1 < m_component->count())
        m_component->setItemText(at + 1, QStringLiteral("Pore Press. Gradient"));
}

// ---- menus

bool AddWzPlotPanel::quantityItemValid(int index) const
{
    const ResultsDocument *results = resDoc();
    const QVariant tag = m_component->itemData(index);
    if (!tag.isValid())
        return false;
    // With no results to ask, every real item is allowed.
    if (!results)
        return true;
    return TimePlotChoices::itemAvailable({m_component->itemText(index), tag.toInt()}, *results);
}

bool AddWzPlotPanel::validateMenuItem(const QComboBox *menu, int index) const
{
    if (index < 0 || index >= menu->count())
        return false;
    const ResultsDocument *results = resDoc();
    if (menu == m_component)
        return quantityItemValid(index);
    const int tag = menu->itemData(index).toInt();
    const bool is3D = results && results->arch().is3D;
    if (menu == m_tensorComponent) {
        if (m_tensorMenuKind != 0) {
            if (!results)
                return true;
            // The tag is an offset from the quantity's base code: tag 2 asks for 81 under 79 and
            // for 133 otherwise. The base comes from m_choice, so the quantity must be stored
            // before the menu is checked.
            const int base = m_choice.menuComponent == 79 ? 79 : 131;
            return MPMArchive::isDataAvailable(base + tag, results->arch());
        }
        return m_choice.tensorTagValid(tag, is3D);
    }
    if (menu == m_vectorComponent)
        return m_choice.vectorTagValid(tag, is3D);
    return true;
}

int AddWzPlotPanel::findValidItemInMenu(QComboBox *menu)
{
    for (int i = 0; i < menu->count(); ++i)
        setItemEnabled(menu, i, validateMenuItem(menu, i));
    // If no item is valid, the selection stays where it was.
    if (!validateMenuItem(menu, menu->currentIndex())) {
        for (int i = 0; i < menu->count(); ++i) {
            if (validateMenuItem(menu, i)) {
                menu->setCurrentIndex(i);
                break;
            }
        }
    }
    return menu->currentIndex();
}

void AddWzPlotPanel::selectComponent()
{
    const QVariant tag = m_component->currentData();
    // On a separator the previous quantity stays in force.
    if (tag.isValid())
        m_choice.menuComponent = tag.toInt();
    const int m = m_choice.menuComponent;
    switch (PlotComponentChoice::family(m)) {
    case PlotComponentChoice::Tensor:
    case PlotComponentChoice::Gradient:
    case PlotComponentChoice::FEATensor:
    case PlotComponentChoice::History:
    case PlotComponentChoice::Traction:
        // Code 79 gets the numbers 1 to 19, code 131 gets 1 to 10, and the rest get the tensor
        // names. The menu must be rebuilt before the validity check, which depends on the kind of
        // menu shown.
        setTensorComponentItems(m == 79 ? 19 : m == 131 ? -10 : 0);
        m_tensorComponent->setEnabled(true);
        m_vectorComponent->setEnabled(false);
        findValidItemInMenu(m_tensorComponent);
        break;
    case PlotComponentChoice::Vector:
    case PlotComponentChoice::FEAVector:
        m_vectorComponent->setEnabled(true);
        m_tensorComponent->setEnabled(false);
        findValidItemInMenu(m_vectorComponent);
        break;
    case PlotComponentChoice::Expression:
        m_tensorComponent->setEnabled(false);
        m_vectorComponent->setEnabled(false);
        if (expressionPanel())
            expressionPanel()();
        break;
    case PlotComponentChoice::Single:
        m_tensorComponent->setEnabled(false);
        m_vectorComponent->setEnabled(false);
        break;
    }
    // Comes last, so a subclass sees the stored quantity and the final state of the component
    // menus.
    setEnables();
}

void AddWzPlotPanel::setTensorComponentItems(int n)
{
    const bool axisymmetric = resDoc() && resDoc()->isAxisymmetric();
    if (n == 0) {
        // Both sets of names have nine items, so the count cannot tell them apart and the
        // axisymmetric flag is compared as well.
        if (m_tensorMenuKind == 0 && m_tensorComponent->count() == 9 && m_tensorNamesAxisymmetric == axisymmetric)
            return;
        static const char *const names[9] = {"xx", "yy", "xy", "zz", "xz", "yz", "yx", "zx", "zy"};
        const QChar t(0x03B8);
        // Kept in the same order as the Cartesian names, since the index becomes the tag: tag 2 is
        // xy or RZ, tag 3 is zz or θθ.
        const QString axisNames[9] = {QStringLiteral("RR"),         QStringLiteral("ZZ"),         QStringLiteral("RZ"),
                                      QString(2, t),                QStringLiteral("R") + t,      QStringLiteral("Z") + t,
                                      QStringLiteral("ZR"),         QString(t) + u'R',            QString(t) + u'Z'};
        QSignalBlocker block(m_tensorComponent);
        m_tensorComponent->clear();
        for (int tag = 0; tag < 9; ++tag)
            m_tensorComponent->addItem(axisymmetric ? axisNames[tag] : QString::fromLatin1(names[tag]), tag);
        m_tensorMenuKind = 0;
        m_tensorNamesAxisymmetric = axisymmetric;
        selectTensorPosition(m_choice.tensorPosition);
        return;
    }
    const int count = n > 0 ? n : -n;
    if (m_tensorMenuKind == n && m_tensorComponent->count() == count && m_tensorComponent->itemText(0) == u"1")
        return;
    QSignalBlocker block(m_tensorComponent);
    m_tensorComponent->clear();
    for (int position = 0; position < count; ++position)
        m_tensorComponent->addItem(QString::number(position + 1), PlotComponentChoice::numberedItemTag(n, position));
    m_tensorMenuKind = n;
    // Looks for the remembered tag among the new items and falls back to the first. The tag is
    // then stored by hand, because the blocked signal does not reach the handler.
    const int at = m_tensorComponent->findData(m_choice.numberedTag);
    m_tensorComponent->setCurrentIndex(at >= 0 ? at : 0);
    m_choice.numberedTag = m_tensorComponent->currentData().toInt();
}

void AddWzPlotPanel::selectTensorPosition(int position)
{
    // A numbered menu is chosen by tag, so a names position must not move it.
    if (m_tensorMenuKind != 0)
        return;
    m_tensorComponent->setCurrentIndex(position >= 0 && position < m_tensorComponent->count() ? position : 0);
    // Written back here because the signal may be blocked, and does not fire at all when the index
    // stays the same.
    m_choice.tensorPosition = m_tensorComponent->currentIndex();
}

void AddWzPlotPanel::selectVectorPosition(int position)
{
    const int at = m_vectorComponent->findData(position);
    m_vectorComponent->setCurrentIndex(at >= 0 ? at : 0);
    m_choice.vectorPosition = m_vectorComponent->currentData().toInt();
}

int AddWzPlotPanel::tensorPosition() const
{
    return m_choice.tensorPosition;
}

int AddWzPlotPanel::vectorPosition() const
{
    return m_choice.vectorPosition;
}

int AddWzPlotPanel::theComponent() const
{
    // The menus' choice is translated first, then the subclass may change the code. The result is
    // what plotNow receives.
    return adjustComponent(m_choice.theComponent());
}

void AddWzPlotPanel::plotExpressionNext(bool mpm)
{
    const int at = m_component->findData(mpm ? 35 : 1022);
    if (at >= 0)
        m_component->setCurrentIndex(at);
    // Set by hand, since moving the menu from code does not run its action. For the same reason
    // the expression panel is not brought up.
    m_choice.menuComponent = mpm ? 35 : 1022;
    m_tensorComponent->setEnabled(false);
    m_vectorComponent->setEnabled(false);
    setEnables();
}

// ---- buttons

void AddWzPlotPanel::okButton()
{
    // A field being edited commits as the focus leaves it.
    setFocus(Qt::OtherFocusReason);
    // finished is emitted within this call, so the document's plotNow is entered before it
    // returns.
    done(1);
}

void AddWzPlotPanel::cancelButton()
{
    done(0);
}

void AddWzPlotPanel::importTextTable()
{
    PanelRequest request;
    request.title = tr("Locate file with tab-delimieted data");
    const QStringList chosen = Alerts::runOpenPanel(request);
    // Cancelling the file choice leaves the sheet open.
    if (chosen.isEmpty())
        return;
    // Must be stored before done, whose handler reads the path at once. The code 100 keeps an
    // import apart from QDialog's own results 0 and 1.
    m_importFilePath = chosen.first();
    done(100);
}

void AddWzPlotPanel::performOKClick()
{
    done(1);
}

double AddWzPlotPanel::readAngleField()
{
    bool ok = false;
    // Parsed in single precision and then widened, so 0.1 is stored as about 0.100000001. Text
    // with anything after the number, such as "30 deg", counts as no number.
    const float value = m_angleField->text().trimmed().toFloat(&ok);
    m_angle = ok ? value : 0.0f;
    return m_angle;
}

void AddWzPlotPanel::addPlotReturnCode(int code)
{
    TwoDPlotDocument *document = m_sourcePlotDoc;
    if (!document)
        return;
    switch (code) {
    case 100:
        document->importAndPlot(m_importFilePath);
        document->setInPlotThread(false);
        break;
    case 1:
        // The controls are read back before theComponent, because a subclass's adjustComponent may
        // depend on the saved values.
        saveCurrentValues();
        // The request flag is not released here as in the other cases; plotNow takes the request
        // over.
        document->plotNow(theComponent());
        break;
    // Takes every code but 100 and 1, so closing with Escape counts as a cancel.
    default:
        document->setInPlotThread(false);
        if (!document->plotObjects()->beyondBasic())
            document->closeLater();
        break;
    }
}
