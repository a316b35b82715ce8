// Runs the particle-data extraction tool for a results window's extraction sheet.
#pragma once

#include "app/TaskWrapperController.h"

#include <QString>

#include <memory>

class ResultsController;
class TaskWrapper;

class ExtractController : public TaskWrapperController
{
public:
    explicit ExtractController(ResultsController *owner);
    ~ExtractController() override;

    /// Checks the request, alerts and answers false when it cannot run; otherwise starts the
    /// tool on every archive file of the results and answers true.
    bool startExtract(const QString &root, const QString &commands);
    /// Stops the tool; the owner hears the end as if it had ended.
    void stopExtracting();
    TaskWrapper *task() const { return m_myTask.get(); }

    void appendOutput(const QString &text) override;
    void appendError(const QString &text) override;
    void processStarted() override;
    void processFinished(int status) override;

private:
    ResultsController *m_owner;
    std::unique_ptr<TaskWrapper> m_myTask;
};
