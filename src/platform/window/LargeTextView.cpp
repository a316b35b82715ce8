/*
 * Shows a text by turning character offsets into lines, columns and pixels only when needed,
 * reading m_text through its line index. The functions that replace the text end in textReplaced,
 * which resets selection and scrolling, while appending leaves both alone. Mouse, keyboard and
 * find bar change the selection through selectTo, which stores it as an anchor and a moving end.
 * The vertical scroll bar counts lines but the horizontal one counts pixels, so conversions
 * between positions and points treat the two differently. Cell sizes are cached by updateMetrics
 * and have to be current before scroll ranges, hit tests or painting use them.
 */
#include "platform/window/LargeTextView.h"

#include "platform/window/TextFindBar.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

constexpr int TabColumns = 8;
/// Space between the frame and the text, as a plain text view leaves.
constexpr int Margin = 4;

/// The column after a character at `column`.
qsizetype nextColumn(qsizetype column, QChar c)
{
    // A tab moves to the next multiple of 8 and so advances at least one column: from column 3 it
    // goes to 8, and from 8 to 16.
    if (c == u'\t')
        return (column / TabColumns + 1) * TabColumns;
    // The second half of a surrogate pair draws with the first.
    return c.isLowSurrogate() ? column : column + 1;
}

/// The column of an offset of a line.
qsizetype columnOf(QStringView line, qsizetype offset)
{
    offset = std::min(offset, line.size());
    qsizetype column = 0;
    for (qsizetype i = 0; i < offset; ++i)
        column = nextColumn(column, line[i]);
    return column;
}

/// The offset of a line nearest to a column.
qsizetype offsetAtColumn(QStringView line, qreal column)
{
    // The boundary between two offsets lies halfway across the character. A tab at column 0 covers
    // columns 0 to 8, so column 3.9 gives the offset before it and column 4 the offset after it.
    // Past the last character the result is the line's end.
    qsizetype at = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const qsizetype next = nextColumn(at, line[i]);
        if (column < (qreal(at) + qreal(next)) / 2.0)
            return i;
        at = next;
    }
    return line.size();
}

/// The part of a line from column `first` up to column `last`, tabs as blanks; `start` is the
/// column it starts at.
QString shownPart(QStringView line, qsizetype first, qsizetype last, qsizetype *start)
{
    // Only characters that end at or before `first` are skipped, so a tab reaching across it is
    // kept whole. With a tab at the start of the line and `first` 5, nothing is skipped, `start`
    // is 0 and the result begins with 8 blanks. The caller has to draw at `start`, not at `first`.
    qsizetype column = 0;
    qsizetype i = 0;
    while (i < line.size() && nextColumn(column, line[i]) <= first) {
        column = nextColumn(column, line[i]);
        ++i;
    }
    *start = column;
    QString shown;
    for (; i < line.size() && column <= last; ++i) {
        const qsizetype next = nextColumn(column, line[i]);
        if (line[i] == u'\t')
            shown.append(QString(next - column, u' '));
        else
            shown.append(line[i]);
        column = next;
    }
    return shown;
}

bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

} // namespace

LargeTextView::LargeTextView(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    // One step is one line, because the vertical bar's value is a line number.
    verticalScrollBar()->setSingleStep(1);
    m_dragTimer.setInterval(50);
    connect(&m_dragTimer, &QTimer::timeout, this, &LargeTextView::dragScroll);
    updateMetrics();
}

// ---- the text

void LargeTextView::setPieces(const QList<QString> &pieces)
{
    m_text.setPieces(pieces);
    textReplaced();
}

void LargeTextView::setViews(const QList<QStringView> &views)
{
    m_text.setViews(views);
    textReplaced();
}

void LargeTextView::setSources(const QList<PieceText::Source> &sources)
{
    m_text.setSources(sources);
    textReplaced();
}

void LargeTextView::setPlainText(const QString &text)
{
    setPieces({text});
}

