// The running-solver monitor: a small window listing the current user's solver processes,
// refreshed every two seconds while it is shown, with the arguments of the selected one, a
// button that stops it and a way to open the results file it is writing. The listing comes
// from the system, so solvers started in the background, by an earlier session or from a
// terminal are listed too.
#pragma once

#include "app/TaskWrapper.h"
#include "app/TaskWrapperController.h"

#include <QList>
#include <QPointer>
#include <QTimer>
#include <QVariantMap>
#include <QWidget>

#include <functional>

class QLineEdit;
class QPushButton;
class QTableWidget;


class ProcessInfoController : public QWidget, public TaskWrapperController
{
    Q_OBJECT
public:
    /// Opens or brings forward a results file; the application's document opening unless
    /// replaced.
    using ResultsOpener = std::function<void(const QString &path)>;

    /// Restores the window's frame, lists the processes once and shows no arguments.
    explicit ProcessInfoController(QWidget *parent = nullptr);

    /// Starts the two-second refresh unless the window is already shown, then shows it.
    void startMonitoring();
    /// Lists the processes again; the arguments field follows the selected row.
    void updateProcesses();
    /// Shows a new list: the selection stays with the process whose arguments are shown, by its
    /// process number, and goes when that process is no longer listed.
    void showProcesses(const QList<QVariantMap> &processes);
    /// Stops the selected process and lists again; beeps without a selection.
    void killProcess();
    /// Asks, on the next pass of the event loop, for the results file of the selected process;
    /// beeps when the arguments field names none.
    void openProcess();
    /// Shows the arguments of the newly selected process.
    void tableViewSelectionDidChange();

    void setResultsOpener(ResultsOpener opener) { m_opener = std::move(opener); }

    // Nothing of the monitor's runs is reported: each runs to its end before it is read.
    void appendOutput(const QString &) override {}
    void appendError(const QString &) override {}
    void processStarted() override {}
    void processFinished(int) override {}

    /// The processes as listed, sorted by process number.
    const QList<QVariantMap> &processes() const { return m_processes; }
    /// The row whose arguments are shown; -1 for none.
    int currentRow() const { return m_currentRow; }
    QTimer *updateTimer() const { return m_updateTimer; }
    QLineEdit *inputPathText() const { return m_inputPathText; }
    QPushButton *killProcessBtn() const { return m_killProcessBtn; }
    QTableWidget *processTable() const { return m_processTable; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QLineEdit *m_inputPathText;
    QPushButton *m_killProcessBtn;
    QTableWidget *m_processTable;
    QList<QVariantMap> m_processes;
    QPointer<QTimer> m_updateTimer;
    int m_currentRow = -1;
    /// The process number of that row: what Stop stops, whatever the rows did meanwhile.
    QString m_currentPid;
    TaskWrapper m_runner;
    ResultsOpener m_opener;

    void windowWillClose();
    void reloadTable();
    /// The selected row, or -1.
    int selectedRow() const;
};
