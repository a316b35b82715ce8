#include "FuzzSupport.h"

#include "platform/Alerts.h"
#include "platform/Folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <cstdio>

namespace {

QTemporaryDir &home()
{
    // Built on first use and destroyed at process exit, which removes the directory with
    // everything below it.
    static QTemporaryDir dir;
    return dir;
}

/// Takes the first button and cancels every panel, keeping no record.
class FirstButtonResponder : public AlertResponder
{
public:
    int runModal(const AlertRequest &) override { return AlertFirstButtonReturn; }
    void beginSheet(const AlertRequest &, QObject *, std::function<void(int)> done) override
    {
        // The answer arrives before beginSheet returns, so no event loop is needed; an empty
        // function is skipped because calling it would throw.
        if (done)
            done(AlertFirstButtonReturn);
    }
    QStringList runOpenPanel(const PanelRequest &) override { return {}; }
    QString runSavePanel(const PanelRequest &) override { return {}; }
};

} // namespace

void FuzzSupport::initialize()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    const QByteArray root = home().path().toLocal8Bit();
    // Each variable gets its own subfolder, such as root/HOME. This has to come before the
    // application object and any settings are made, since Qt takes its paths and platform plugin
    // from the environment.
    for (const char *var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "HOME"}) {
        const QByteArray dir = root + "/" + var;
        QDir().mkpath(QString::fromLocal8Bit(dir));
        qputenv(var, dir);
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The readers log what they skip; at millions of inputs that is only noise.
    QLoggingCategory::setFilterRules(QStringLiteral("*.info=false\n*.debug=false\n*.warning=false"));
    // Critical messages pass the filter rules above but are dropped here; a fatal one is printed
    // and aborts, so the fuzzer records a crash.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type == QtFatalMsg) {
            fprintf(stderr, "%s\n", qUtf8Printable(message));
            abort();
        }
    });
    // QGuiApplication keeps references to argc and argv, so they must live as long as it does,
    // hence static.
    static int argc = 1;
    static char name[] = "corvanta-fuzz";
    static char *argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Corvanta"));
    QGuiApplication::setApplicationName(QStringLiteral("Corvanta"));
    Folders::setApplicationFolder(QStringLiteral(CORVANTA_FUZZ_BIN_DIR));
    Folders::setUserLibraryFolder(home().path() + QStringLiteral("/Library"));
    static FirstButtonResponder alerts;
    Alerts::setResponder(&alerts);
    QDir::setCurrent(workFolder());
}

const QString &FuzzSupport::workFolder()
{
    static const QString folder = [] {
        const QString path = home().path() + QStringLiteral("/work");
        QDir().mkpath(path);
        return path;
    }();
    return folder;
}

bool FuzzSupport::writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // Truncate matters when a shorter input follows a longer one: no old bytes may remain at the
    // end.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(bytes) == bytes.size();
}

QString FuzzSupport::standinResults(const char *argv0)
{
    const QString bin = QFileInfo(QString::fromLocal8Bit(argv0)).absolutePath();
    // For a target at /b/fuzz/bin/t this gives /b/fuzz/seeds/standin; the ".." is resolved as
    // text.
    return QDir::cleanPath(bin + QStringLiteral("/../seeds/standin"));
}

void FuzzSupport::copyStandinArchives(const char *argv0)
{
    const QString from = standinResults(argv0) + QStringLiteral("/data");
    const QString to = workFolder() + QStringLiteral("/data");
    QDir().mkpath(to);
    const QStringList names = QDir(from).entryList(QDir::Files);
    // Missing seeds are only reported; the loop below then has nothing to copy.
    if (names.isEmpty())
        fprintf(stderr, "no stand-in archives in %s (run fuzz/seeds.sh)\n", qUtf8Printable(from));
    for (const QString &name : names) {
        // QFile::copy refuses to overwrite, so an earlier copy has to go first.
        QFile::remove(to + u'/' + name);
        QFile::copy(from + u'/' + name, to + u'/' + name);
    }
}
