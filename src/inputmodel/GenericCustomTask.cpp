#include "inputmodel/GenericCustomTask.h"

GenericCustomTask::GenericCustomTask(const QString &name)
    : CustomTask(name)
{
}

bool GenericCustomTask::setParameter(const QString &name, const QString &value, MaterialIDLookup &)
{
    // An empty value stays a value: the parameter is written with an empty text, not bare.
    m_params.push_back({name, value.isNull() ? QStringLiteral("") : value});
    return true;
}

void GenericCustomTask::addParameters(XMLElement *element) const
{
    addParameterList(element, m_params);
}
