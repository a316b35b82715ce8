// Search over the text of the help book's pages: the pages that hold every word of a query,
// those naming it in their heading first, then by how often they hold the words. The pages
// are read once, on the first search.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

class HelpBookSearch
{
public:
    struct Hit
    {
        QString path;
        QString title;
        int count = 0;
    };

    /// The book in `folder` (every ".html" file in it and its subfolders).
    explicit HelpBookSearch(const QString &folder);

    QList<Hit> find(const QString &query);
    /// The words of a query: its blank-separated parts.
    static QStringList words(const QString &query);
    int pageCount();

private:
    struct Page
    {
        QString path;
        QString title;
        QString text;
    };
    void load();
    /// The words of a page as its reader sees them, and its first heading (else its title).
    static Page readPage(const QString &html);
    /// The character of an entity ("amp", "#39", "#x27"); null for one it does not know.
    static QString decodeEntity(QStringView entity);

    QString m_folder;
    bool m_loaded = false;
    QList<Page> m_pages;
};
