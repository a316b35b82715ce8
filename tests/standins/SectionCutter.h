// A small cutter of results texts into named sections, for checking what the stand-ins print.
// It follows the heading-line rule of the results reader and nothing more.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct ResultsSection {
    QString name;
    /// From the section's heading line to the next one, trailing white space removed.
    QString content;

    /// The lines of the content; line 0 is the heading line.
    QStringList lines() const { return content.split(QLatin1Char('\n')); }
    /// The table rows: the lines from `first` on.
    QStringList rows(int first = 4) const { return lines().mid(first); }
};

QList<ResultsSection> cutSections(const QString &text);
QStringList sectionNames(const QList<ResultsSection> &sections);
/// The first section whose name begins with the key, or an empty one.
ResultsSection findSection(const QList<ResultsSection> &sections, const QString &key);