void LargeTextView::appendText(const QString &text)
{
    // Appending moves no existing offset, so the anchor and position stay valid and textReplaced
    // is not called. Only the scroll range grows; a caller that wants to follow the output has to
    // call scrollToEnd itself.
    if (text.isEmpty())
        return;
    m_text.append(text);
    updateScrollBars();
    viewport()->update();
}

void LargeTextView::textReplaced()
{
    // Offsets into the former text mean nothing in the new one, so the selection is dropped and a
    // drag in progress ends. Otherwise the next timer tick would extend a selection from a stale
    // anchor. The signal is sent even when nothing was selected before.
    m_anchor = m_position = 0;
    m_selecting = false;
    m_dragTimer.stop();
    updateScrollBars();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
    emit selectionChanged();
}

// ---- metrics and scrolling

void LargeTextView::updateMetrics()
{
    // The width of one digit stands for every character, which holds only for a fixed-pitch font.
    // Both sizes are at least 1 because other methods divide by them, and the line height is
    // rounded up so that rows fall on whole pixels.
    const QFontMetricsF metrics(font());
    m_charWidth = std::max<qreal>(1.0, metrics.horizontalAdvance(QLatin1Char('0')));
    m_lineHeight = std::max(1, int(std::ceil(metrics.lineSpacing())));
    updateScrollBars();
    viewport()->update();
}

int LargeTextView::visibleLineCount() const
{
    // Counts the lines that fit whole below the top margin: a viewport 100 pixels high with lines
    // of 16 gives 96 / 16 = 6. A viewport too small for one line still counts as one.
    return std::max(1, (viewport()->height() - Margin) / m_lineHeight);
}

qsizetype LargeTextView::firstVisibleLine() const
{
    return verticalScrollBar()->value();
}

void LargeTextView::updateScrollBars()
{
    // The largest value is the first line in view when the text is scrolled to its end: 100 lines
    // with 6 visible give a range of 0 to 94. The clamp yields 0 for a text that fits and keeps
    // the number within the int that QScrollBar takes.
    const int visible = visibleLineCount();
    const qsizetype lines = m_text.lineCount();
    QScrollBar *vertical = verticalScrollBar();
    vertical->setRange(0, int(std::clamp<qsizetype>(lines - visible, 0, std::numeric_limits<int>::max())));
    vertical->setPageStep(visible);
    // The longest line counts its characters: a line whose tabs widen it further is still
    // reached by its end when it is selected or found.
    const qreal width = qreal(m_text.longestLine()) * m_charWidth + 2 * Margin + m_charWidth;
    QScrollBar *horizontal = horizontalScrollBar();
    // With 100 characters of 8 pixels the width is 800 + 8 + 8 = 816, so a viewport of 500 can
    // scroll by 316.
    horizontal->setRange(0, std::max(0, int(std::ceil(width)) - viewport()->width()));
    horizontal->setPageStep(viewport()->width());
    horizontal->setSingleStep(int(std::ceil(m_charWidth)));
}

void LargeTextView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The height decides how many lines are visible and thus the vertical range. The find bar lies
    // in the viewport's bottom margin and has to be moved to the new edge.
    updateScrollBars();
    placeFindBar();
}

void LargeTextView::scrollContentsBy(int, int)
{
    // The deltas are ignored, since the vertical one counts lines rather than pixels and a repaint
    // draws only what is in sight.
    viewport()->update();
}

void LargeTextView::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        updateMetrics();
}

void LargeTextView::scrollToTop()
{
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
}

