/*
 * Fills an AnalysisHeader from the input's Header element, starting from the struct's defaults and
 * replacing what the input states. Without a Header the defaults come back unchanged and no error
 * is raised.
 */
#include "standins/common/AnalysisHeader.h"

namespace standin {

AnalysisHeader AnalysisHeader::fromInput(const InputElement &root)
{
    AnalysisHeader h;
    const InputElement *header = root.child(u"Header");
    if (!header)
        return h;
    h.analysisType = int(header->childNumber(u"Analysis", 11));

    if (const InputElement *d = header->child(u"Description")) {
        // Prefixes are matched after trimming, so indented lines work too; a later title or user
        // line replaces an earlier one.
        for (QString text : d->text().split(QLatin1Char('\n'))) {
            text = text.trimmed();
            if (text.startsWith(QLatin1String("Title: ")))
                h.title = text.mid(7);
            else if (text.startsWith(QLatin1String("User Name: ")))
                h.user = text.mid(11);
            else if (!text.isEmpty())
                h.description.append(text);
        }
    }

    if (const InputElement *u = header->child(u"ConsistentUnits")) {
        // Without attributes the consistent units are the SI ones.
        auto name = [u](QStringView attribute, const char *fallback) {
            const QString value = u->attribute(attribute).trimmed();
            return value.isEmpty() ? QString::fromLatin1(fallback) : value;
        };
        h.legacyUnits = false;
        h.lengthUnit = name(u"length", "m");
        h.timeUnit = name(u"time", "s");
        // The mass name is kept only in this joined text. With just a length of mm given, the
        // result is mm-kg-s.
        h.units = QStringList{h.lengthUnit, name(u"mass", "kg"), h.timeUnit}.join(QLatin1Char('-'));
    }
    return h;
}

} // namespace standin
