// The message panel: a fixed-pitch text with tab stops every 72 points, written to by the
// interpreter's Message command, control scripts, scripting and the scripts menu.
#pragma once

#include <QWidget>

class QTextEdit;

class MessageController : public QWidget
{
    Q_OBJECT
public:
    explicit MessageController(QWidget *parent = nullptr);

    /// Appends the text at the end (after emptying the panel unless `append`) and scrolls to it.
    void setMessage(const QString &text, bool append);
    /// Writes the whole text as UTF-8, safely, to `path`; answers a message on failure, null on
    /// success.
    QString writeMessage(const QString &path) const;

    QTextEdit *messageText() const { return m_messageText; }

protected:
    void hideEvent(QHideEvent *event) override;

private:
    QTextEdit *m_messageText;
};
