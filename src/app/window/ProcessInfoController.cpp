/*
 * Shows the listing of solver processes in a table and follows one selected process across
 * refreshes. A timer started by startMonitoring calls updateProcesses, which passes the new list
 * through showProcesses to reloadTable; closing the window deletes the timer. Rows can move
 * between listings, so the selection is remembered as the process number in m_currentPid, with
 * m_currentRow as its present row. Stopping a process uses that number, while opening its results
 * uses the text of the arguments field.
 */
#include "app/window/ProcessInfoController.h"

#include "app/ProcessListing.h"
#include "app/window/MainMenu.h"
#include "platform/window/WindowFrame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kAutosaveName = QStringLiteral("ProcessInfoWindow");
constexpr int kRefreshMs = 2000;

struct ColumnTitle
{
    const char *key;   ///< the process dictionary's key, the column's identifier
    const char *title;
};

constexpr ColumnTitle kColumns[] = {
    {"PID", "PID"},     {"COMMAND", "Command"}, {"%CPU", "%CPU"}, {"VSZ", "Virtual"},
    {"RSS", "Resident"}, {"STARTED", "Started"}, {"TIME", "Time"},
};

} // namespace

ProcessInfoController::ProcessInfoController(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_inputPathText(new QLineEdit(this))
    , m_killProcessBtn(new QPushButton(QCoreApplication::translate("ProcessInfoController", "Stop Process"), this))
    , m_processTable(new QTableWidget(this))
    , m_runner(this)
    , m_opener([](const QString &path) { MainMenu::openFile(path); })
{
    setObjectName(QStringLiteral("ProcessInfo"));
    setWindowTitle(QCoreApplication::translate("ProcessInfoController", "Running Solvers"));

    m_processTable->setObjectName(QStringLiteral("processTable"));
    m_processTable->setColumnCount(int(std::size(kColumns)));
    for (int c = 0; c < int(std::size(kColumns)); ++c) {
        auto *header = new QTableWidgetItem(QCoreApplication::translate("ProcessInfoController", kColumns[c].title));
        header->setData(Qt::UserRole, QLatin1String(kColumns[c].key));
        m_processTable->setHorizontalHeaderItem(c, header);
    }
    m_processTable->verticalHeader()->hide();
    m_processTable->horizontalHeader()->setStretchLastSection(true);
    m_processTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_processTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_processTable->setEditTriggers(QAbstractItemView::NoEditTriggers);

    m_inputPathText->setObjectName(QStringLiteral("inputPathText"));
    m_inputPathText->setReadOnly(true);
    m_killProcessBtn->setObjectName(QStringLiteral("killProcessBtn"));
    auto *openButton = new QPushButton(QCoreApplication::translate("ProcessInfoController", "Open Results"), this);
    openButton->setObjectName(QStringLiteral("openProcessBtn"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(openButton);
    buttons->addWidget(m_killProcessBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_processTable);
    layout->addWidget(m_inputPathText);
    layout->addLayout(buttons);

    connect(m_processTable, &QTableWidget::itemSelectionChanged, this, &ProcessInfoController::tableViewSelectionDidChange);
    connect(m_processTable, &QTableWidget::cellDoubleClicked, this, [this] {
        if (selectedRow() >= 0)
            openProcess();
    });
    connect(m_killProcessBtn, &QPushButton::clicked, this, &ProcessInfoController::killProcess);
    connect(openButton, &QPushButton::clicked, this, &ProcessInfoController::openProcess);

    resize(640, 300);
    WindowFrame::restore(this, kAutosaveName);
    updateProcesses();
    m_currentRow = -1;
}

// The first timeout comes two seconds after the start, so until then the window shows the list it
// already has.
void ProcessInfoController::startMonitoring()
{
    // A second timer would double the refresh rate of a window that is already monitored.
    if (!isVisible()) {
        delete m_updateTimer;
        m_updateTimer = new QTimer(this);
        m_updateTimer->setInterval(kRefreshMs);
        connect(m_updateTimer, &QTimer::timeout, this, &ProcessInfoController::updateProcesses);
        m_updateTimer->start();
    }
    show();
    raise();
    activateWindow();
}

void ProcessInfoController::updateProcesses()
{
    showProcesses(ProcessListing::listSolvers(m_runner));
}

// The list has to be stored before reloadTable reads it. The reload runs with the table's signals
// blocked, so the selection handler is called by hand afterwards; if the same process is still
// selected, its row already equals m_currentRow and the arguments are not fetched again.
void ProcessInfoController::showProcesses(const QList<QVariantMap> &processes)
{
    m_processes = processes;
    reloadTable();
    tableViewSelectionDidChange();
}

void ProcessInfoController::reloadTable()
{
    // Without this, selectRow and clearSelection below would run the selection handler in the
    // middle of the reload.
    const QSignalBlocker quiet(m_processTable);
    m_processTable->setRowCount(int(m_processes.size()));
    for (int row = 0; row < int(m_processes.size()); ++row) {
        for (int c = 0; c < int(std::size(kColumns)); ++c) {
            const QString text = m_processes[row].value(QLatin1String(kColumns[c].key)).toString();
            // Rows added by setRowCount have no items yet, so a missing cell gets a new item while
            // an existing one just changes its text.
            if (QTableWidgetItem *item = m_processTable->item(row, c))
                item->setText(text);
            else
                m_processTable->setItem(row, c, new QTableWidgetItem(text));
        }
    }
    // The rows are refilled in place, so the selection moves to where its process now is.
    if (m_currentPid.isNull())
        return;
    // If process 512 was in row 3 and an earlier row has left the list, it is found in row 2 and
    // that row is selected. The -1 survives the loop when the process is gone.
    m_currentRow = -1;
    for (int row = 0; row < int(m_processes.size()); ++row) {
        if (m_processes[row].value(QStringLiteral("PID")).toString() == m_currentPid)
            m_currentRow = row;
    }
    if (m_currentRow >= 0) {
        m_processTable->selectRow(m_currentRow);
    } else {
        // m_currentRow is already -1 here, and with that the selection handler skips its own
        // clearing, so the process number and the arguments have to be cleared on the spot.
        m_processTable->clearSelection();
        m_currentPid = QString();
        m_inputPathText->clear();
    }
}

int ProcessInfoController::selectedRow() const
{
    const QList<QTableWidgetSelectionRange> ranges = m_processTable->selectedRanges();
    return ranges.isEmpty() ? -1 : ranges.first().topRow();
}

void ProcessInfoController::tableViewSelectionDidChange()
{
    const int row = selectedRow();
    if (row < 0) {
        if (m_currentRow != -1) {
            m_currentRow = -1;
            m_currentPid = QString();
            m_inputPathText->clear();
        }
        return;
    }
    // The first test guards the index into m_processes; the second avoids asking again for the
    // arguments of the row already shown.
    if (row >= int(m_processes.size()) || row == m_currentRow)
        return;
    m_currentRow = row;
    const QVariantMap &process = m_processes[row];
    m_currentPid = process.value(QStringLiteral("PID")).toString();
    m_inputPathText->setText(ProcessListing::processArguments(m_runner, process.value(QStringLiteral("PID")).toString(),
                                                              process.value(QStringLiteral("COMMAND")).toString()));
}

// The tests run left to right, so a stop is attempted once the selected row is known to be the one
// whose arguments are shown. A failed stop beeps just like a missing selection, and a successful
// one lists again without waiting for the timer.
void ProcessInfoController::killProcess()
{
    const int row = selectedRow();
    if (row < 0 || row != m_currentRow || m_currentPid.isEmpty() || !ProcessListing::killProcess(m_runner, m_currentPid)) {
        QApplication::beep();
        return;
    }
    updateProcesses();
}

void ProcessInfoController::openProcess()
{
    const QString path = ProcessListing::resultsPathForArguments(m_inputPathText->text());
    if (path.isNull()) {
        QApplication::beep();
        return;
    }
    // The results window must not open while the table is still handling the click.
    QTimer::singleShot(0, this, [this, path] {
        // setResultsOpener can be given an empty function, and calling an empty std::function
        // throws.
        if (m_opener)
            m_opener(path);
    });
}

void ProcessInfoController::closeEvent(QCloseEvent *event)
{
    windowWillClose();
    QWidget::closeEvent(event);
}

// Deleting the timer also nulls the QPointer; startMonitoring makes a new timer when the window is
// shown again.
void ProcessInfoController::windowWillClose()
{
    delete m_updateTimer;
    WindowFrame::save(this, kAutosaveName);
}
