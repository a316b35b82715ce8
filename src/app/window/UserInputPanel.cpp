/*
 * Runs a modal dialog with a prompt, an input and one to three buttons, and returns the answer as
 * a list. runForScript makes the panel; runModalUserInput has it laid out, waits for a button and
 * collects the answer. The parameters are read by position: title, prompt, initial text, button
 * titles. The layout works downwards, passing on the bottom edge of one view as the start for the
 * next. m_finalClick holds the code of the button that ended the dialog.
 */
#include "app/window/UserInputPanel.h"

#include "app/ScriptDialogs.h"
#include "app/window/UserListPanel.h"
#include "language/LocalizedMessage.h"
#include "platform/Alerts.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The window's layout: a fixed width, the views stacked from the top, the buttons in one row
// from the right edge.
constexpr int kWidth = 460;
constexpr int kMargin = 20;
constexpr int kPromptTop = 16;
constexpr int kGap = 8;
constexpr int kBottomMargin = 12;
constexpr int kButtonWidth = 96;
constexpr int kButtonGap = 12;
constexpr int kPromptExtra = 3;
constexpr int kPromptFontSize = 13;

} // namespace

UserInputPanel::UserInputPanel(const QVariantList &params, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_userPromptText(new QTextEdit(this))
    , m_userInputText(new QLineEdit(this))
    , m_okButton(new QPushButton(this))
    , m_cancelButton(new QPushButton(this))
    , m_alternateButton(new QPushButton(this))
    , m_userListBox(new QTableWidget(this))
    , m_params(params)
{
    setObjectName(QStringLiteral("UserInputPanel"));
    setModal(true);
    m_userPromptText->setReadOnly(true);
    m_userPromptText->setFrameShape(QFrame::NoFrame);
    m_userPromptText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_userPromptText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_userPromptText->setFocusPolicy(Qt::NoFocus);
    m_userPromptText->viewport()->setAutoFillBackground(false);
    m_userInputText->hide();
    m_userListBox->hide();

    m_okButton->setDefault(true);
    // An auto-default button becomes the default when it gets the focus; switching that off keeps
    // Return on the first button.
    for (QPushButton *b : {m_okButton, m_cancelButton, m_alternateButton})
        b->setAutoDefault(false);
    connect(m_okButton, &QPushButton::clicked, this, [this] { buttonClicked(AlertFirstButtonReturn); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { buttonClicked(AlertSecondButtonReturn); });
    connect(m_alternateButton, &QPushButton::clicked, this, [this] { buttonClicked(AlertThirdButtonReturn); });
}

// Reached from both runModalUserInput and showEvent; the flag keeps the layout from running twice,
// which would connect returnPressed a second time.
void UserInputPanel::loadWindow()
{
    if (m_loaded)
        return;
    m_loaded = true;
    windowDidLoad();
}

void UserInputPanel::showEvent(QShowEvent *event)
{
    loadWindow();
    QDialog::showEvent(event);
}

int UserInputPanel::baseWindowDidLoad()
{
    setWindowTitle(m_params.value(0).toString());
    QFont font = QApplication::font();
    font.setPointSize(kPromptFontSize);
    m_userPromptText->setFont(font);
    m_userPromptText->setPlainText(m_params.value(1).toString());
    // The prompt's view takes the height of its laid-out text, so a long prompt is read whole.
    const int width = kWidth - 2 * kMargin;
    // The width has to be set before the height is read, since it decides the line breaks. Text
    // 48.2 high gives 49 + 3 = 52, and the method returns 16 + 52 = 68.
    m_userPromptText->document()->setTextWidth(width);
    const int height = int(std::ceil(m_userPromptText->document()->size().height())) + kPromptExtra;
    m_userPromptText->setGeometry(kMargin, kPromptTop, width, height);
    return kPromptTop + height;
}

void UserInputPanel::windowDidLoad()
{
    const int promptBottom = baseWindowDidLoad();
    m_userInputText->setText(m_params.value(2).toString());
    // Return in the field counts as the first button.
    connect(m_userInputText, &QLineEdit::returnPressed, this, [this] { buttonClicked(AlertFirstButtonReturn); });
    positionButtons(placeBelowPrompt(m_userInputText, promptBottom, m_userInputText->sizeHint().height()));
}

int UserInputPanel::placeBelowPrompt(QWidget *view, int promptBottom, int height)
{
    view->setGeometry(kMargin, promptBottom + kGap, kWidth - 2 * kMargin, height);
    view->show();
    view->setFocus();
    return promptBottom + kGap + height;
}

// Widens the button to fit its title while the right edge stays put. A button placed at 344 with
// width 96 whose hint is 120 wide grows by 24 and starts at 320. The caller sets the geometry
// first, because the widening is measured against the present width.
int UserInputPanel::changeButton(QPushButton *button, const QString &title)
{
    button->setText(title);
    const int widening = std::max(0, button->sizeHint().width() - button->width());
    if (widening > 0) {
        QRect frame = button->geometry();
        frame.setLeft(frame.left() - widening);
        button->setGeometry(frame);
    }
    return widening;
}

void UserInputPanel::positionButtons(int edge)
{
    const QStringList titles = buttonTitles();
    const int top = edge + kGap;
    const int height = m_okButton->sizeHint().height();
    // From the right: first (default), second, third; each later button moves left by the
    // widening of those to its right.
    int right = kWidth - kMargin;
    QPushButton *buttons[] = {m_okButton, m_cancelButton, m_alternateButton};
    for (int i = 0; i < 3; ++i) {
        QPushButton *button = buttons[i];
        if (i >= titles.size()) {
            button->hide();
            continue;
        }
        button->setGeometry(right - kButtonWidth, top, kButtonWidth, height);
        changeButton(button, titles[i]);
        button->show();
        // Reads the left edge after the widening: if the first button starts at 320, the second is
        // placed against 308.
        right = button->geometry().left() - kButtonGap;
    }
    setFixedSize(kWidth, top + height + kBottomMargin);
}

QStringList UserInputPanel::buttonTitles() const
{
    // One to three buttons; a dialog made without titles still has a way out.
    QStringList titles = ScriptDialogs::textList(m_params.value(3)).mid(0, 3);
    if (titles.isEmpty())
        titles << LocalizedMessage("OK");
    return titles;
}

// The first click decides. Return in the field can emit returnPressed and also press the default
// button, so a second call is ignored.
void UserInputPanel::buttonClicked(int code)
{
    if (m_finalClick != 0)
        return;
    m_finalClick = code;
    done(code);
}

// QDialog sends Escape and a window close through reject; with an empty body they leave the dialog
// open, and a button has to end it.
void UserInputPanel::reject()
{
}

QVariantList UserInputPanel::runModalUserInput()
{
    loadWindow();
    exec();
    // This is the panel's own result, which hides QDialog::result and returns the answer instead
    // of the code.
    const QVariantList answer = result();
    hide();
    return answer;
}

QVariantList UserInputPanel::result()
{
    // The offset from the first code is the index into the titles, which relies on the button
    // codes being consecutive. An index outside the titles gives an empty string.
    QVariantList answer{buttonTitles().value(m_finalClick - AlertFirstButtonReturn, QStringLiteral(""))};
    const QVariant selection = userSelection();
    if (!selection.isValid())
        return answer;
    answer << selection;
    const QVariant extra = userExtra();
    if (extra.isValid())
        answer << extra;
    return answer;
}

// Even an empty text makes a valid QVariant, so an empty field still adds its item to the answer.
QVariant UserInputPanel::userSelection()
{
    return m_userInputText->text();
}

QVariant UserInputPanel::userExtra()
{
    return QVariant();
}

QVariantList UserInputPanel::runForScript(const QVariantList &params, bool list)
{
    std::unique_ptr<UserInputPanel> panel(list ? new UserListPanel(params) : new UserInputPanel(params));
    return panel->runModalUserInput();
}