void LargeTextView::scrollToEnd()
{
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

QPoint LargeTextView::pointOf(qsizetype position) const
{
    // Only the part of the line before the position is read, as its columns alone decide x. The
    // vertical distance is clamped to one line outside the viewport, because a far position could
    // exceed an int. x is left unclamped; ensureVisible needs its true distance.
    const qsizetype line = m_text.lineOf(position);
    QString scratch;
    const QStringView shown = m_text.lineView(line, scratch, 0, position - m_text.lineStart(line));
    const qreal x = Margin + qreal(columnOf(shown, shown.size())) * m_charWidth - horizontalScrollBar()->value();
    const qsizetype y = Margin + (line - firstVisibleLine()) * m_lineHeight;
    return QPoint(int(x), int(std::clamp<qsizetype>(y, -m_lineHeight, viewport()->height() + m_lineHeight)));
}

void LargeTextView::ensureVisible(qsizetype position)
{
    position = std::clamp<qsizetype>(position, 0, m_text.size());
    const qsizetype line = m_text.lineOf(position);
    const qsizetype first = firstVisibleLine();
    const int visible = visibleLineCount();
    if (line < first)
        verticalScrollBar()->setValue(int(line));
    else if (line >= first + visible)
        verticalScrollBar()->setValue(int(line - visible + 1));

    // x already has the horizontal scroll taken off, so the shortfall can be added to the bar's
    // present value. On the left the position ends at the margin; on the right two characters of
    // room remain beyond it.
    const int x = pointOf(position).x();
    QScrollBar *horizontal = horizontalScrollBar();
    if (x < Margin)
        horizontal->setValue(horizontal->value() + x - Margin);
    else if (x > viewport()->width() - Margin - int(m_charWidth))
        horizontal->setValue(horizontal->value() + x - viewport()->width() + Margin + int(2 * m_charWidth));
}

qsizetype LargeTextView::positionAt(const QPoint &point) const
{
    if (m_text.isEmpty())
        return 0;
    // Points above the text need their own case: integer division rounds towards zero, so (2 - 4)
    // / 16 would give row 0 instead of the line above. The clamp then sends points beyond either
    // end of the text to its first or last line.
    const qsizetype row = point.y() < Margin ? -1 : (point.y() - Margin) / m_lineHeight;
    const qsizetype line = std::clamp<qsizetype>(firstVisibleLine() + row, 0, m_text.lineCount() - 1);
    QString scratch;
    const QStringView text = m_text.lineView(line, scratch);
    const qreal column = (qreal(point.x() + horizontalScrollBar()->value() - Margin)) / m_charWidth;
    return m_text.lineStart(line) + offsetAtColumn(text, column);
}

// ---- drawing

void LargeTextView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    const QPalette &colours = palette();
    painter.setFont(font());
    const qsizetype first = firstVisibleLine();
    // One line more than fits is included, so that a row cut off by the bottom edge is drawn too.
    const qsizetype last = std::min(m_text.lineCount() - 1, first + visibleLineCount());
    const int scrollX = horizontalScrollBar()->value();
    // Limits drawing to the columns in sight, however long the line is. Scrolled by 100 pixels
    // with 8 pixel characters, the first column is 96 / 8 = 12; a viewport of 500 then ends at 12
    // + 62 + 2 = 76, the 2 covering columns cut off at the edges.
    const qsizetype firstColumn = qsizetype(std::max(0, scrollX - Margin) / m_charWidth);
    const qsizetype lastColumn = firstColumn + qsizetype(viewport()->width() / m_charWidth) + 2;
    const qsizetype selStart = selectionStart();
    const qsizetype selEnd = selectionEnd();
    const int ascent = QFontMetrics(font()).ascent();
    QString scratch;
    for (qsizetype line = first; line <= last; ++line) {
        const int top = Margin + int(line - first) * m_lineHeight;
        const qsizetype start = m_text.lineStart(line);
        const qsizetype end = m_text.lineEnd(line);
        const QStringView text = m_text.lineView(line, scratch);
        auto xOf = [&](qsizetype column) { return Margin + qreal(column) * m_charWidth - scrollX; };

        QRectF selected;
        // `selStart <= end` includes a line of which only the line end is selected. `selEnd >
        // start` leaves out a line at whose very start the selection stops.
        if (selStart < selEnd && selStart <= end && selEnd > start) {
            const qreal left = xOf(columnOf(text, std::max(selStart, start) - start));
            // A selected line end shows as one more column.
            const qreal right =
                selEnd > end ? xOf(columnOf(text, text.size()) + 1) : xOf(columnOf(text, selEnd - start));
            selected = QRectF(left, top, right - left, m_lineHeight);
            painter.fillRect(selected, colours.brush(QPalette::Highlight));
        }
        qsizetype shownColumn = 0;
        const QString shown = shownPart(text, firstColumn, lastColumn, &shownColumn);
        // The highlight is already filled at this point, so an empty line inside a selection still
        // shows its selected line end.
        if (shown.isEmpty())
            continue;
        const QPointF at(xOf(shownColumn), top + ascent);
        painter.setPen(colours.color(QPalette::Text));
        painter.drawText(at, shown);
        // The same string is drawn again at the same point, clipped to the highlight, rather than
        // split into parts. Characters therefore keep their exact places as the selection moves
        // over them.
        if (!selected.isEmpty()) {
            painter.save();
            painter.setClipRect(selected);
            painter.setPen(colours.color(QPalette::HighlightedText));
            painter.drawText(at, shown);
            painter.restore();
        }
    }
}

