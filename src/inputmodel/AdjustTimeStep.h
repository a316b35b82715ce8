// The custom task that adapts the time step to the particle velocities as the run goes.
#pragma once

#include "inputmodel/CustomTask.h"

class AdjustTimeStep : public CustomTask
{
public:
    AdjustTimeStep();

    bool setParameter(const QString &name, const QString &value, MaterialIDLookup &materials) override;
    void addParameters(XMLElement *element) const override;

    const std::vector<TaskParameter> &params() const { return m_params; }

private:
    std::vector<TaskParameter> m_params;
};
