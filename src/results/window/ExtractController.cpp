/*
 * Checks an extraction request, starts the tool on the results' archive files and relays its
 * progress to the results window. Every check in startExtract comes before the first change, so a
 * refused request leaves the typed commands as they were. While the tool runs, its output goes
 * into the same view the commands were typed in, and the start and end reports switch the sheet
 * between its run and setup modes.
 */
#include "results/window/ExtractController.h"

#include "app/PreferencesController.h"
#include "app/TaskWrapper.h"
#include "language/LocalizedMessage.h"
#include "platform/Alerts.h"
#include "results/ResultsExport.h"
#include "results/window/ResultsController.h"

#include <QFileInfo>
#include <QPlainTextEdit>

ExtractController::ExtractController(ResultsController *owner)
    : m_owner(owner)
{
}

ExtractController::~ExtractController() = default;

namespace {

// Returns false in every case, so a check in startExtract can alert and leave in one statement.
bool refuse(const QString &message, const QString &detail = QString())
{
    AlertRequest request;
    request.message = message;
    request.informativeText = detail;
    request.style = AlertStyle::Critical;
    Alerts::runModal(request);
    return false;
}

} // namespace

bool ExtractController::startExtract(const QString &root, const QString &commands)
{
    ResultsDocument *document = m_owner->resultsDocument();
    if (root.isEmpty() || commands.isEmpty())
        return refuse(LocalizedMessage("The exporting root name or quantity options is empty"),
                      LocalizedMessage("You must pick a root name and add some quantities"));
    // The list must not be empty past this point, because the run's folder is taken from its first
    // entry.
    if (!document || document->archives().empty())
        return refuse(LocalizedMessage("These MPM results has no archive files"));
    const QString tool =
        ResultsExport::extractToolPath(PreferencesController::pathForBinary(QStringLiteral("MPM Code Path")));
    if (!QFileInfo::exists(tool))
        return refuse(LocalizedMessage("The Pelliscan code engine could not be found"),
                      LocalizedMessage("It must be in the same folder as the MPM code engine"));
    QStringList archives;
    for (const auto &archive : document->archives())
        archives.append(archive->filename());
    QStringList arguments;
    // A null message, not just an empty one, means that the arguments were filled in.
    const QString message = ResultsExport::extractArguments(tool, root, commands, archives, arguments);
    if (!message.isNull())
        return refuse(message);

    // The commands are stored before the view is cleared, because resetQuantities later restores
    // them from there.
    m_owner->setLastCommands(commands);
    m_owner->extractInput()->clear();
    m_myTask = std::make_unique<TaskWrapper>(this);
    m_myTask->setArguments(arguments);
    // The tool runs in the folder of the first archive file.
    m_myTask->startProcess(QFileInfo(archives.first()).path());
    return true;
}

void ExtractController::stopExtracting()
{
    // There is no task until a request has passed all the checks, so an early stop does nothing.
    if (m_myTask)
        m_myTask->stopProcess(true);
}

void ExtractController::appendOutput(const QString &text)
{
    m_owner->appendExtractText(text);
}

void ExtractController::appendError(const QString &text)
{
    m_owner->appendExtractText(text);
}

void ExtractController::processStarted()
{
    m_owner->extractRunMode();
}

void ExtractController::processFinished(int status)
{
    Q_UNUSED(status); // a failure shows in the transcript
    m_owner->extractSetupMode();
}
