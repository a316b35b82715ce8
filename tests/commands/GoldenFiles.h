// What the golden-file tests share: the DTD paths the tests resolve themselves, reading a file
// whole, and where an output first parts from its golden text.
#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

#include <string>

/// The DTD paths the golden files were written with, in place of the preferences.
inline QString testDTD(const QString &key)
{
    return key.startsWith(QLatin1StringView("FEA")) ? QStringLiteral("/dtd/TarvekFEA.dtd")
                                                     : QStringLiteral("/dtd/TarvekMPM.dtd");
}

/// A file's text as UTF-8; none when it cannot be read.
inline QString readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

/// Where two texts part, as "line N: expected ... / actual ...".
inline std::string firstDifference(const QString &expected, const QString &actual)
{
    const QStringList a = expected.split(u'\n');
    const QStringList b = actual.split(u'\n');
    for (qsizetype i = 0; i < qMax(a.size(), b.size()); ++i) {
        const QString x = a.value(i, QStringLiteral("<none>"));
        const QString y = b.value(i, QStringLiteral("<none>"));
        if (x != y)
            return QStringLiteral("line %1:\n  expected: %2\n  actual:   %3").arg(i + 1).arg(x, y).toStdString();
    }
    return "the same lines";
}