void LargeTextView::print(QPagedPaintDevice *device) const
{
    QPainter painter(device);
    if (!painter.isActive())
        return;
    painter.setFont(font());
    // Measured for the device, whose resolution usually differs from the screen's; the cached cell
    // sizes would be wrong here.
    const QFontMetricsF metrics(font(), device);
    const qreal charWidth = std::max<qreal>(1.0, metrics.horizontalAdvance(QLatin1Char('0')));
    const qreal lineHeight = std::max<qreal>(1.0, metrics.lineSpacing());
    const int perPage = std::max(1, int(device->height() / lineHeight));
    const qsizetype perLine = std::max<qsizetype>(1, qsizetype(device->width() / charWidth));
    int row = 0;
    QString scratch;
    auto printRow = [&](const QString &text) {
        // A page is started only when another row is waiting, so a text that exactly fills a page
        // leaves no blank one behind it.
        if (row == perPage) {
            device->newPage();
            row = 0;
        }
        painter.drawText(QPointF(0, row * lineHeight + metrics.ascent()), text);
        ++row;
    };
    // The empty line after a final line end is not printed.
    const qsizetype count = m_text.lineCount();
    // A text of one character and a line end has two lines, the second starting at the text's
    // size, and prints one. An empty text keeps its single line.
    const qsizetype lines = count > 1 && m_text.lineStart(count - 1) == m_text.size() ? count - 1 : count;
    for (qsizetype line = 0; line < lines; ++line) {
        qsizetype unused = 0;
        const QString text = shownPart(m_text.lineView(line, scratch), 0, std::numeric_limits<qsizetype>::max(), &unused);
        // An empty line runs the loop below zero times, so it needs a row of its own to keep its
        // height on paper.
        if (text.isEmpty())
            printRow(QString());
        // Tabs are blanks by now, so equal counts of characters take equal widths. With 80 per
        // row, a line of 200 is cut at 80 and 160, without regard to words.
        for (qsizetype at = 0; at < text.size(); at += perLine)
            printRow(text.mid(at, perLine));
    }
}

// ---- selection

void LargeTextView::selectTo(qsizetype anchor, qsizetype position)
{
    // Callers may pass offsets outside the text. An unchanged selection returns early, so mouse
    // moves within one character neither repaint nor emit the signal. Nothing scrolls here;
    // setSelection adds that, while selectAll leaves the view where it is.
    anchor = std::clamp<qsizetype>(anchor, 0, m_text.size());
    position = std::clamp<qsizetype>(position, 0, m_text.size());
    if (anchor == m_anchor && position == m_position)
        return;
    m_anchor = anchor;
    m_position = position;
    viewport()->update();
    emit selectionChanged();
}

void LargeTextView::setSelection(qsizetype anchor, qsizetype position)
{
    selectTo(anchor, position);
    ensureVisible(m_position);
}

void LargeTextView::selectAll()
{
    selectTo(0, m_text.size());
}

void LargeTextView::copy()
{
    if (hasSelection())
        QApplication::clipboard()->setText(selectedText());
}

