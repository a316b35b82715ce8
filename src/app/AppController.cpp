/*
 * Sets up the application in two stages and then serves as the hub for alerts, documents, scripts
 * and help. The static stage registers the defaults and fills the settings derived from them. The
 * launch stage records the instance, subscribes to window notifications and adjusts stored
 * defaults, so it needs the first stage done. Later requests mostly pass to helpers such as
 * DocumentController, ScriptsMenu and ExternalOpener, while virtual hooks let a subclass supply
 * panels and windows. Quitting unhooks the message host and removes the plot scratch folder.
 */
#include "app/AppController.h"

#include "app/AppInfo.h"
#include "app/AppResources.h"
#include "app/AppScripting.h"
#include "app/ExternalOpener.h"
#include "app/HelpBook.h"
#include "app/PreferencesController.h"
#include "app/ScriptsMenu.h"
#include "app/UpdateChecker.h"
#include "commands/BinaryPathResolver.h"
#include "language/CommandDocument.h"
#include "language/Expression.h"
#include "language/StringHelpers.h"
#include "mesh/PhysicalCoreCount.h"
#include "mesh/PlotExpressionHolder.h"
#include "mesh/SpectrumSettings.h"
#include "platform/Alerts.h"
#include "platform/Document.h"
#include "platform/DocumentController.h"
#include "platform/Folders.h"
#include "platform/NotificationCenter.h"
#include "platform/PropertyList.h"
#include "platform/SystemInfo.h"
#include "platform/UserDefaults.h"
#include "results/ResultsDocument.h"
#include "xyplot/PlotDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QUrl>

#include <atomic>
#include <cstdio>

// Launch diagnostics are for whoever looks for them, not for every batch run's standard error.
Q_LOGGING_CATEGORY(lcLaunch, "corvanta.launch", QtWarningMsg)

const QString AppController::WindowDidBecomeMainNotification = QStringLiteral("NSWindowDidBecomeMainNotification");
const QString AppController::WindowWillCloseNotification = QStringLiteral("NSWindowWillCloseNotification");

namespace {

// Not an owner: launching sets it, and the destructor clears it only when it still points to the
// object being destroyed.
AppController *g_shared = nullptr;

// Stored as this literal text, both as a registered default and by applyFirstLaunchPaths, so the
// two must stay the same string.
const QString kBundle = QStringLiteral("$(bundle)");
const QString kXerces = QStringLiteral("Xerces Library Path");
const QString kCustomExpressions = QStringLiteral("Custom Expressions");
const QString kPython = QStringLiteral("Path to python");

struct Default
{
    const char *key;
    QVariant value;
};

// Inserting replaces the value of a key already in the map, so of two entries with the same key
// the later one wins.
void addDefaults(QVariantMap &registration, std::initializer_list<Default> defaults)
{
    for (const Default &d : defaults)
        registration.insert(QString::fromLatin1(d.key), d.value);
}

QByteArray archived(const QColor &color, const char *key)
{
    return PlotDefaults::archiveDefault(color, QString::fromLatin1(key));
}

// Any code other than CriticalStyle, even one outside the enum, gives an informational alert.
AlertStyle alertStyle(int style)
{
    return style == AppController::CriticalStyle ? AlertStyle::Critical : AlertStyle::Informational;
}

// The cast back from void is valid only if the poster passed a QObject pointer. A pointer to
// another base of the window class could have a different address.
QObject *windowOf(const Notification &n)
{
    // The window layer posts these with the window itself as the object.
    return static_cast<QObject *>(const_cast<void *>(n.object));
}

} // namespace

AppController *SharedAppController()
{
    return g_shared;
}

AppController::AppController(QObject *parent)
    : QObject(parent)
{
}

AppController::~AppController()
{
    // The observers registered at launch capture this object, so they must go before it does.
    NotificationCenter::defaultCenter().removeObserver(this);
    // The shared pointer and the message host are cleared only when they are this object's, so
    // destroying one controller leaves another's registration in place.
    if (g_shared == this)
        g_shared = nullptr;
    if (MessagePanelHost::shared() == this)
        MessagePanelHost::setShared(nullptr);
}

