/*
 * Gathers archive settings as name and text pairs in m_params and hands the list on unchanged when
 * the element is written. Values are checked and converted on entry, so a refused one adds
 * nothing, and a repeated name adds another entry instead of replacing the first.
 */
#include "inputmodel/VTKArchive.h"

#include "inputmodel/MaterialIDLookup.h"
#include "inputmodel/xml/XMLText.h"
#include "language/NumericStart.h"

VTKArchive::VTKArchive()
    : VTKArchive(QStringLiteral("VTKArchive"))
{
}

VTKArchive::VTKArchive(const QString &name)
    : CustomTask(name)
{
}

bool VTKArchive::setParameter(const QString &name, const QString &value, MaterialIDLookup &materials)
{
    const QString lower = name.toLower();
    if (lower == u"archivetime" || lower == u"firstarchivetime") {
        if (value.isEmpty())
            return false;
        m_params.push_back({lower == u"archivetime" ? QStringLiteral("archiveTime") : QStringLiteral("firstArchiveTime"),
            xmlNumberText(zvq_numericStartOrZero(value))});
        return true;
    }
    if (lower == u"selectmaterial") {
        if (value.isEmpty())
            return false;
        m_params.push_back({QStringLiteral("selectMaterial"), QString::number(zvq_integerStart(value))});
        return true;
    }

    // A quantity with an option ("history:3") is keyed by the part before the colon, as typed.
    const qsizetype colon = name.indexOf(u':');
    // The key only chooses the check; the full name is what gets stored, so "history:3" is tested
    // as "history" but kept whole.
    const QString key = colon >= 0 ? name.left(colon) : lower;
    if (key == u"volumegradient") {
        if (value.isEmpty())
            return false;
        // The lookup result is stored, not the text given, and a result below 1 refuses the
        // parameter.
        const qint32 material = materials.readMatID(value);
        if (material < 1)
            return false;
        m_params.push_back({name, QString::number(material)});
        return true;
    }
    if (key == u"history") {
        if (value.isEmpty())
            return false;
        const int history = zvq_integerStart(value);
        if (history < 1)
            return false;
        m_params.push_back({name, QString::number(history)});
        return true;
    }
    // Any other quantity is archived by name alone.
    m_params.push_back({name, QString()});
    return true;
}

void VTKArchive::addParameters(XMLElement *element) const
{
    addParameterList(element, m_params);
}
