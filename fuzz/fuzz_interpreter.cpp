// The commands interpreter: each input is a commands text interpreted as the window's Interpret
// does (output only, no solver run) and stopped after about a second, as the window's Stop
// does, so that a loop without end costs a second and not the run.
#include "FuzzSupport.h"

#include "commands/InterpretController.h"
#include "commands/RunServer.h"
#include "language/CommandDocument.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <cstddef>
#include <cstdint>

namespace {

/// A commands window that keeps nothing but whether the run ended.
class QuietController : public InterpretController
{
public:
    void clear() override {}
    void appendString(const QString &) override {}
    void startString(const QString &) override {}
    void handleError(const QString &, const QString &, qsizetype) override {}
    void doneProcessing(int) override { done = true; }
    void setColorByName(const QString &) override {}
    void setNumProcessors(int) override {}
    bool runningScript() const override { return false; }
    int postInterpretOption() const override { return 0; }
    Document *scriptDocument() const override { return document; }
    void displayWindow() override {}

    Document *document = nullptr;
    bool done = false;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = CommandDocument::decodeCommands(bytes);
    if (text.isNull())
        return 0;
    CommandDocument document;
    document.setFilePath(FuzzSupport::workFolder() + QStringLiteral("/run.kvcmd"));
    document.setFileType(CommandDocument::TypeName);
    document.setCommands(text);

    QuietController window;
    window.document = &document;
    std::shared_ptr<RunServer> server = RunServer::initWithController(&window);
    server->doAnalysisThread(text);
    QTimer stop;
    stop.setSingleShot(true);
    QObject::connect(&stop, &QTimer::timeout, [&server] { server->setControl(RunIdle); });
    stop.start(1000);
    // The worker reaches this thread through queued calls, so they are served while it waits.
    while (!window.done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    while (server.use_count() > 1) {
        QCoreApplication::processEvents();
        QThread::usleep(100);
    }
    server.reset();
    return 0;
}
