/*
 * Builds a menu of script files from the document's folder and the general one, and runs the
 * script picked from it. A menu entry carries a tag, the index of its base folder in m_basePaths,
 * and its path is put together again from that tag and the titles leading to it. A rebuild
 * renumbers the folders, so tags from an older menu must not be used after it. One TaskWrapper
 * runs the scripts; their output and errors both go to the m_output callback, and a notification
 * marks start and finish.
 */
#include "app/ScriptsMenu.h"

#include "app/AppController.h"
#include "app/TaskWrapper.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// The fixed context means that these texts are looked up among the translations of AppController.
QString tr(const char *text)
{
    return QCoreApplication::translate("AppController", text);
}

// The default tag of -1 belongs to no folder, and scriptPathFrom refuses it.
ScriptsMenu::Item item(ScriptsMenu::Item::Kind kind, const QString &title = QString(), int tag = -1)
{
    ScriptsMenu::Item i;
    i.kind = kind;
    i.title = title;
    i.tag = tag;
    return i;
}

// Inserts the pending group title (after a separator unless the menu is empty) and drops it.
void insertPendingTitle(QList<ScriptsMenu::Item> &menu, QString &groupName)
{
    if (groupName.isNull())
        return;
    if (!menu.isEmpty())
        menu.append(item(ScriptsMenu::Item::Separator));
    menu.append(item(ScriptsMenu::Item::Title, groupName));
    groupName = QString();
}

} // namespace

const QString ScriptsMenu::ScriptRunningChangedNotification = QStringLiteral("CorvantaScriptRunningChanged");

const QStringList &ScriptsMenu::scriptKinds()
{
    static const QStringList kinds{QStringLiteral("scpt"), QStringLiteral("applescript"), QStringLiteral("py"),
                                   QStringLiteral("rb")};
    return kinds;
}

// Joined without a separator, so scriptsRoot() has to end in a slash.
QString ScriptsMenu::generalScriptsFolder()
{
    return AppController::scriptsRoot() + QStringLiteral("Corvanta Scripts");
}

// The callback is called without a test, so it must not be empty. The task gets this object as the
// receiver of its output and finish calls.
ScriptsMenu::ScriptsMenu(std::function<void(const QString &)> output)
    : m_output(std::move(output))
    , m_task(std::make_unique<TaskWrapper>(this))
{
    m_basePaths.reserve(4);
}

// Defined here, where TaskWrapper is a complete type, because the unique_ptr must be able to
// delete it.
ScriptsMenu::~ScriptsMenu() = default;

// Answers whether the menu was rebuilt. A window whose folder is already first in m_basePaths
// keeps the menu; a sender that is not a window forces a rebuild with the general folder alone.
bool ScriptsMenu::refresh(bool senderIsWindow, const QString &documentFolder)
{
    if (senderIsWindow && !documentFolder.isNull()) {
        if (!m_basePaths.isEmpty() && m_basePaths.first() == documentFolder)
            return false;
    } else if (senderIsWindow && m_basePaths.size() == 1) {
        // Only the general folder is shown already.
        return false;
    }
    rebuild(senderIsWindow ? documentFolder : QString());
    return true;
}

void ScriptsMenu::rebuild(const QString &documentFolder)
{
    m_items.clear();
    m_basePaths.clear();
    ++m_generation;

    // Stays null unless the document's folder added entries, so a menu with general scripts alone
    // has no group title.
    QString generalTitle;
    if (!documentFolder.isNull()) {
        const QString group = tr("-- %1 Scripts --").arg(QFileInfo(documentFolder).fileName());
        if (appendScriptsBasePath(documentFolder, group, scriptKinds()))
            generalTitle = tr("-- Generic Scripts --");
    }
    const QString general = generalScriptsFolder();
    if (QFileInfo(general).isDir()) {
        appendScriptsBasePath(general, generalTitle, scriptKinds());
    } else {
        if (!m_items.isEmpty())
            m_items.append(item(Item::Separator));
        m_items.append(item(Item::Title, tr("-- No Scripts Folder --")));
    }
    if (m_items.isEmpty())
        m_items.append(item(Item::Title, tr("-- No Scripts --")));
    m_items.append(item(Item::Separator));
    if (m_items.size() > 2)
        m_items.append(item(Item::AbortScript, tr("Abort Script")));
    m_items.append(item(Item::RevealScripts, tr("Reveal Scripts in File Manager")));
    m_items.append(item(Item::RefreshScripts, tr("Refresh Scripts")));
}

bool ScriptsMenu::appendScriptsBasePath(const QString &folder, const QString &groupName, const QStringList &fileTypes)
{
    // Added before the scan, so that the tag is its index, and kept even if no script is found:
    // refresh still recognises the document's folder, and the general folder then has tag 1.
    m_basePaths.append(folder);
    const qsizetype before = m_items.size();
    appendFolderScriptsToMenu(m_items, folder, groupName, fileTypes, int(m_basePaths.size()) - 1);
    return m_items.size() > before;
}

void ScriptsMenu::appendFolderScriptsToMenu(QList<Item> &menu, const QString &path, QString groupName,
                                            const QStringList &fileTypes, int tag)
{
    QStringList chain;
    appendFolder(menu, path, groupName, fileTypes, tag, chain);
}