void AppController::initializeClass()
{
    static bool done = false;
    if (done)
        return;
    // Set before the work starts, so a nested call made during registration returns at once
    // instead of starting over.
    done = true;

    const QColor gray = QColor::fromRgbF(0.5, 0.5, 0.5);
    // One archived gray serves the mesh line, displaced mesh line and nodal point colors. The
    // white below likewise serves the above-crack, background and label colors.
    const QByteArray grayData = archived(gray, "Mesh Line Color");
    const QByteArray whiteData = archived(Qt::white, "Above Crack Color");
    QVariantMap registration;
    addDefaults(registration, {
        {"Movie Width", 1100.0},
        {"Movie Height", 700.0},
        {"Node Options", 0},
        {"MeshNode Options", 0},
        {"Element Options", 9},
        {"Mesh Element Options", 13},
        {"Material Point Options", 105},
        {"Diameter", 100},
        {"Max Elongation", 0.5},
        {"Mesh Line Color", grayData},
        {"Displaced Mesh Line Color", grayData},
        {"Crack Color", archived(QColor::fromRgbF(0.6, 0.4, 0.2), "Crack Color")},
        {"Above Crack Color", whiteData},
        {"Below Crack Color", archived(Qt::blue, "Below Crack Color")},
        {"Nodal Point Color", grayData},
        {"Plot Background", whiteData},
        {"Plot Label Color", whiteData},
        {"Color Spectrum", 2},
        {"Number of Contours", 0},
        {"Spectrum Brightness", 0.8},
        {"Invert Color Spectrum", 0},
        {"MPM Code Path", kBundle},
        {"FEA Code Path", kBundle},
        {"DTD File Path or URL", kBundle},
        {"FEA DTD File Path or URL", kBundle},
        {"Xerces Library Path", QStringLiteral("update")},
        {"DTD Validation", 1},
        {"Subelement in Mesh Plots", 2},
        {"Global Ranges in Movies", 1},
        {"Contours in Displaced Mesh", 1},
        {"Save commands before analysis", 0},
        {"Check for Updates", 1},
    });
    // This also makes the scratch folder that applicationWillTerminate removes. Entries added to
    // the map afterwards replace any with the same key.
    PlotDefaults::setDefaults(registration);
    addDefaults(registration, {
        {"Open help in browser app", 0},
        {"Custom Expressions", QVariantMap()},
        {"Path to python", QStringLiteral("/usr/bin/python")},
        {"Path to ruby", QStringLiteral("/usr/bin/ruby")},
    });
    UserDefaults::standard().registerDefaults(registration);

    // Must follow registerDefaults, because it reads the values back through UserDefaults. With
    // nothing changed by the user it sets scheme 2, brightness 0.8 and 0 contours.
    loadSpectrumSettings();
    // DefaultPlotColors is a constant list, fixed before any code runs.
    Expression::setAllowedEndCharacters(QStringLiteral("$"));
    DocumentController::shared().setRecentlyOpened(nullptr);
    // The solver input names the DTD files the preferences point to, in windows and in batch mode.
    BinaryPathResolver::install(&PreferencesController::pathForBinary);
    // Control scripts reach the documents, panels and dialogs through the application.
    ScriptApplication::install(&AppScripting::shared());
}

void AppController::loadSpectrumSettings()
{
    const UserDefaults &d = UserDefaults::standard();
    SpectrumSettings &s = SpectrumSettings::shared();
    const int scheme = d.integerForKey(QStringLiteral("Color Spectrum"));
    // The sign carries the inversion: scheme 2 becomes -2 when inverted. A scheme of 0 would have
    // no inverted form, since its negative is also 0.
    s.setScheme(d.boolForKey(QStringLiteral("Invert Color Spectrum")) ? -scheme : scheme);
    s.setBrightness(float(d.doubleForKey(QStringLiteral("Spectrum Brightness"))));
    s.setContours(d.integerForKey(QStringLiteral("Number of Contours")));
}

