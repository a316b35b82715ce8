#include "app/HelpBookSearch.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

HelpBookSearch::HelpBookSearch(const QString &folder)
    : m_folder(folder)
{
}

QStringList HelpBookSearch::words(const QString &query)
{
    return query.simplified().split(u' ', Qt::SkipEmptyParts);
}

int HelpBookSearch::pageCount()
{
    load();
    return int(m_pages.size());
}

void HelpBookSearch::load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    QDirIterator files(m_folder, {QStringLiteral("*.html")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // The page as the viewer shows it, so what is found is what the reader sees.
        QTextDocument page;
        page.setHtml(QString::fromUtf8(file.readAll()));
        QString title;
        for (QTextBlock block = page.begin(); block.isValid() && title.isEmpty(); block = block.next()) {
            if (block.blockFormat().headingLevel() == 1)
                title = block.text().simplified();
        }
        if (title.isEmpty())
            title = page.metaInformation(QTextDocument::DocumentTitle).simplified();
        if (title.isEmpty())
            title = QFileInfo(path).completeBaseName();
        m_pages.append({path, title, page.toPlainText()});
    }
}

QList<HelpBookSearch::Hit> HelpBookSearch::find(const QString &query)
{
    const QStringList needles = words(query);
    if (needles.isEmpty())
        return {};
    load();
    struct Ranked
    {
        Hit hit;
        bool inTitle;
    };
    QList<Ranked> found;
    for (const Page &page : std::as_const(m_pages)) {
        int count = 0;
        bool inTitle = true;
        for (const QString &word : needles) {
            const int n = int(page.text.count(word, Qt::CaseInsensitive));
            if (n == 0) {
                count = 0;
                break;
            }
            count += n;
            inTitle = inTitle && page.title.contains(word, Qt::CaseInsensitive);
        }
        if (count > 0)
            found.append({{page.path, page.title, count}, inTitle});
    }
    std::sort(found.begin(), found.end(), [](const Ranked &a, const Ranked &b) {
        if (a.inTitle != b.inTitle)
            return a.inTitle;
        if (a.hit.count != b.hit.count)
            return a.hit.count > b.hit.count;
        return a.hit.title.localeAwareCompare(b.hit.title) < 0;
    });
    QList<Hit> hits;
    hits.reserve(found.size());
    for (const Ranked &r : std::as_const(found))
        hits.append(r.hit);
    return hits;
}
