// The custom task commands: CustomTask starts a task of the run's chain, Parameter hands the
// newest task one name and value.
#include "commands/RunServer.h"

#include "inputmodel/AdjustTimeStep.h"
#include "inputmodel/GenericCustomTask.h"
#include "inputmodel/HistoryArchive.h"
#include "inputmodel/MaterialIDLookup.h"
#include "inputmodel/ReverseLoad.h"
#include "inputmodel/VTKArchive.h"
#include "language/LocalizedMessage.h"

namespace {

/// The run's materials as the tasks look them up.
class RunMaterials : public MaterialIDLookup
{
public:
    // Only a reference is kept, so the object must not outlive the server. Parameter makes one on
    // the stack for each call.
    explicit RunMaterials(RunServer &server) : m_server(server) {}
    qint32 readMatID(const QString &matID) override { return m_server.readMatID(matID); }

private:
    RunServer &m_server;
};

std::shared_ptr<CustomTask> makeTask(const QString &name)
{
    const QString key = name.toLower();
    if (key == u"reverseload")
        return std::make_shared<ReverseLoad>();
    if (key == u"vtkarchive")
        return std::make_shared<VTKArchive>();
    if (key == u"historyarchive")
        return std::make_shared<HistoryArchive>();
    if (key == u"adjusttimestep")
        return std::make_shared<AdjustTimeStep>();
    // An unknown name is no error: the generic task takes it as typed, while the known names are
    // matched in any case.
    return std::make_shared<GenericCustomTask>(name);
}

} // namespace

void RunServer::doCustomtask(QStringList &command)
{
    if (!mustBeMPMFor(LocalizedMessage("'CustomTask' command"), &command))
        return;
    QString name;
    if (!m_read.string(&name))
        return;
    std::shared_ptr<CustomTask> task = makeTask(name);
    // The newest task is linked to the new one before currentTask moves on. For tasks A and then
    // B, firstTask stays A, A points to B, and B receives the parameters that follow. Moving the
    // pointer first would break the chain.
    if (m_run.currentTask)
        m_run.currentTask->setNextTask(task);
    else
        m_run.firstTask = task;
    m_run.currentTask = std::move(task);
}

void RunServer::doParameter(QStringList &command)
{
    if (!m_run.currentTask) {
        outputError(LocalizedMessage("'Parameter' not allowed except after a 'CustomTask'"), &command);
        return;
    }
    QString name;
    if (!m_read.string(&name))
        return;
    // A parameter may consist of a name alone; the task then gets this default value.
    QString value = QStringLiteral("");
    if (m_read.more())
        m_read.string(&value);
    RunMaterials materials(*this);
    // The task itself judges the name and value, so an unknown name and a bad value share one
    // message.
    if (!m_run.currentTask->setParameter(name, value, materials))
        outputError(LocalizedMessage("Parameter '%@' not allowed in current task or invalid value", {name}), &command);
}
