/*
 * Runs the tool window in which a plot's expression is shown, edited and sent back, and in which
 * named expressions are stored. Text comes in through setExpression and leaves through
 * plotExpression; the holder is asked for through the callback each time, so no pointer to it is
 * kept. The pop-up mixes saved names with two commands, which pickExpression tells apart. The map
 * and the pop-up's saved rows hold the same names and must change together, and each change to the
 * map is written to the user defaults at once.
 */
#include "app/window/ExpressionController.h"

#include "app/AppController.h"
#include "platform/window/WindowFrame.h"

#include "mesh/PlotExpressionHolder.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Also the key of the stored window frame, so restoring and saving must both use it.
const QString kAutosaveName = QStringLiteral("ExpressionWindow");
const QString kCustomExpressions = QStringLiteral("Custom Expressions");

// The two commands of the pop-up are told apart from saved names by their item data, so an
// expression may be called "Save" or "Delete" too.
enum ItemRole { SavedItem = 0, SaveCommand = 1, DeleteCommand = 2 };

} // namespace

ExpressionController::ExpressionController(std::function<PlotExpressionHolder *()> holder, QWidget *parent)
    : QWidget(parent, Qt::Tool)
    , m_holder(std::move(holder))
    , m_exprText(new QPlainTextEdit(this))
    , m_exprTitle(new QLineEdit(this))
    , m_exprSelect(new QComboBox(this))
    , m_plotNow(new QPushButton(tr("Plot"), this))
{
    setObjectName(kAutosaveName);
    setWindowTitle(tr("Plot Expression"));
    m_exprText->setObjectName(QStringLiteral("exprText"));
    m_exprTitle->setObjectName(QStringLiteral("exprTitle"));
    m_exprSelect->setObjectName(QStringLiteral("exprSelect"));
    m_plotNow->setObjectName(QStringLiteral("plotNow"));

    auto *form = new QFormLayout;
    form->addRow(tr("Title:"), m_exprTitle);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_exprSelect, 1);
    buttons->addWidget(m_plotNow);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_exprText, 1);
    layout->addLayout(form);
    layout->addLayout(buttons);
    resize(420, 220);
    WindowFrame::restore(this, kAutosaveName);

    // A QVariantMap is sorted by key, so the names start in order; one saved later goes below them
    // until the panel is built again.
    m_exprDefs = UserDefaults::standard().value(kCustomExpressions).toMap();
    for (auto it = m_exprDefs.begin(); it != m_exprDefs.end(); ++it)
        m_exprSelect->addItem(it.key(), SavedItem);
    m_exprSelect->insertSeparator(m_exprSelect->count());
    m_exprSelect->addItem(tr("Save"), SaveCommand);
    m_exprSelect->addItem(tr("Delete"), DeleteCommand);
    // Adding the first item to an empty combo box selects it, so the choice is taken back here.
    m_exprSelect->setCurrentIndex(-1);

    connect(m_exprSelect, &QComboBox::activated, this, &ExpressionController::pickExpression);
    connect(m_plotNow, &QPushButton::clicked, this, &ExpressionController::plotExpression);
    // textChanged also fires when code sets the text, hence the signal blockers elsewhere;
    // textEdited fires only for typing, so setting the title needs none.
    connect(m_exprText, &QPlainTextEdit::textChanged, this, [this] { enableButton(true); });
    connect(m_exprTitle, &QLineEdit::textEdited, this, [this] { enableButton(true); });
    setExpression(QString(), QString());
}

// A null expression means there is none; an empty but non-null one can be edited.
void ExpressionController::setExpression(const QString &expression, const QString &title)
{
    const QSignalBlocker blockText(m_exprText);
    const bool available = !expression.isNull();
    m_exprText->setPlainText(expression);
    m_exprText->setReadOnly(!available);
    m_exprTitle->setText(available ? title : tr("(not available)"));
    m_exprTitle->setReadOnly(!available);
    m_exprSelect->setEnabled(available);
    // An empty std::function would throw when called, so it is tested first.
    PlotExpressionHolder *holder = available && m_holder ? m_holder() : nullptr;
    m_plotNow->setEnabled(available && !(holder && holder->isPlottingExpression()));
}

void ExpressionController::plotExpression()
{
    if (PlotExpressionHolder *holder = m_holder ? m_holder() : nullptr)
        holder->replotExpression(QString(m_exprText->toPlainText()), QString(m_exprTitle->text()));
}

// Found from the Save row, which directly follows the separator: with two saved names Save is row
// 3, so the answer is 2.
int ExpressionController::separatorIndex() const
{
    return m_exprSelect->findData(SaveCommand) - 1;
}

void ExpressionController::showSaved(const QString &name)
{
    {
        const QSignalBlocker blockText(m_exprText);
        m_exprText->setPlainText(m_exprDefs.value(name).toString());
    }
    m_exprTitle->setText(name);
    // Saved rows precede the commands, so a name equal to a command's title finds its own row
    // first.
    m_exprSelect->setCurrentIndex(m_exprSelect->findText(name));
    enableButton(true);
}

void ExpressionController::storeDefs()
{
    UserDefaults::standard().setValue(kCustomExpressions, m_exprDefs);
}

// The pop-up has already made the chosen row current, so each command path sets the index anew
// rather than leave "Save" or "Delete" displayed.
void ExpressionController::pickExpression(int index)
{
    const int role = m_exprSelect->itemData(index).toInt();
    if (role == SaveCommand) {
        QString name = m_exprTitle->text();
        if (name.isEmpty())
            name = QStringLiteral("untitled");
        // Tested before the map is changed, so an existing name gets new text but no second row.
        if (!m_exprDefs.contains(name))
            m_exprSelect->insertItem(separatorIndex(), name, SavedItem);
        m_exprDefs.insert(name, QString(m_exprText->toPlainText()));
        storeDefs();
        showSaved(name);
        return;
    }
    if (role == DeleteCommand) {
        // The title field, not a selected row, names what is deleted.
        const QString name = m_exprTitle->text();
        if (!m_exprDefs.contains(name)) {
            m_exprSelect->setCurrentIndex(-1);
            AppController::infoAlert(tr("The current expression name does not match any existing expressions."),
                                     tr("Nothing can be deleted."), this);
            return;
        }
        m_exprSelect->removeItem(m_exprSelect->findText(name));
        m_exprDefs.remove(name);
        {
            const QSignalBlocker blockText(m_exprText);
            m_exprText->clear();
        }
        m_exprTitle->clear();
        m_exprSelect->setCurrentIndex(-1);
        storeDefs();
        return;
    }
    // The separator carries no item data and reads as 0, like a saved name; the range check keeps
    // it out.
    if (index >= 0 && index < separatorIndex())
        showSaved(m_exprSelect->itemText(index));
}

void ExpressionController::enableButton(bool enabled)
{
    m_plotNow->setEnabled(enabled);
}

void ExpressionController::hideEvent(QHideEvent *event)
{
    WindowFrame::save(this, kAutosaveName);
    QWidget::hideEvent(event);
}