void AppController::applicationDidFinishLaunching()
{
    g_shared = this;
    // The Message command of every run reaches the application's message panel.
    MessagePanelHost::setShared(this);
    // The number is the major version times 100 plus the minor, as the log line below takes it
    // apart: 1203 is logged as 12.3.
    const int osVersion = SystemInfo::osVersionNumber();
    qCInfo(lcLaunch, "MacSystem = %d", osVersion);

    NotificationCenter &center = NotificationCenter::defaultCenter();
    // Dropping earlier registrations first keeps a repeated launch call from handling each
    // notification twice.
    center.removeObserver(this);
    // The callbacks call virtual methods, so a subclass that overrides updatePanels or
    // updateNoWindows is reached without registering observers of its own.
    center.addObserver(this, WindowDidBecomeMainNotification, nullptr,
                       [this](const Notification &n) { updatePanels(windowOf(n)); });
    center.addObserver(this, WindowWillCloseNotification, nullptr,
                       [this](const Notification &n) { updateNoWindows(windowOf(n)); });

    registerDocumentTypes();
    setupScriptsFolder(QStringLiteral("Corvanta Scripts"));
    insertScriptsMenu();
    refreshScriptsMenu(nullptr);
    seedCustomExpressions();
    applyFirstLaunchPaths();
    // The automatic update check belongs to the windowed application: a batch run neither
    // reaches the network nor shows alerts that nobody asked for.
    PhysicalCoreCount = SystemInfo::physicalCoreCount();
    updatePythonPath(osVersion);
    // The last figure is the Qt version compiled against, with the minor in hundredths: Qt 6.5
    // shows as 6.050000. The category's threshold is warning, so this line appears only when info
    // messages are enabled for it.
    qCInfo(lcLaunch, "Corvanta Launched with %d Cores in MacOS %d.%d (%f)", PhysicalCoreCount.load(),
           osVersion / 100, osVersion % 100, QT_VERSION_MAJOR + QT_VERSION_MINOR / 100.0);
}

void AppController::registerDocumentTypes()
{
    DocumentController &documents = DocumentController::shared();
    documents.registerDocumentType(
        {CommandDocument::TypeName, {CommandDocument::FileExtension}, [] { return new CommandDocument; }});
    // Both results types create the same class and differ only in type name and file extension.
    documents.registerDocumentType(
        {ResultsDocument::MPMResultsType, {QStringLiteral("mpm")}, [] { return new ResultsDocument; }});
    documents.registerDocumentType(
        {ResultsDocument::FEAResultsType, {QStringLiteral("fea")}, [] { return new ResultsDocument; }});
}

void AppController::applicationWillTerminate()
{
    if (MessagePanelHost::shared() == this)
        MessagePanelHost::setShared(nullptr);
    PlotDefaults::destroyWorkingDirectory();
}

void AppController::updatePanels(QObject *window)
{
    loadExpression(window);
    refreshScriptsMenu(window);
}

void AppController::updateNoWindows(QObject *)
{
    // Nothing is rebuilt once the last document is gone. Otherwise the menu is refreshed without a
    // window, since the one passed here is closing.
    if (!DocumentController::shared().documents().empty())
        refreshScriptsMenu(nullptr);
}

// Both results end in a slash, because setupScriptsFolder appends the folder name directly.
QString AppController::scriptsRoot()
{
    const QString library = Folders::userLibraryFolder();
    if (library.isEmpty())
        return QDir::homePath() + QStringLiteral("/Library/Scripts/");
    return library + QStringLiteral("/Scripts/");
}

void AppController::setupScriptsFolder(const QString &name)
{
    const QString path = scriptsRoot() + name;
    const QFileInfo info(path);
    // An existing entry is never replaced. A plain file of that name only causes a warning, and
    // launching goes on without the folder.
    if (info.exists()) {
        if (!info.isDir())
            qWarning("'%s' already exists and it is not a directory!", qPrintable(path));
        return;
    }
    // mkpath also creates missing parent folders, so the Scripts folder itself need not exist yet.
    if (!QDir().mkpath(path))
        qWarning("Could not create directory '%s' - %s", qPrintable(path), "the folder could not be made");
}

