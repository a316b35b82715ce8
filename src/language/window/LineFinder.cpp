/*
 * Runs a small tool window that selects a line, given by number, in the text the user was last
 * working in. Focus changes keep note of the last active window other than the panel; findLine
 * asks that window for its focused text widget, finds the line's range, selects it and brings the
 * window forward. The panel's widgets are made on first use, so loadUI has to run before anything
 * touches them.
 */
#include "language/window/LineFinder.h"

#include "language/NumericStart.h"
#include "language/StringHelpers.h"
#include "platform/window/LargeTextView.h"
#include "platform/window/WindowFrame.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Saving and restoring the panel's frame must use the same name.
const QString kAutosaveName = QStringLiteral("GoToLine");

QString panelText(const char *text)
{
    return QCoreApplication::translate("GoToLinePanel", text);
}

} // namespace

LineFinder *LineFinder::sharedInstance()
{
    // Lives as long as the application: the panel keeps its last number between uses.
    static LineFinder *shared = [] {
        auto *finder = new LineFinder;
        connect(qApp, &QApplication::focusChanged, finder,
                [finder](QWidget *, QWidget *now) { finder->noteActiveWindow(now ? now->window() : nullptr); });
        // A menu may ask before the focus has moved since the panel was made.
        finder->noteActiveWindow(QApplication::activeWindow());
        return finder;
    }();
    return shared;
}

// Null arrives when the application loses the focus, and the panel itself when the user types a
// number; ignoring both keeps the text window as the target.
void LineFinder::noteActiveWindow(QWidget *window)
{
    if (window && window != m_panel)
        m_mainWindow = window;
}

void LineFinder::loadUI()
{
    if (m_panel)
        return;
    m_panel = new QWidget(nullptr, Qt::Tool);
    m_panel->setObjectName(QStringLiteral("GoToLinePanel"));
    m_panel->setWindowTitle(panelText("Go to Line"));
    m_findLineField = new QLineEdit(m_panel);
    m_statusField = new QLabel(m_panel);
    m_findLineButton = new QPushButton(panelText("Go"), m_panel);
    m_findLineButton->setDefault(true);

    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(panelText("Line:"), m_panel));
    row->addWidget(m_findLineField, 1);
    row->addWidget(m_findLineButton);
    auto *layout = new QVBoxLayout(m_panel);
    layout->addLayout(row);
    layout->addWidget(m_statusField);

    connect(m_findLineButton, &QPushButton::clicked, this, [this] { findLine(m_findLineButton); });
    connect(m_findLineField, &QLineEdit::returnPressed, this, [this] { findLine(m_findLineField); });
    m_panel->installEventFilter(this);
    WindowFrame::restore(m_panel, kAutosaveName);
    // Shows a number that setLineString stored before the panel existed.
    m_findLineField->setText(m_lineString);
}

QWidget *LineFinder::linePanel()
{
    loadUI();
    return m_panel;
}

bool LineFinder::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_panel) {
        if (event->type() == QEvent::WindowActivate)
            panelDidActivate();
        else if (event->type() == QEvent::Hide)
            WindowFrame::save(m_panel, kAutosaveName);
    }
    // The event is passed on, so watching the panel does not change how it behaves.
    return QObject::eventFilter(watched, event);
}

void LineFinder::panelDidActivate()
{
    // The button exists by now: the event filter is installed by loadUI, and orderFrontLinePanel
    // calls linePanel first.
    m_findLineButton->setEnabled(textObjectToSearchIn() != nullptr);
}

void LineFinder::orderFrontLinePanel(QObject *)
{
    noteActiveWindow(QApplication::activeWindow());
    QWidget *panel = linePanel();
    // With the old number selected, typing replaces it.
    m_findLineField->selectAll();
    panel->show();
    panel->raise();
    panel->activateWindow();
    m_findLineField->setFocus();
    // A panel that was already active gets no new WindowActivate event, so the button is brought
    // up to date here too.
    panelDidActivate();
}

QWidget *LineFinder::textObjectToSearchIn() const
{
    if (!m_mainWindow)
        return nullptr;
    // A window remembers its focus widget while another window is active, so the text is still
    // found when the panel has the focus. Without a focus widget the casts give null and there is
    // no target.
    QWidget *focus = m_mainWindow->focusWidget();
    if (qobject_cast<QPlainTextEdit *>(focus) || qobject_cast<QTextEdit *>(focus) || qobject_cast<LargeTextView *>(focus))
        return focus;
    return nullptr;
}

bool LineFinder::validateMenuItem() const
{
    return textObjectToSearchIn() != nullptr;
}

void LineFinder::setLineString(const QString &text)
{
    m_lineString = text;
    if (m_findLineField)
        m_findLineField->setText(text);
}

void LineFinder::findLine(QObject *)
{
    loadUI();
    m_lineString = m_findLineField->text();
    // This does not disturb the search below, which looks at the remembered window and not at the
    // panel.
    m_findLineField->setFocus();

    QWidget *target = textObjectToSearchIn();
    if (!target) {
        QApplication::beep();
        m_statusField->setText(panelText("No text field"));
        return;
    }
    const int number = zvq_integerStart(m_lineString);
    bool last = false;
    if (auto *large = qobject_cast<LargeTextView *>(target)) {
        // A large text has its own line index: no copy of the text to count lines in.
        if (large->isEmpty())
            return;
        const PieceText::Range range = large->text().rangeOfLine(number, &last);
        m_statusField->setText(last ? panelText("Exceeds line count") : QString());
        large->setSelection(range.start, range.start + range.length);
    } else {
        auto *plain = qobject_cast<QPlainTextEdit *>(target);
        auto *rich = qobject_cast<QTextEdit *>(target);
        // `target` is one of three widget types and the large one is handled above, so `rich` is
        // set whenever `plain` is null.
        QTextDocument *document = plain ? plain->document() : rich->document();
        // Paragraph ends come out as one line feed each, so locations in this text serve as cursor
        // positions in the document.
        const QString text = document->toPlainText();
        if (text.isEmpty())
            return;
        // For the text "a", line feed, "bc" and number 5, the range is the last line, location 2
        // and length 2; `last` is set, and the line is selected despite the message.
        const TextRange range = rangeOfLine(text, number, &last);
        m_statusField->setText(last ? panelText("Exceeds line count") : QString());

        QTextCursor cursor(document);
        // The first call drops the anchor at the line's start and the second moves just the
        // cursor; an empty line leaves a plain cursor without a selection.
        cursor.setPosition(range.location);
        cursor.setPosition(range.location + range.length, QTextCursor::KeepAnchor);
        if (plain) {
            plain->setTextCursor(cursor);
            plain->ensureCursorVisible();
        } else {
            rich->setTextCursor(cursor);
            rich->ensureCursorVisible();
        }
    }
    // Activating the text's window lets the user type at the found line, while the panel stays
    // open.
    QWidget *window = target->window();
    window->raise();
    window->activateWindow();
}
