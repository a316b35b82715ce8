#include "xyplot/window/PlotPopupEditView.h"

#include "xyplot/PlotLabels.h"
#include "xyplot/window/PlotView.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTextBlock>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

QTextBlockFormat defaultParagraph()
{
    QTextBlockFormat paragraph;
    paragraph.setAlignment(Qt::AlignHCenter);
    paragraph.setLeftMargin(4);
    paragraph.setRightMargin(4);
    paragraph.setLineHeight(110, QTextBlockFormat::ProportionalHeight);
    return paragraph;
}

} // namespace

PlotPopupEditView::PlotPopupEditView(const QRect &frame, const std::optional<QFont> &font, QWidget *parent)
    : QTextEdit(parent)
    , m_font(font)
{
    setObjectName(QStringLiteral("plotPopupEditView"));
    setAcceptRichText(false);
    setFrameStyle(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);
    // The box is drawn by the editor itself; the text area stays clear over it.
    viewport()->setAutoFillBackground(false);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::transparent);
    colours.setColor(QPalette::Text, Qt::black);
    setPalette(colours);
    // The text sits 3 units below the top of the box; the paragraph keeps it 4 from the sides.
    document()->setDocumentMargin(3);
    if (m_font)
        setFont(*m_font);
    setGeometry(frame);
    connect(this, &QTextEdit::textChanged, this, &PlotPopupEditView::textDidChange);
}

PlotPopupEditView::~PlotPopupEditView() = default;

void PlotPopupEditView::setTextObject(const std::shared_ptr<PlotObject> &label)
{
    m_textObject = label;
    auto *labels = dynamic_cast<PlotLabels *>(label.get());
    replaceTextInDefStyle(labels ? labels->label() : QString());
    m_changed = false;
    moveCursor(QTextCursor::End);
}

void PlotPopupEditView::replaceTextInDefStyle(const QString &text)
{
    m_settingText = true;
    clear();
    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    cursor.setBlockFormat(defaultParagraph());
    QTextCharFormat characters;
    if (m_font)
        characters.setFont(*m_font);
    characters.setForeground(Qt::black);
    cursor.setCharFormat(characters);
    cursor.insertText(text, characters);
    setCurrentCharFormat(characters);
    m_settingText = false;
    fitToText();
}

void PlotPopupEditView::textDidChange()
{
    if (m_settingText)
        return;
    m_changed = true;
    const QString text = toPlainText();
    if (text.isEmpty()) {
        m_fixTopMargin = true;
    } else if (m_fixTopMargin) {
        // Typing into an emptied editor starts without a style: the label font and centring come back.
        const int position = textCursor().position();
        replaceTextInDefStyle(text);
        m_fixTopMargin = false;
        QTextCursor cursor = textCursor();
        cursor.setPosition(std::min(position, int(text.size())));
        setTextCursor(cursor);
    }
    fitToText();
}

void PlotPopupEditView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A label never receives a tab or a line end from the editor.
        endEditing();
        return;
    default:
        break;
    }
    if (toPlainText().isEmpty())
        m_fixTopMargin = true;
    QTextEdit::keyPressEvent(event);
}

void PlotPopupEditView::endEditing()
{
    auto *view = qobject_cast<PlotView *>(parentWidget());
    if (!view || m_ending)
        return;
    m_ending = true;
    // Not during the key or focus event itself: the view removes the editor on the next turn.
    QTimer::singleShot(0, view, [view, editor = QPointer<PlotPopupEditView>(this)] {
        if (editor)
            view->removePopupField(editor);
    });
    view->setFocus(Qt::OtherFocusReason);
}

void PlotPopupEditView::focusOutEvent(QFocusEvent *event)
{
    QTextEdit::focusOutEvent(event);
    // A click elsewhere in the window or the window losing the keyboard ends editing too; a
    // context menu or a pop-up of the editor's own does not.
    if (event->reason() != Qt::PopupFocusReason)
        endEditing();
}

void PlotPopupEditView::saveEditingIfChanged()
{
    std::shared_ptr<PlotObject> object = m_textObject.lock();
    auto *label = dynamic_cast<PlotLabels *>(object.get());
    if (!m_changed || !label)
        return;
    m_changed = false;
    // The editor's own typing steps live in its text document and go with it: only the label
    // change is left to undo.
    label->changeFromPopupField(toPlainText());
}

void PlotPopupEditView::fitToText()
{
    document()->setTextWidth(viewport()->width());
    const int textHeight = int(std::ceil(document()->size().height())) + 2;
    if (textHeight == height())
        return;
    const QRect old = geometry();
    // A shrinking box must not leave its old shadow behind.
    if (textHeight < height() && parentWidget())
        parentWidget()->update(old.adjusted(0, 0, 4, 4));
    // The editor keeps its top edge and grows downwards with its lines.
    setGeometry(old.x(), old.y(), old.width(), textHeight);
}

void PlotPopupEditView::resizeEvent(QResizeEvent *event)
{
    QTextEdit::resizeEvent(event);
    viewport()->update();
}

void PlotPopupEditView::paintEvent(QPaintEvent *event)
{
    {
        QPainter painter(viewport());
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box(0, 0, width() - 2.0, height() - 2.0);
        // A soft shadow 2 right and 2 down, spread like a blur.
        for (int i = 6; i >= 1; --i) {
            QColor shade(0, 0, 0, 10);
            painter.setPen(Qt::NoPen);
            painter.setBrush(shade);
            painter.drawRoundedRect(box.translated(2, 2).adjusted(-i / 2.0, -i / 2.0, i / 2.0, i / 2.0), i, i);
        }
        painter.setBrush(QColor::fromRgbF(0.9f, 0.9f, 0.8f, 1));
        painter.setPen(Qt::NoPen);
        painter.drawRect(box);
        QPen outline(Qt::darkGray, 0.5);
        outline.setCapStyle(Qt::RoundCap);
        painter.setPen(outline);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box.adjusted(0.25, 0.25, -0.25, -0.25));
    }
    QTextEdit::paintEvent(event);
}