void LargeTextView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const QPoint point = event->position().toPoint();
    const qsizetype at = positionAt(point);
    // Qt delivers the third click as an ordinary press, so it is recognised by its time and
    // distance from the last double click. The timer is invalidated so that a fourth click places
    // the position again. Returning early leaves m_selecting false, so no drag follows.
    if (m_sinceDoubleClick.isValid() && m_sinceDoubleClick.elapsed() < QApplication::doubleClickInterval() &&
        (point - m_doubleClickPoint).manhattanLength() < QApplication::startDragDistance()) {
        // A third click selects the line with its line end.
        m_sinceDoubleClick.invalidate();
        const qsizetype line = m_text.lineOf(at);
        const qsizetype end = line + 1 < m_text.lineCount() ? m_text.lineStart(line + 1) : m_text.size();
        selectTo(m_text.lineStart(line), end);
        return;
    }
    // With Shift the old anchor stays and only the moving end goes to the click.
    selectTo(event->modifiers() & Qt::ShiftModifier ? m_anchor : at, at);
    m_selecting = true;
}

void LargeTextView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_selecting)
        return;
    // The point is kept because no move events come while the mouse rests outside the viewport;
    // the timer then goes on scrolling from it.
    m_dragPoint = event->position().toPoint();
    selectTo(m_anchor, positionAt(m_dragPoint));
    if (viewport()->rect().contains(m_dragPoint))
        m_dragTimer.stop();
    else if (!m_dragTimer.isActive())
        m_dragTimer.start();
}

void LargeTextView::dragScroll()
{
    if (!m_selecting) {
        m_dragTimer.stop();
        return;
    }
    // Scrolling speeds up with distance: 40 pixels below the viewport with lines of 16 gives 1 +
    // 40 / 16 = 3 lines per tick.
    const QRect area = viewport()->rect();
    if (m_dragPoint.y() < area.top())
        verticalScrollBar()->setValue(verticalScrollBar()->value() - 1 - (area.top() - m_dragPoint.y()) / m_lineHeight);
    else if (m_dragPoint.y() > area.bottom())
        verticalScrollBar()->setValue(verticalScrollBar()->value() + 1 + (m_dragPoint.y() - area.bottom()) / m_lineHeight);
    if (m_dragPoint.x() < area.left())
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - int(m_charWidth * 4));
    else if (m_dragPoint.x() > area.right())
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + int(m_charWidth * 4));
    // The resting mouse now lies over other text, so the selection is extended after the scroll.
    selectTo(m_anchor, positionAt(m_dragPoint));
}

void LargeTextView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_selecting)
        return;
    m_selecting = false;
    m_dragTimer.stop();
    // As in other text views, a mouse selection becomes the X primary selection.
    QClipboard *clipboard = QApplication::clipboard();
    if (hasSelection() && clipboard->supportsSelection())
        clipboard->setText(selectedText(), QClipboard::Selection);
}

void LargeTextView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const qsizetype at = positionAt(event->position().toPoint());
    const qsizetype line = m_text.lineOf(at);
    const qsizetype lineStart = m_text.lineStart(line);
    const qsizetype lineEnd = m_text.lineEnd(line);
    qsizetype from = at;
    qsizetype to = at;
    // Extends both ways within the line: a double click inside "bar" of "foo_bar = 1" selects
    // offsets 0 to 7. Since the offset is the nearest boundary, a click just after a word takes
    // that word.
    while (from > lineStart && isWordCharacter(m_text.at(from - 1)))
        --from;
    while (to < lineEnd && isWordCharacter(m_text.at(to)))
        ++to;
    // Between two characters that belong to no word, the following one is selected; at the line's
    // end nothing is.
    if (from == to && to < lineEnd)
        ++to;
    selectTo(from, to);
    m_selecting = false;
    m_doubleClickPoint = event->position().toPoint();
    m_sinceDoubleClick.start();
}

