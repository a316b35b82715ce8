// The custom task that writes VTK archives of chosen particle quantities; its parameters pass
// to the solver in command order.
#pragma once

#include "inputmodel/CustomTask.h"

class VTKArchive : public CustomTask
{
public:
    VTKArchive();

    bool setParameter(const QString &name, const QString &value, MaterialIDLookup &materials) override;
    void addParameters(XMLElement *element) const override;

    const std::vector<TaskParameter> &params() const { return m_params; }

protected:
    /// For the tasks of the same family, named otherwise.
    explicit VTKArchive(const QString &name);

private:
    std::vector<TaskParameter> m_params;
};