void AppController::seedCustomExpressions()
{
    UserDefaults &d = UserDefaults::standard();
    // The registered default is an empty map, so a setting the user never touched reads as empty
    // here, and expressions already saved are kept.
    if (!d.value(kCustomExpressions).toMap().isEmpty())
        return;
    QVariant saved;
    const QString library = Folders::userLibraryFolder();
    if (!library.isEmpty())
        saved = PropertyList::readFile(library + QStringLiteral("/Corvanta/Expressions.plist"));
    // The test is on the type, not the content: a missing or unreadable user file leads to the
    // application's own list, but a user file holding an empty map is accepted.
    if (saved.typeId() != QMetaType::QVariantMap)
        saved = PropertyList::readFile(Folders::resourcesFolder() + QStringLiteral("/MyExpressions.plist"));
    // If neither file gives a map, nothing is stored and the next launch tries again.
    if (saved.typeId() == QMetaType::QVariantMap)
        d.setValue(kCustomExpressions, saved);
}

void AppController::applyFirstLaunchPaths()
{
    UserDefaults &d = UserDefaults::standard();
    // "update" is the registered default, so it is what an untouched setting reads as. Both
    // branches below store something else, and that is what ends the first-launch state.
    if (d.stringForKey(kXerces) != QLatin1String("update"))
        return;
    if (QFileInfo(Folders::binariesFolder()).isDir()) {
        for (const char *key : {"MPM Code Path", "FEA Code Path", "DTD File Path or URL", "FEA DTD File Path or URL"})
            d.setValue(QString::fromLatin1(key), kBundle);
        d.setValue(kXerces, kBundle);
    } else {
        // Without a binaries folder only the library path changes. The four solver and DTD
        // settings keep the values they have.
        d.setValue(kXerces, QStringLiteral("/usr/local/lib"));
    }
}

void AppController::updatePythonPath(int osVersion)
{
    UserDefaults &d = UserDefaults::standard();
    // Only the exact default path is changed, so a python the user chose stays. Version 1203 with
    // the default path gets python3, while 1015 is left alone.
    if (osVersion >= 1200 && d.stringForKey(kPython) == QLatin1String("/usr/bin/python"))
        d.setValue(kPython, QStringLiteral("/usr/bin/python3"));
}

void AppController::infoAlert(const QString &msg, const QString &informative, QObject *window)
{
    simpleOKAlert(msg, informative, window, InformationalStyle);
}

void AppController::criticalAlert(const QString &msg, const QString &informative, QObject *window)
{
    simpleOKAlert(msg, informative, window, CriticalStyle);
}

void AppController::simpleOKAlert(const QString &msg, const QString &informative, QObject *window, int style,
                                  std::function<void(int)> target)
{
    Alerts::simpleOKAlert(msg, informative, window, alertStyle(style), std::move(target));
}

int AppController::runInfoAlert(const QString &msg, const QString &informative, const QString &def,
                                const QString &alt, const QString &other)
{
    return Alerts::runButtonAlert(msg, informative, AlertStyle::Informational, def, alt, other);
}

int AppController::runCriticalAlert(const QString &msg, const QString &informative, const QString &def,
                                    const QString &alt, const QString &other)
{
    return Alerts::runButtonAlert(msg, informative, AlertStyle::Critical, def, alt, other);
}

Document *AppController::openMyDocumentOfType(const QString &typeName, bool display)
{
    QString error;
    // The error text is dropped, so a caller learns of a failure only from the null result.
    return DocumentController::shared().makeUntitledDocumentOfType(typeName, display, &error);
}

Document *AppController::RecentlyOpened()
{
    return DocumentController::shared().recentlyOpened();
}

void AppController::setRecentlyOpened(Document *document)
{
    DocumentController::shared().setRecentlyOpened(document);
}

bool AppController::isDarkMode()
{
    return SystemInfo::isDarkAppearance();
}

PlotExpressionHolder *AppController::objectForExpression(QObject *window)
{
    if (!window)
        return nullptr;
    // A cross-cast: PlotExpressionHolder is looked up in the object's actual class. A window that
    // is itself a holder wins over its document.
    if (auto *holder = dynamic_cast<PlotExpressionHolder *>(window))
        return holder;
    // A window without a "document" property yields an invalid variant, whose value is a null
    // pointer, and so the answer is null.
    QObject *document = window->property("document").value<QObject *>();
    return document ? dynamic_cast<PlotExpressionHolder *>(document) : nullptr;
}