void LargeTextView::keyPressEvent(QKeyEvent *event)
{
    if (event == QKeySequence::Copy)
        copy();
    else if (event == QKeySequence::SelectAll)
        selectAll();
    else if (event == QKeySequence::Find)
        showFindBar();
    else if (event == QKeySequence::FindNext)
        findNext();
    else if (event == QKeySequence::FindPrevious)
        findPrevious();
    else if (event == QKeySequence::MoveToStartOfDocument)
        scrollToTop();
    else if (event == QKeySequence::MoveToEndOfDocument)
        scrollToEnd();
    else if (event->key() == Qt::Key_Escape && m_findBar && m_findBar->isVisible()) {
        // Hiding alone would leave the bar's margin empty, so placeFindBar has to give the space
        // back to the text.
        m_findBar->hide();
        placeFindBar();
    } else
        QAbstractScrollArea::keyPressEvent(event);
}

void LargeTextView::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    menu.addAction(tr("Copy"), this, &LargeTextView::copy)->setEnabled(hasSelection());
    menu.addAction(tr("Select All"), this, &LargeTextView::selectAll)->setEnabled(!m_text.isEmpty());
    menu.addSeparator();
    menu.addAction(tr("Find…"), this, &LargeTextView::showFindBar);
    menu.exec(event->globalPos());
}

// ---- finding

void LargeTextView::showFindBar()
{
    if (!m_findBar) {
        m_findBar = new TextFindBar(this);
        connect(m_findBar, &TextFindBar::findRequested, this,
                [this](const QString &needle, bool backward) { find(needle, backward); });
        connect(m_findBar, &TextFindBar::closed, this, [this] {
            placeFindBar();
            setFocus();
        });
    }
    // The length is checked before the text is fetched, so a huge selection is never copied just
    // to be rejected. When the selection does not qualify, the field keeps its earlier text.
    const QString selected = hasSelection() && selectionEnd() - selectionStart() <= 200 ? selectedText() : QString();
    if (!selected.isEmpty() && !selected.contains(u'\n') && !selected.contains(u'\r'))
        m_findBar->field()->setText(selected);
    m_findBar->setStatus(QString());
    // Shown before it is placed, because placeFindBar reserves no height for a bar that is not
    // visible.
    m_findBar->show();
    placeFindBar();
    m_findBar->open();
}

void LargeTextView::placeFindBar()
{
    const bool shown = m_findBar && m_findBar->isVisible();
    const int height = shown ? m_findBar->sizeHint().height() : 0;
    // The margin is set first because it shrinks the viewport, whose new geometry then places the
    // bar. A viewport of 400 with a bar of 30 becomes 370 high, and the bar starts right below it.
    setViewportMargins(0, 0, 0, height);
    if (shown) {
        const QRect area = viewport()->geometry();
        m_findBar->setGeometry(area.left(), area.bottom() + 1, area.width(), height);
    }
}

bool LargeTextView::find(const QString &needle, bool backward)
{
    // Searching from the far side of the selection lets repeated calls move on. With matches at 3
    // and 40 and the latter selected, a forward search finds nothing more and the second one, from
    // 0, finds 3. A sole match that is already selected is found again that way.
    qsizetype at = m_text.find(needle, backward ? selectionStart() : selectionEnd(), backward);
    if (at < 0)
        at = m_text.find(needle, backward ? m_text.size() : 0, backward);
    if (m_findBar)
        m_findBar->setStatus(at < 0 ? tr("Not found") : QString());
    if (at < 0)
        return false;
    setSelection(at, at + needle.size());
    return true;
}

void LargeTextView::findNext()
{
    // The field's text is used even while the bar is hidden, so the search can be repeated after
    // closing it.
    if (m_findBar && !m_findBar->field()->text().isEmpty())
        find(m_findBar->field()->text(), false);
    else
        showFindBar();
}

void LargeTextView::findPrevious()
{
    if (m_findBar && !m_findBar->field()->text().isEmpty())
        find(m_findBar->field()->text(), true);
    else
        showFindBar();
}
