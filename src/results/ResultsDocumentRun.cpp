// The results document as the commands window and its own window see it: the run status, the
// save location proposed after a run, the hand-over of a run to the results window, saving and
// opening results files.
#include "results/ResultsDocument.h"

#include "language/LocalizedMessage.h"
#include "platform/DocumentController.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

const QString ResultsDocument::ResultsClosingNotification = QStringLiteral("ResultsClosing");
const QString ResultsDocument::StatusUnknown = QStringLiteral("unknown");
const QString ResultsDocument::StatusAnalyzing = QStringLiteral("analyzing");
const QString ResultsDocument::StatusDone = QStringLiteral("done");
const QString ResultsDocument::StatusNoResults = QStringLiteral("no MPM or FEA analysis results");
const QString ResultsDocument::StatusIncomplete = QStringLiteral("incomplete MPM or FEA analysis results");
const QString ResultsDocument::StatusError = QStringLiteral("MPM or FEA analysis error occurred");

PanelRequest ResultsDocument::prepareSavePanel()
{
    const PanelRequest request = savePanelBeside(m_inputURL, fileType() == MPMResultsType);
    m_inputURL.clear();
    return request;
}

PanelRequest ResultsDocument::savePanelBeside(const QString &commandsPath, bool mpm)
{
    PanelRequest request;
    request.extensions = {mpm ? QStringLiteral("mpm") : QStringLiteral("fea")};
    // Every results save panel says what it saves, with or without a place to propose.
    request.title = mpm ? QCoreApplication::translate("ResultsDocument", "Select save location for MPM results file")
                        : QCoreApplication::translate("ResultsDocument", "Select save location for FEA results file");
    if (commandsPath.isEmpty())
        return request;
    const QFileInfo input(commandsPath);
    request.directory = input.absolutePath();
    request.fileName = input.completeBaseName() + (mpm ? QStringLiteral(".mpm") : QStringLiteral(".fea"));
    return request;
}

void ResultsDocument::docLaunchAnalysis(const QString &xml, const QString &sourceFile, InterpretController *fromCtl,
                                        int type, int bgFlag, int procs)
{
    Q_UNUSED(type)
    closePlotWindows();
    m_globalPath.clear();
    if (!m_resControl)
        return;
    if (bgFlag != 0)
        m_resControl->setWindowTitleText(QFileInfo(sourceFile).fileName());
    m_resControl->displayWindow();
    m_resControl->launchAnalysis(xml, sourceFile, fromCtl, bgFlag, procs);
}

void ResultsDocument::displayWindow()
{
    if (m_resControl)
        m_resControl->displayWindow();
}

QByteArray ResultsDocument::dataOfType(const QString &type, QString *error) const
{
    if (type == MPMPackageType) {
        *error = LocalizedMessage("Corvanta does not yet support MPM packages.");
        return {};
    }
    if (type != MPMResultsType && type != FEAResultsType) {
        *error = LocalizedMessage("The file to be saved has unrecognized file type.");
        return {};
    }
    // The rebuilt text, not the bytes that were read: the base writes it atomically.
    return resultsUtf8();
}

ResultsDocument *ResultsDocument::openResultsFile(const QString &path)
{
    DocumentController &documents = DocumentController::shared();
    // The file is read afresh, so what a run or a unit change left in an open document of it
    // does not stand in for the file.
    if (Document *open = documents.documentForFile(path))
        documents.closeDocument(open);
    QString error;
    ResultsDocument *results = nullptr;
    const DocumentType *type = documents.typeForFile(path);
    if (type && refusedTypeMessage(type->name).isNull())
        results = qobject_cast<ResultsDocument *>(documents.openDocument(path, true, &error, type->name));
    else
        error = LocalizedMessage("The selected file has unrecognized file type.");
    if (!results) {
        Alerts::runModal({LocalizedMessage("The results file could not be opened."), error, {}, AlertStyle::Warning});
        return nullptr;
    }
    documents.setRecentlyOpened(results);
    return results;
}

QString ResultsDocument::decodeResultsSettled()
{
    // The length unit only ever moves to a smaller one (to μm, then to nm), so two switches are
    // the most a parse can ask for; should it still ask, a parse without switching settles it.
    constexpr int MaxRescaleParses = 3;
    QString message = decodeResults(true);
    for (int parse = 1; message == QLatin1String("rescale") && parse < MaxRescaleParses; ++parse)
        message = decodeResults(true);
    if (message == QLatin1String("rescale"))
        message = decodeResults(false);
    return message;
}
