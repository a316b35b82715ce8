/*
 * Maps a property keyword in lower case to the mixed-case tag written for it, through one hash
 * built from a plain list of tags on first use. The lookup and both counting functions share that
 * hash, so a new property needs only an entry in the list.
 */
#include "inputmodel/materials/MaterialPropertyTags.h"

#include <QHash>
#include <QSet>

#include <iterator>

namespace {

const char *const tags[] = {"Ajc", "allowsCracks", "alpha", "avA1", "avA2", "betahard", "Bjc", "C0", "C1", "C1SL",
    "C2", "C2SL", "Cjc", "csat", "Cv", "delIc", "delIIc", "E", "Ep", "ep0jc", "function", "G", "G1", "G2", "gain",
    "gamma", "gamma0", "GPpG0", "GTpG0", "Hardening", "InitialPressure", "Initiation", "initTime", "JIc", "JIIc", "K",
    "kCond", "Khard", "KIc", "KIexp", "KIIc", "KIIexp", "Lame", "maxLength", "mjc", "nhard", "njc", "nmix", "nu", "p",
    "S1", "S2", "S3", "shareMatField", "SofteningAI", "SofteningAII", "SofteningI", "SofteningII", "SofteningTII",
    "SofteningXX", "SofteningXYX", "SofteningXYY", "SofteningXZX", "SofteningXZZ", "SofteningYY", "SofteningYZY",
    "SofteningYZZ", "SofteningZZ", "speed", "Tmjc", "Uk", "xGrow", "yGrow", "yield", "yieldMax", "YP"};

const QHash<QString, QString> &table()
{
    static const QHash<QString, QString> keywords = [] {
        QHash<QString, QString> made;
        made.reserve(int(std::size(tags)) + 2);
        for (const char *tag : tags) {
            const QString name = QString::fromLatin1(tag);
            made.insert(name.toLower(), name);
        }
        // These two keywords are not the lower-case form of their tags, so they are added by hand;
        // they make keywordCount exceed tagCount by 2.
        made.insert(QStringLiteral("a"), QStringLiteral("alpha"));
        made.insert(QStringLiteral("cp"), QStringLiteral("Cv"));
        return made;
    }();
    return keywords;
}

} // namespace

QString MaterialPropertyTags::tagFor(const QString &keyword)
{
    // The match is exact: "cv" finds Cv, while "Cv" gives null.
    return table().value(keyword);
}

qsizetype MaterialPropertyTags::keywordCount()
{
    return table().size();
}

qsizetype MaterialPropertyTags::tagCount()
{
    // Kept in a named list because both iterators below must come from the same container.
    const QList<QString> values = table().values();
    return QSet<QString>(values.begin(), values.end()).size();
}
