// The application's own viewer of its help book: the pages are local HTML files, shown with
// back, forward and a way home to the index. Links that leave the book go to the desktop.
// A search field lists the pages that hold its words and highlights them on the page shown;
// Ctrl+F finds in the page shown.
#pragma once

#include "app/HelpBookSearch.h"

#include <QDialog>
#include <QStringList>

#include <memory>

class QLineEdit;
class QListWidget;
class QTextBrowser;
class TextEditFinder;

class HelpViewer : public QDialog
{
    Q_OBJECT
public:
    explicit HelpViewer(QWidget *parent = nullptr);
    ~HelpViewer() override;

    /// Shows a page of the book, scrolled to `anchor` when one is given, and brings the viewer
    /// to the front.
    void showPage(const QString &path, const QString &anchor);
    QTextBrowser *browser() const { return m_browser; }
    QLineEdit *searchField() const { return m_searchField; }
    /// The pages the search found, in order; hidden while the field is empty.
    QListWidget *results() const { return m_results; }
    TextEditFinder *finder() const { return m_finder; }

private:
    void followLink(const QUrl &url);
    void search(const QString &query);
    /// Shows the page of a result with the search words highlighted, scrolled to the first.
    void showResult(int row);
    void highlight(const QStringList &words);

    QTextBrowser *m_browser;
    QLineEdit *m_searchField;
    QListWidget *m_results;
    TextEditFinder *m_finder;
    std::unique_ptr<HelpBookSearch> m_search;
};
