// The application's own viewer of its help book: the pages are local HTML files, shown with
// back, forward and a way home to the index. Links that leave the book go to the desktop.
#pragma once

#include <QDialog>

class QTextBrowser;

class HelpViewer : public QDialog
{
    Q_OBJECT
public:
    explicit HelpViewer(QWidget *parent = nullptr);

    /// Shows a page of the book, scrolled to `anchor` when one is given, and brings the viewer
    /// to the front.
    void showPage(const QString &path, const QString &anchor);
    QTextBrowser *browser() const { return m_browser; }

private:
    QTextBrowser *m_browser;
    void followLink(const QUrl &url);
};
