// The dialog in which a script asks the user for one line of text: a title, a prompt of any
// length, the field and one to three buttons titled by the script. It answers the title of
// the button that closed it and the text. The list dialog shares its layout.
#pragma once

#include <QDialog>
#include <QVariant>
#include <QVariantList>

class QLineEdit;
class QPushButton;
class QTableWidget;
class QTextEdit;

class UserInputPanel : public QDialog
{
    Q_OBJECT
public:
    /// A dialog over `params`: title, prompt, initial text, button titles (1 to 3).
    explicit UserInputPanel(const QVariantList &params, QWidget *parent = nullptr);

    /// Lays the window out once, before it is first shown.
    void loadWindow();
    /// Shows the dialog and runs it until a button ends it; answers result() and closes it.
    QVariantList runModalUserInput();
    /// [title of the clicked button, userSelection(), userExtra()], up to the first that is
    /// none.
    QVariantList result();
    /// The text of the field.
    virtual QVariant userSelection();
    /// None for the input dialog.
    virtual QVariant userExtra();

    /// The dialog of a script: the list dialog when `list`, else the input dialog, run modally.
    static QVariantList runForScript(const QVariantList &params, bool list);

    /// Which button ended the dialog: 1000 first, 1001 second, 1002 third; 0 while it runs.
    int finalClick() const { return m_finalClick; }
    QTextEdit *userPromptText() const { return m_userPromptText; }
    QLineEdit *userInputText() const { return m_userInputText; }
    QPushButton *okButton() const { return m_okButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    QPushButton *alternateButton() const { return m_alternateButton; }
    QTableWidget *userListBox() const { return m_userListBox; }

public slots:
    /// Only a button ends the dialog: Escape and the window's close button do nothing.
    void reject() override;

protected:
    /// Title and prompt; answers the prompt's bottom edge.
    int baseWindowDidLoad();
    virtual void windowDidLoad();
    /// Puts the field or the table 8 points below the prompt, at the window's content width,
    /// shows it and gives it the keyboard focus; answers its bottom edge.
    int placeBelowPrompt(QWidget *view, int promptBottom, int height);
    /// Places the buttons in one row from the right, 8 points below `edge`, and fits the
    /// window's height to 12 points below them.
    void positionButtons(int edge);
    /// Gives the button its title, widening it to the left when the title needs more room;
    /// answers the widening.
    int changeButton(QPushButton *button, const QString &title);
    /// Ends the dialog with an AlertButtonCode.
    void buttonClicked(int code);
    void showEvent(QShowEvent *event) override;

    const QVariantList &params() const { return m_params; }

private:
    QTextEdit *m_userPromptText;
    QLineEdit *m_userInputText;
    QPushButton *m_okButton;
    QPushButton *m_cancelButton;
    QPushButton *m_alternateButton;
    QTableWidget *m_userListBox;
    QVariantList m_params;
    int m_finalClick = 0;
    bool m_loaded = false;

    QStringList buttonTitles() const;
};
