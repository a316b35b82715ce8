// The find bar of a read-only text view: a search field with previous and next buttons, a
// status line and a Done button. Return finds the next match, Shift+Return the previous one,
// Escape closes the bar. The view does the searching.
#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;

class TextFindBar : public QWidget
{
    Q_OBJECT
public:
    explicit TextFindBar(QWidget *parent = nullptr);

    QLineEdit *field() const { return m_field; }
    QToolButton *previousButton() const { return m_previous; }
    QToolButton *nextButton() const { return m_next; }
    QLabel *status() const { return m_status; }

    /// Shows the bar with the field focused and its text selected.
    void open();
    void setStatus(const QString &text);

signals:
    void findRequested(const QString &text, bool backward);
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void request(bool backward);

    QLineEdit *m_field;
    QToolButton *m_previous;
    QToolButton *m_next;
    QLabel *m_status;
    QToolButton *m_done;
};