// Adds the folder's scripts first and its subfolders after them, and answers whether anything was
// added. The group title stays pending until the first real entry, so a folder without scripts
// leaves no lone title.
bool ScriptsMenu::appendFolder(QList<Item> &menu, const QString &path, QString &groupName,
                               const QStringList &fileTypes, int tag, QStringList &chain)
{
    // A folder that links back to one above it would make the menu endless.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty() || chain.contains(canonical))
        return false;
    // The chain holds just the folders above the current one, as each is removed again on return.
    // A folder linked from two places is therefore shown in both.
    chain.append(canonical);

    // Sorted by name, as a person reading the menu expects; the file system's own order on
    // Linux is no order at all.
    const QFileInfoList entries =
        QDir(path).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    const qsizetype before = menu.size();
    QFileInfoList subfolders;
    for (const QFileInfo &entry : entries) {
        if (fileTypes.contains(entry.suffix())) {
            insertPendingTitle(menu, groupName);
            // Only the last extension is dropped: fit.v2.py is shown as fit.v2, and runScript can
            // find it by adding the extension back.
            menu.append(item(Item::Script, entry.completeBaseName(), tag));
        } else if (entry.isDir()) {
            subfolders.append(entry);
        }
    }
    for (const QFileInfo &folder : subfolders) {
        Item submenu = item(Item::Submenu, folder.fileName(), tag);
        QString noTitle;
        // The submenu is filled before it is inserted, so a subfolder with no scripts at any depth
        // is left out.
        if (!appendFolder(submenu.items, folder.filePath(), noTitle, fileTypes, tag, chain))
            continue;
        insertPendingTitle(menu, groupName);
        menu.append(std::move(submenu));
    }
    chain.removeLast();
    return menu.size() > before;
}

// Tag 1 with the titles plots and fit.v2 gives the second base folder followed by /plots/fit.v2,
// still without an extension. A tag out of range or an empty title list gives null.
QString ScriptsMenu::scriptPathFrom(int tag, const QStringList &titles) const
{
    if (tag < 0 || tag >= m_basePaths.size() || titles.isEmpty())
        return {};
    return m_basePaths.at(tag) + QLatin1Char('/') + titles.join(QLatin1Char('/'));
}

void ScriptsMenu::runScript(int tag, const QStringList &titles)
{
    const QString base = scriptPathFrom(tag, titles);
    QString script;
    if (!base.isNull()) {
        // The title has lost its extension, so each is tried in this order and the first existing
        // path is taken.
        for (const char *extension : {".applescript", ".py", ".rb", ".scpt"}) {
            if (QFileInfo::exists(base + QLatin1String(extension))) {
                script = base + QLatin1String(extension);
                break;
            }
        }
    }
    if (script.isNull()) {
        AppController::criticalAlert(
            tr("The script '%1' could not be found.").arg(titles.value(titles.size() - 1)),
            tr("You can use the 'Refresh Scripts' menu command to update the list of scripts."));
        return;
    }

    const QString kind = QFileInfo(script).suffix();
    if (kind == QLatin1String("scpt") || kind == QLatin1String("applescript")) {
        // There is no AppleScript on Linux: the script's result is this error, shown where a
        // failing script's error goes.
        m_output(tr("The AppleScript script '%1' cannot run on Linux; use a python or ruby script instead.\n")
                     .arg(QFileInfo(script).fileName()));
        return;
    }

    // The search above accepts anything that exists, so this test keeps a folder with a script's
    // extension from being run.
    if (!QFileInfo(script).isFile()) {
        AppController::criticalAlert(tr("The scipt named '%1' could not be found.").arg(QFileInfo(script).fileName()));
        return;
    }
    const bool python = kind == QLatin1String("py");
    const QString interpreter =
        UserDefaults::standard().stringForKey(python ? QStringLiteral("Path to python") : QStringLiteral("Path to ruby"));
    // There is one task for all scripts, so a running script is stopped before the arguments are
    // replaced.
    if (m_task->findRunning())
        m_task->stopProcess(true);
    m_task->setArguments({interpreter, script});
    TaskEnvironment environment;
    // A path was found, so m_basePaths has at least one entry and last() is valid. That is the
    // general folder whenever it exists, since rebuild adds it last.
    if (python)
        environment = QMap<QString, QString>{{QStringLiteral("PYTHONPATH"), m_basePaths.last() + QStringLiteral("/modules")}};
    m_task->startProcess(QString(), environment);
    NotificationCenter::defaultCenter().post(ScriptRunningChangedNotification);
}

void ScriptsMenu::abortScript()
{
    m_task->stopProcess(true);
}

bool ScriptsMenu::isScriptRunning() const
{
    return m_task->findRunning();
}

void ScriptsMenu::appendOutput(const QString &text)
{
    m_output(text);
}

void ScriptsMenu::appendError(const QString &text)
{
    m_output(text);
}

// The exit status is ignored: success and failure are announced alike.
void ScriptsMenu::processFinished(int)
{
    NotificationCenter::defaultCenter().post(ScriptRunningChangedNotification);
}
