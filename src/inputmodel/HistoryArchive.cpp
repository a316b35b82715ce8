/*
 * Lower-cases the parameter name, refuses it unless it is one of two archive times or
 * zvq_integerStart gives nonzero for it, and leaves the final answer to VTKArchive.
 */
#include "inputmodel/HistoryArchive.h"

#include "language/NumericStart.h"

HistoryArchive::HistoryArchive()
    : VTKArchive(QStringLiteral("HistoryArchive"))
{
}

bool HistoryArchive::setParameter(const QString &name, const QString &value, MaterialIDLookup &materials)
{
    const QString lower = name.toLower();
    if (lower != u"archivetime" && lower != u"firstarchivetime" && zvq_integerStart(lower) == 0)
        return false;
    return VTKArchive::setParameter(lower, value, materials);
}
