// Finding (and, in an editable text, replacing) in a QTextEdit or QPlainTextEdit through a
// TextFindBar: matches ignore case and the search goes round the end of the text. The host
// places the bar and offers the actions; this does the work behind them.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTextCursor>

class QPlainTextEdit;
class QTextDocument;
class QTextEdit;
class TextFindBar;

class TextEditFinder : public QObject
{
    Q_OBJECT
public:
    TextEditFinder(QTextEdit *view, TextFindBar *bar);
    TextEditFinder(QPlainTextEdit *view, TextFindBar *bar);

    TextFindBar *bar() const { return m_bar; }

    /// Opens the bar (with the replace row when asked and the text is editable), holding the
    /// selection when it is a short part of one line.
    void openBar(bool replace = false);
    /// The next (previous) match of the bar's text, or the bar when it holds none.
    void findNext();
    void findPrevious();

    /// Selects the next (previous) match of `needle` after (before) the selection, going round
    /// the end; false with "Not found" in the bar when the text holds none.
    bool find(const QString &needle, bool backward = false);
    /// Replaces the selection when it is a match of `needle`, then selects the next match.
    void replace(const QString &needle, const QString &replacement);
    /// Replaces every match as one change; the bar tells how many.
    int replaceAll(const QString &needle, const QString &replacement);

private:
    TextEditFinder(QWidget *view, TextFindBar *bar);
    QTextDocument *document() const;
    QTextCursor cursor() const;
    void setCursor(const QTextCursor &cursor);
    bool editable() const;

    QPointer<QTextEdit> m_textEdit;
    QPointer<QPlainTextEdit> m_plainEdit;
    QPointer<QWidget> m_view;
    TextFindBar *m_bar;
};
