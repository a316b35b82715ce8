/*
 * Shows text output in a read-only tool window, lets callers append to it or replace it, and saves
 * it to a file. The text lives in the QTextEdit's document, which setMessage changes and
 * writeMessage reads. The window's frame is restored on construction and saved on each hide, both
 * under one shared name.
 */
#include "app/window/MessageController.h"

#include "platform/window/WindowFrame.h"

#include <QCoreApplication>
#include <QSaveFile>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextOption>
#include <QVBoxLayout>

namespace {
const QString kAutosaveName = QStringLiteral("MessageWindow");
constexpr int kTabStops = 20;
constexpr double kTabPoints = 72.0;
} // namespace

MessageController::MessageController(QWidget *parent)
    : QWidget(parent, Qt::Tool)
    , m_messageText(new QTextEdit(this))
{
    setObjectName(kAutosaveName);
    setWindowTitle(QCoreApplication::translate("MessageController", "Messages"));
    m_messageText->setObjectName(QStringLiteral("messageText"));
    m_messageText->setReadOnly(true);
    m_messageText->setLineWrapMode(QTextEdit::NoWrap);
    QFont courier(QStringLiteral("Courier"), 12);
    courier.setStyleHint(QFont::TypeWriter);
    m_messageText->setFont(courier);

    // Columns of tab-separated output line up on stops every 72 points (an inch), twenty of
    // them, whatever the screen's resolution.
    const double pixelsPerPoint = m_messageText->logicalDpiX() / 72.0;
    // setDefaultTextOption replaces the whole option, so starting from the current one keeps its
    // other settings. At 96 dpi a point is 1.33 pixels, and the stops fall at 96, 192 and so on up
    // to 1920.
    QTextOption option = m_messageText->document()->defaultTextOption();
    QList<QTextOption::Tab> tabs;
    for (int i = 1; i <= kTabStops; ++i)
        tabs.append(QTextOption::Tab(i * kTabPoints * pixelsPerPoint, QTextOption::LeftTab));
    option.setTabs(tabs);
    m_messageText->document()->setDefaultTextOption(option);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_messageText);
    resize(560, 360);
    WindowFrame::restore(this, kAutosaveName);
}

void MessageController::setMessage(const QString &text, bool append)
{
    if (!append)
        m_messageText->clear();
    // An empty text without append just empties the panel.
    if (text.isEmpty())
        return;
    // A separate cursor at the end keeps the insertion from replacing whatever the reader has
    // selected.
    QTextCursor cursor(m_messageText->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
    m_messageText->setTextCursor(cursor);
    m_messageText->ensureCursorVisible();
}

QString MessageController::writeMessage(const QString &path) const
{
    // UTF-8, since the application itself prints units such as "µ" and "²".
    const QByteArray data = m_messageText->toPlainText().toUtf8();
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed or
    // short write leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        return QCoreApplication::translate("MessageController", "The messages could not be saved to %1: %2")
            .arg(path, file.errorString());
    return {};
}

void MessageController::hideEvent(QHideEvent *event)
{
    WindowFrame::save(this, kAutosaveName);
    QWidget::hideEvent(event);
}
