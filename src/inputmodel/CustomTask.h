// One custom task of an MPM run: an extra job the solver runs during the analysis, written as a
// Schedule element of CustomTasks. The tasks of a run form a chain in command order.
#pragma once

#include <QString>

#include <memory>
#include <vector>

class MaterialIDLookup;
class XMLElement;
class XMLNode;

/// One Parameter of a task: a name with its value text, or a bare name (null value), which is
/// written as an empty element.
struct TaskParameter
{
    QString name;
    QString value;
};

class CustomTask
{
public:
    virtual ~CustomTask();
    CustomTask(const CustomTask &) = delete;
    CustomTask &operator=(const CustomTask &) = delete;

    /// The next task of the run's chain; null at its end.
    const std::shared_ptr<CustomTask> &nextTask() const { return m_nextTask; }
    void setNextTask(std::shared_ptr<CustomTask> next) { m_nextTask = std::move(next); }
    /// Unlinks the rest of the chain and hands it over, so a writer can release each task as
    /// soon as it is written.
    std::shared_ptr<CustomTask> takeNextTask() { return std::move(m_nextTask); }
    const QString &taskName() const { return m_taskName; }
    void setTaskName(const QString &name) { m_taskName = name; }

    /// Takes one parameter; false when the name is not allowed for this task or the value is
    /// not acceptable. `materials` answers material IDs.
    virtual bool setParameter(const QString &name, const QString &value, MaterialIDLookup &materials);
    /// Appends the task's Schedule element to the CustomTasks element.
    void addTaskNode(XMLNode *parent) const;
    /// Appends the task's Parameter children.
    virtual void addParameters(XMLElement *element) const;

protected:
    /// init: a task named `name` with no next task.
    explicit CustomTask(const QString &name);

    /// One Parameter element on its own line; a null value gives an empty element.
    static void addParameter(XMLElement *element, const QString &name, const QString &value);
    static void addParameterList(XMLElement *element, const std::vector<TaskParameter> &params);

private:
    std::shared_ptr<CustomTask> m_nextTask;
    QString m_taskName;
};
