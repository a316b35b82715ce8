/*
 * Turns clicks and key presses in a two-row bar into signals and leaves the searching to whoever
 * is connected. The buttons and the event filter on both line edits lead to request,
 * requestReplace or close, which read the field texts at that moment and emit. An outcome comes
 * back through setStatus and stays until the user edits the search text or another status replaces
 * it.
 */
#include "platform/window/TextFindBar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

TextFindBar::TextFindBar(QWidget *parent)
    : QWidget(parent)
    , m_field(new QLineEdit(this))
    , m_previous(new QToolButton(this))
    , m_next(new QToolButton(this))
    , m_status(new QLabel(this))
    , m_done(new QToolButton(this))
    , m_replaceRow(new QWidget(this))
    , m_replaceField(new QLineEdit(m_replaceRow))
    , m_replace(new QToolButton(m_replaceRow))
    , m_replaceAll(new QToolButton(m_replaceRow))
{
    setObjectName(QStringLiteral("findBar"));
    setAutoFillBackground(true);
    m_field->setPlaceholderText(tr("Find"));
    m_field->setClearButtonEnabled(true);
    m_previous->setText(tr("Previous"));
    m_next->setText(tr("Next"));
    m_done->setText(tr("Done"));
    m_replaceField->setPlaceholderText(tr("Replace with"));
    m_replaceField->setClearButtonEnabled(true);
    m_replace->setText(tr("Replace"));
    m_replaceAll->setText(tr("Replace All"));

    auto *findRow = new QHBoxLayout;
    findRow->addWidget(m_field, 1);
    findRow->addWidget(m_previous);
    findRow->addWidget(m_next);
    findRow->addWidget(m_status);
    findRow->addWidget(m_done);
    auto *replaceRow = new QHBoxLayout(m_replaceRow);
    replaceRow->setContentsMargins(0, 0, 0, 0);
    replaceRow->addWidget(m_replaceField, 1);
    replaceRow->addWidget(m_replace);
    replaceRow->addWidget(m_replaceAll);
    // Hidden explicitly, because Qt otherwise shows a child along with its parent and open would
    // bring the replace row up too.
    m_replaceRow->hide();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(2);
    layout->addLayout(findRow);
    layout->addWidget(m_replaceRow);

    // The filter sees a key before the line edit does, which lets eventFilter take Return and
    // Escape away from it.
    m_field->installEventFilter(this);
    m_replaceField->installEventFilter(this);
    connect(m_previous, &QToolButton::clicked, this, [this] { request(true); });
    connect(m_next, &QToolButton::clicked, this, [this] { request(false); });
    connect(m_replace, &QToolButton::clicked, this, [this] { requestReplace(false); });
    connect(m_replaceAll, &QToolButton::clicked, this, [this] { requestReplace(true); });
    // textEdited fires for the user's edits but not for setText, so filling the field from code
    // leaves the status standing.
    connect(m_field, &QLineEdit::textEdited, this, [this] { m_status->clear(); });
    connect(m_done, &QToolButton::clicked, this, &TextFindBar::close);
}

void TextFindBar::open()
{
    show();
    raise();
    m_field->setFocus();
    m_field->selectAll();
}

void TextFindBar::setStatus(const QString &text)
{
    m_status->setText(text);
}

void TextFindBar::setReplaceShown(bool shown)
{
    m_replaceRow->setVisible(shown);
}

bool TextFindBar::replaceShown() const
{
    // isHidden asks about the row itself. isVisible would also be false whenever the bar is
    // hidden, even with the row switched on.
    return !m_replaceRow->isHidden();
}

void TextFindBar::request(bool backward)
{
    if (!m_field->text().isEmpty())
        emit findRequested(m_field->text(), backward);
}

void TextFindBar::requestReplace(bool all)
{
    // Only an empty search text stops the request; an empty replacement is passed on as it is.
    if (m_field->text().isEmpty())
        return;
    if (all)
        emit replaceAllRequested(m_field->text(), m_replaceField->text());
    else
        emit replaceRequested(m_field->text(), m_replaceField->text());
}

// Hides the bar without deleting it, so both texts survive for the next open. This is not an
// override: QWidget::close is not virtual, and a call through a QWidget pointer does not come here
// or emit closed.
void TextFindBar::close()
{
    hide();
    emit closed();
}

bool TextFindBar::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_field || watched == m_replaceField) && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Key_Enter is the keypad's key. Shift matters in the search field only.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Return in the replace field replaces the match and goes on to the next one.
            if (watched == m_replaceField)
                requestReplace(false);
            else
                request(key->modifiers() & Qt::ShiftModifier);
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            close();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
