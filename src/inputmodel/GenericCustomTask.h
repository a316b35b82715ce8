// A custom task this system does not know by name: its parameters pass to the solver as typed.
#pragma once

#include "inputmodel/CustomTask.h"

class GenericCustomTask : public CustomTask
{
public:
    /// The task named as typed in the CustomTask command.
    explicit GenericCustomTask(const QString &name);

    bool setParameter(const QString &name, const QString &value, MaterialIDLookup &materials) override;
    void addParameters(XMLElement *element) const override;

    const std::vector<TaskParameter> &params() const { return m_params; }

private:
    std::vector<TaskParameter> m_params;
};