// The append flag has no meaning on a stream: set and appended texts both simply follow what was
// written before. No line break is added, so the text must bring its own.
void AppController::setMsgPanelText(const QString &text, bool)
{
    // Batch mode has no panel: its face for shown text is standard output.
    const QByteArray utf8 = text.toUtf8();
    std::fwrite(utf8.constData(), 1, size_t(utf8.size()), stdout);
    // Flushing at once lets a reader of a pipe or file see the text now, not when the buffer
    // fills.
    std::fflush(stdout);
}

// Null is the answer for success, but scriptMessage does not get here unless hasMessagePanel is
// true.
QString AppController::saveMessagePanel(const QString &)
{
    return {};
}

QString AppController::scriptMessage(const QVariantMap &arguments)
{
    const QString setText = QStringLiteral("setText");
    const QString appendText = QStringLiteral("appendText");
    const QString saveText = QStringLiteral("saveText");
    // When both arguments are given they go out as one replacement: setText "a" with appendText
    // "b" shows "ab". An appendText alone is added to what is there.
    if (arguments.contains(setText)) {
        QString text = arguments.value(setText).toString();
        if (arguments.contains(appendText))
            text += arguments.value(appendText).toString();
        setMsgPanelText(text, false);
    } else if (arguments.contains(appendText)) {
        setMsgPanelText(arguments.value(appendText).toString(), true);
    }
    // Saving comes last so that the file includes text set by the same command. Without a panel a
    // saveText is ignored and the answer is null, as on success.
    if (hasMessagePanel() && arguments.contains(saveText))
        return saveMessagePanel(zvq_macPathToUnix(arguments.value(saveText).toString()));
    return {};
}

void AppController::scriptNSLog(const QVariantMap &arguments)
{
    // The text is passed as an argument, not as the format, so a percent sign in a script's text
    // is printed as it stands.
    qInfo("%s", qPrintable(arguments.value(QStringLiteral("logText")).toString()));
}

// ---- Scripts menu, templates and examples

void AppController::insertScriptsMenu()
{
    // The callback holds this controller, which owns the menu object. Script output goes through
    // the virtual setMsgPanelText and therefore reaches a subclass's panel.
    if (!m_scriptsMenu)
        m_scriptsMenu = std::make_unique<ScriptsMenu>([this](const QString &text) { setMsgPanelText(text, true); });
}

void AppController::refreshScriptsMenu(QObject *sender)
{
    insertScriptsMenu();
    // Only a widget counts as a window. The Refresh item or a null sender refreshes without a
    // document folder.
    const bool isWindow = sender && sender->isWidgetType();
    m_scriptsMenu->refresh(isWindow, isWindow ? scriptsFolderOfWindow(sender) : QString());
}

QString AppController::scriptsFolderOfWindow(QObject *) const
{
    return {};
}

void AppController::ZVHandleScriptsMenuCmd(int tag, const QStringList &titles)
{
    insertScriptsMenu();
    m_scriptsMenu->runScript(tag, titles);
}

QString AppController::scriptPathFrom(int tag, const QStringList &titles) const
{
    // Unlike running a script, asking for a path does not create the menu, so before
    // insertScriptsMenu the answer is null.
    return m_scriptsMenu ? m_scriptsMenu->scriptPathFrom(tag, titles) : QString();
}

void AppController::abortScript()
{
    if (m_scriptsMenu)
        m_scriptsMenu->abortScript();
}

void AppController::revealScriptsFolder()
{
    const QString folder = ScriptsMenu::generalScriptsFolder();
    auto tr = [](const char *text) { return QCoreApplication::translate("AppController", text); };
    // A missing folder is reported separately from a missing file manager, because the user has to
    // mend them in different ways.
    if (!QFileInfo(folder).isDir()) {
        runCriticalAlert(tr("The Corvanta Scripts folder could not be found"),
                         tr("You create and then store general-use scripts in the '%1' folder, which was not found "
                            "by this command.")
                             .arg(folder),
                         tr("OK"));
        return;
    }
    if (ExternalOpener::openFolder(folder))
        return;
    runCriticalAlert(tr("No file manager can open the Corvanta Scripts folder"),
                     tr("This desktop has no program that opens folders. Install a file manager, or open the "
                        "folder '%1' yourself: general-use scripts are stored there.")
                         .arg(folder),
                     tr("OK"));
}

