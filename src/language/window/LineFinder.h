// The go-to-line panel of the application: the user types a line number and the text view
// that has the keyboard focus in the main window selects and shows that line. There is one,
// made on first use and kept until the application quits.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

class LineFinder : public QObject
{
    Q_OBJECT
public:
    static LineFinder *sharedInstance();

    /// Shows the panel as the key window with the whole line number selected.
    void orderFrontLinePanel(QObject *sender = nullptr);
    /// Selects and shows the line of the number in the field.
    void findLine(QObject *sender = nullptr);
    /// A menu item of the panel is enabled only when there is a text view to act on.
    bool validateMenuItem() const;
    /// The focused text view (a QPlainTextEdit, a QTextEdit or a LargeTextView) of the main
    /// window; null when there is none.
    QWidget *textObjectToSearchIn() const;
    /// The panel window, made when needed.
    QWidget *linePanel();

    const QString &lineString() const { return m_lineString; }
    void setLineString(const QString &text);

    QLineEdit *findLineField() const { return m_findLineField; }
    QLabel *statusField() const { return m_statusField; }
    QPushButton *findLineButton() const { return m_findLineButton; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    LineFinder() = default;
    void loadUI();
    void panelDidActivate();
    /// The main window is the active window the panel acts for; the panel itself never is.
    void noteActiveWindow(QWidget *window);

    QString m_lineString = QStringLiteral("1");
    QWidget *m_panel = nullptr;
    QLineEdit *m_findLineField = nullptr;
    QLabel *m_statusField = nullptr;
    QPushButton *m_findLineButton = nullptr;
    QPointer<QWidget> m_mainWindow;
};
