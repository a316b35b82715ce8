// The find bar of a text view: a search field with previous and next buttons, a status line
// and a Done button, and for an editable text a second row that replaces the match or every
// match. Return finds the next match, Shift+Return the previous one, Escape closes the bar.
// The view (or a TextEditFinder) does the searching.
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
    QLineEdit *replaceField() const { return m_replaceField; }
    QToolButton *replaceButton() const { return m_replace; }
    QToolButton *replaceAllButton() const { return m_replaceAll; }

    /// Shows the bar with the field focused and its text selected.
    void open();
    void setStatus(const QString &text);
    /// Shows or hides the replace row (hidden until asked for).
    void setReplaceShown(bool shown);
    bool replaceShown() const;

signals:
    void findRequested(const QString &text, bool backward);
    void replaceRequested(const QString &text, const QString &replacement);
    void replaceAllRequested(const QString &text, const QString &replacement);
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void request(bool backward);
    void requestReplace(bool all);
    void close();

    QLineEdit *m_field;
    QToolButton *m_previous;
    QToolButton *m_next;
    QLabel *m_status;
    QToolButton *m_done;
    QWidget *m_replaceRow;
    QLineEdit *m_replaceField;
    QToolButton *m_replace;
    QToolButton *m_replaceAll;
};
