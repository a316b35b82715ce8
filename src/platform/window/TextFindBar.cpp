#include "platform/window/TextFindBar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

TextFindBar::TextFindBar(QWidget *parent)
    : QWidget(parent)
    , m_field(new QLineEdit(this))
    , m_previous(new QToolButton(this))
    , m_next(new QToolButton(this))
    , m_status(new QLabel(this))
    , m_done(new QToolButton(this))
{
    setObjectName(QStringLiteral("findBar"));
    setAutoFillBackground(true);
    m_field->setPlaceholderText(tr("Find"));
    m_field->setClearButtonEnabled(true);
    m_previous->setText(tr("Previous"));
    m_next->setText(tr("Next"));
    m_done->setText(tr("Done"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(m_field, 1);
    layout->addWidget(m_previous);
    layout->addWidget(m_next);
    layout->addWidget(m_status);
    layout->addWidget(m_done);
    m_field->installEventFilter(this);
    connect(m_previous, &QToolButton::clicked, this, [this] { request(true); });
    connect(m_next, &QToolButton::clicked, this, [this] { request(false); });
    connect(m_field, &QLineEdit::textEdited, this, [this] { m_status->clear(); });
    connect(m_done, &QToolButton::clicked, this, [this] {
        hide();
        emit closed();
    });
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

void TextFindBar::request(bool backward)
{
    if (!m_field->text().isEmpty())
        emit findRequested(m_field->text(), backward);
}

bool TextFindBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            request(key->modifiers() & Qt::ShiftModifier);
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            hide();
            emit closed();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