bool AppController::validateMenuItem(int itemKind) const
{
    if (itemKind == ScriptsMenu::Item::AbortScript)
        return m_scriptsMenu && m_scriptsMenu->isScriptRunning();
    return true;
}

Document *AppController::newDocument(const QString &title)
{
    Document *document = openMyDocumentOfType(CommandDocument::TypeName, true);
    auto *commands = qobject_cast<CommandDocument *>(document);
    // Also taken when no document was made, since the cast of null is null. The result is then
    // passed on unchanged.
    if (!commands)
        return document;
    const QString path = AppResources::resourceForNewItem(title);
    const QString text = path.isNull() ? QString() : AppResources::readText(path);
    // A null text means there was no resource or it could not be read, and the new document then
    // stays blank. An empty but readable template still replaces the commands.
    if (!text.isNull())
        commands->replaceCommands(text);
    return document;
}

QStringList AppController::insertExamples()
{
    return AppResources::exampleTitles();
}

// ---- Update check, about panel, web site and help

void AppController::checkForUpdate(QObject *sender)
{
    // Only whether a sender exists is passed on: a menu action counts as a request, a null sender
    // as the automatic check.
    UpdateChecker::start(this, sender != nullptr, [this](const UpdateFeedback &f) { updateFeedback(f); });
}

void AppController::updateFeedback(const UpdateFeedback &feedback)
{
    const int answer = runInfoAlert(feedback.message, feedback.informative,
                                    QCoreApplication::translate("AppController", "OK"), feedback.secondButton);
    // OK is the first button, so any other answer counts as the wish to visit the site.
    if (answer != AlertFirstButtonReturn)
        showCorvantaWebSite();
}

void AppController::showCorvantaWebSite()
{
    ExternalOpener::openUrl(QUrl(AppInfo::corvantaWebSite()));
}

void AppController::showTarvekWebSite()
{
    ExternalOpener::openUrl(QUrl(AppInfo::tarvekWebSite()));
}

void AppController::sendTarvekEmail()
{
    // QString::arg also reads "%20" as a place marker, number 20. The two arguments fill the two
    // lowest markers, 1 and 2, so "%20" survives as the encoded space and the subject is
    // "Re:%20Corvanta". A third argument would overwrite it.
    ExternalOpener::openUrl(
        QUrl(QStringLiteral("mailto:%1?subject=Re:%20%2").arg(AppInfo::tarvekEmail(), QStringLiteral("Corvanta"))));
}

namespace {

bool helpInBrowser()
{
    return UserDefaults::standard().boolForKey(QStringLiteral("Open help in browser app"));
}

} // namespace

void AppController::showHelp()
{
    if (helpInBrowser())
        ExternalOpener::openUrl(HelpBook::fileUrl(HelpBook::indexPath()));
    else
        showHelpViewer(HelpBook::indexPath(), QString());
}

void AppController::gotoCommandHelp(const QString &word)
{
    const QString page = HelpBook::commandPagePath(word);
    // A word without a help page gets a beep and opens nothing.
    if (page.isNull()) {
        ExternalOpener::beep();
        return;
    }
    // The browser gets the page alone. The anchor of the word is passed only to showHelpViewer.
    if (helpInBrowser())
        ExternalOpener::openUrl(HelpBook::fileUrl(page));
    else
        showHelpViewer(page, HelpBook::commandAnchor(word));
}

void AppController::showHelpViewer(const QString &path, const QString &anchor)
{
    QUrl url = HelpBook::fileUrl(path);
    // The anchor becomes the URL's fragment: "page.html" with anchor "Node" opens
    // "page.html#Node". An empty anchor is skipped so that no bare "#" is added.
    if (!anchor.isEmpty())
        url.setFragment(anchor);
    ExternalOpener::openUrl(url);
}
