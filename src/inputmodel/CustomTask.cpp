#include "inputmodel/CustomTask.h"

#include "inputmodel/xml/XMLElement.h"
#include "inputmodel/xml/XMLText.h"

CustomTask::CustomTask(const QString &name)
    : m_taskName(name)
{
}

CustomTask::~CustomTask()
{
    // Release the rest of the chain one task at a time rather than by nested destructors, so a
    // long chain cannot exhaust the stack. A task someone else still holds keeps its own rest.
    std::shared_ptr<CustomTask> next = std::move(m_nextTask);
    while (next && next.use_count() == 1)
        next = std::move(next->m_nextTask);
}

bool CustomTask::setParameter(const QString &, const QString &, MaterialIDLookup &)
{
    return false;
}

void CustomTask::addTaskNode(XMLNode *parent) const
{
    parent->addWhitespace(QStringLiteral("\n    "));
    auto schedule = std::make_unique<XMLElement>(QStringLiteral("Schedule"));
    schedule->addAttribute(QStringLiteral("name"), xmlEscapedText(m_taskName));
    addParameters(schedule.get());
    schedule->addWhitespace(QStringLiteral("\n    "));
    parent->addNode(std::move(schedule));
}

void CustomTask::addParameters(XMLElement *) const
{
}

void CustomTask::addParameter(XMLElement *element, const QString &name, const QString &value)
{
    element->addWhitespace(QStringLiteral("\n      "));
    XMLElement *parameter = element->addElement_characters(QStringLiteral("Parameter"), xmlEscapedText(value));
    parameter->addAttribute(QStringLiteral("name"), xmlEscapedText(name));
}

void CustomTask::addParameterList(XMLElement *element, const std::vector<TaskParameter> &params)
{
    for (const TaskParameter &param : params)
        addParameter(element, param.name, param.value);
}
