// A read-only view of a text of any size in a fixed-pitch font. It lays nothing out: the text
// is a list of pieces with a line index, and a paint draws only the lines in sight, so showing,
// scrolling and replacing a text of hundreds of megabytes take no longer than a small one.
// The user selects with the mouse, copies, selects all, finds (Ctrl+F, F3) and prints as in
// a plain text view; text appended at the end (a program's live output) is indexed as it comes.
// Tabs stop every 8 columns; lines do not wrap.
#pragma once

#include "platform/PieceText.h"

#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QString>
#include <QTimer>

class QPagedPaintDevice;
class TextFindBar;

class LargeTextView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit LargeTextView(QWidget *parent = nullptr);

    /// Shows the text made of these strings one after the other (kept shared, not copied),
    /// from its start and with nothing selected.
    void setPieces(const QList<QString> &pieces);
    /// Shows views of text that the caller keeps alive and unchanged until it gives the view
    /// another text.
    void setViews(const QList<QStringView> &views);
    /// Shows the text made of shared strings and shared UTF-8 bytes (read in place while ASCII).
    void setSources(const QList<PieceText::Source> &sources);
    void setPlainText(const QString &text);
    void clear() { setPieces({}); }
    /// Appends at the end; the scroll position and the selection stay.
    void appendText(const QString &text);

    const PieceText &text() const { return m_text; }
    /// The whole text as one string (a copy).
    QString toPlainText() const { return m_text.toString(); }
    bool isEmpty() const { return m_text.isEmpty(); }

    qsizetype selectionStart() const { return std::min(m_anchor, m_position); }
    qsizetype selectionEnd() const { return std::max(m_anchor, m_position); }
    bool hasSelection() const { return m_anchor != m_position; }
    QString selectedText() const { return m_text.text(selectionStart(), selectionEnd()); }
    /// Selects from `anchor` to `position` and scrolls `position` into view.
    void setSelection(qsizetype anchor, qsizetype position);
    /// Scrolls so that the line and column of a position are in view.
    void ensureVisible(qsizetype position);
    void scrollToTop();
    void scrollToEnd();

    /// The first line in view (from 0) and how many lines fit in view.
    qsizetype firstVisibleLine() const;
    int visibleLineCount() const;
    /// The text position nearest to a point of the viewport.
    qsizetype positionAt(const QPoint &point) const;
    /// The viewport point of a position's line top and column.
    QPoint pointOf(qsizetype position) const;

    /// Finds the next (or previous) match of `needle` after (before) the selection, going round
    /// the end of the text, ignoring case; selects and shows it. False when there is none.
    bool find(const QString &needle, bool backward = false);
    TextFindBar *findBar() const { return m_findBar; }

    /// Prints the text in the view's font, a page after another; long lines wrap.
    void print(QPagedPaintDevice *device) const;

public slots:
    void copy();
    void selectAll();
    /// Opens the find bar, holding the selection when it is a short part of one line.
    void showFindBar();
    void findNext();
    void findPrevious();

signals:
    void selectionChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void textReplaced();
    void updateMetrics();
    void updateScrollBars();
    void placeFindBar();
    void selectTo(qsizetype anchor, qsizetype position);
    /// Follows the mouse while it drags outside the view.
    void dragScroll();

    PieceText m_text;
    qsizetype m_anchor = 0;
    qsizetype m_position = 0;
    bool m_selecting = false;
    QPoint m_dragPoint;
    QTimer m_dragTimer;
    /// Where and when the last double click was, so that a third click selects the line.
    QPoint m_doubleClickPoint;
    QElapsedTimer m_sinceDoubleClick;
    qreal m_charWidth = 8.0;
    int m_lineHeight = 16;
    TextFindBar *m_findBar = nullptr;
};
