/*
 * Builds the menu bar of a main window and routes its items to the front document, the focused
 * widget, the window itself or the application controller. The constructor creates the fixed items
 * once, while the Open Recent, Window and Scripts menus are brought up to date whenever they are
 * about to show. Document and controller are looked up when an item is triggered, so an item does
 * nothing useful to a document that was in front earlier. The script-running notification updates
 * the abort item even while its menu is closed. The static helpers supply the open panel's filters
 * and the titles in the menus.
 */
#include "app/window/MainMenu.h"

#include "app/AppController.h"

#include "language/CommandDocument.h"
#include "platform/Alerts.h"
#include "platform/Document.h"
#include "platform/DocumentController.h"
#include "platform/NotificationCenter.h"
#include "platform/UndoManager.h"
#include "platform/window/DocumentWindow.h"
#include "results/ResultsDocument.h"
#include "xyplot/window/PlotDocument.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMainWindow>
#include <QMenuBar>

#include <functional>

namespace {

// The front document is a matter of the whole application, not of the window that owns the menu.
// It may be null, and the callers test for that.
Document *frontDocument()
{
    return DocumentController::shared().currentDocument();
}

// Edit commands go to the widget with the keyboard focus when it takes them.
void sendToFocus(const char *member)
{
    // The slot is looked up by name at run time, so a widget without one such as "paste" is simply
    // not changed, and the failed call is ignored.
    if (QWidget *focus = QApplication::focusWidget())
        QMetaObject::invokeMethod(focus, member);
}

void saveDocument(Document *document, bool askForPath)
{
    if (document)
        DocumentWindow::saveWithPanel(document, askForPath);
}

} // namespace

// The menus come in the order File, Edit, those of a document window, Window, Scripts, Help. The
// window is the parent and so deletes this object.
MainMenu::MainMenu(QMainWindow *window)
    : QObject(window)
    , m_window(window)
{
    QMenuBar *bar = window->menuBar();
    // Hides QObject::tr inside the constructor, so that these texts share the "MainMenu" context
    // with the static functions.
    auto tr = [](const char *text) { return QCoreApplication::translate("MainMenu", text); };

    QMenu *file = bar->addMenu(tr("&File"));
    QMenu *newMenu = file->addMenu(tr("New"));
    newMenu->setObjectName(QStringLiteral("New"));
    // The title does three jobs: it is the text shown, the object name and the argument that tells
    // newDocument what to create. Changing a title therefore changes the request as well.
    auto addNewItem = [newMenu](const QString &title) {
        QAction *item = newMenu->addAction(title, [title] {
            if (AppController *app = SharedAppController())
                app->newDocument(title);
        });
        item->setObjectName(title);
        return item;
    };
    addNewItem(tr("MPM Commands File"))->setShortcut(QKeySequence::New);
    addNewItem(tr("FEA Commands File"));
    addNewItem(tr("MPM 3D Commands File"));
    newMenu->addAction(tr("X-Y Plot"), [] {
        if (AppController *app = SharedAppController())
            app->openMyDocumentOfType(PlotDocument::TypeName, true);
    })->setObjectName(QStringLiteral("X-Y Plot"));
    // Examples are created through the same path as the plain command files; the separator appears
    // only when there are some.
    const QStringList examples = AppController::insertExamples();
    if (!examples.isEmpty())
        newMenu->addSeparator();
    for (const QString &title : examples)
        addNewItem(title);
    file->addAction(tr("Open…"), QKeySequence::Open, [] { openWithPanel(); })->setObjectName(QStringLiteral("Open"));
    m_recent = file->addMenu(tr("Open Recent"));
    m_recent->setObjectName(QStringLiteral("Open Recent"));
    connect(m_recent, &QMenu::aboutToShow, this, &MainMenu::fillRecentMenu);
    file->addSeparator();
    // Close acts on the window that owns this menu, while Save, Save As and Revert act on the
    // front document.
    file->addAction(tr("Close"), QKeySequence::Close, [this] { m_window->close(); })->setObjectName(QStringLiteral("Close"));
    file->addAction(tr("Save"), QKeySequence::Save, [] { saveDocument(frontDocument(), false); })
        ->setObjectName(QStringLiteral("Save"));
    file->addAction(tr("Save As…"), QKeySequence::SaveAs, [] { saveDocument(frontDocument(), true); })
        ->setObjectName(QStringLiteral("Save As"));
    file->addAction(tr("Revert"), [] {
        if (Document *d = frontDocument()) {
            // Success is a null string; an empty but non-null one would still raise the alert.
            const QString error = d->revert();
            if (!error.isNull())
                Alerts::runModal({QCoreApplication::translate("MainMenu", "The document could not be reverted."), error,
                                  {}, AlertStyle::Warning});
        }
    })->setObjectName(QStringLiteral("Revert"));
    file->addSeparator();
    file->addAction(tr("Quit"), QKeySequence::Quit, [] { QApplication::closeAllWindows(); QApplication::quit(); })
        ->setObjectName(QStringLiteral("Quit"));

    QMenu *edit = bar->addMenu(tr("&Edit"));
    // The front document's undo manager comes first, even while a text field has the focus; the
    // focused widget gets the command only when that manager has nothing to undo.
    edit->addAction(tr("Undo"), QKeySequence::Undo, [] {
        Document *d = frontDocument();
        if (d && d->undoManager()->canUndo())
            d->undoManager()->undo();
        else
            sendToFocus("undo");
    })->setObjectName(QStringLiteral("Undo"));
    // Decided apart from Undo: once all document changes are undone, Undo goes to the focused
    // widget while Redo still goes to the document.
    edit->addAction(tr("Redo"), QKeySequence::Redo, [] {
        Document *d = frontDocument();
        if (d && d->undoManager()->canRedo())
            d->undoManager()->redo();
        else
            sendToFocus("redo");
    })->setObjectName(QStringLiteral("Redo"));
    edit->addSeparator();
    edit->addAction(tr("Cut"), QKeySequence::Cut, [] { sendToFocus("cut"); })->setObjectName(QStringLiteral("Cut"));
    edit->addAction(tr("Copy"), QKeySequence::Copy, [] { sendToFocus("copy"); })->setObjectName(QStringLiteral("Copy"));
    edit->addAction(tr("Paste"), QKeySequence::Paste, [] { sendToFocus("paste"); })->setObjectName(QStringLiteral("Paste"));
    edit->addAction(tr("Select All"), QKeySequence::SelectAll, [] { sendToFocus("selectAll"); })
        ->setObjectName(QStringLiteral("Select All"));
    edit->addSeparator();
    edit->addAction(tr("Preferences…"), QKeySequence::Preferences, [] {
        if (AppController *app = SharedAppController())
            app->showPreferencePanel();
    })->setObjectName(QStringLiteral("Preferences"));

    // Called between Edit and Window because menus are appended in call order. Any other main
    // window gets no extra menus here.
    if (auto *documentWindow = qobject_cast<DocumentWindow *>(window))
        documentWindow->addDocumentMenus(bar);

    m_windowMenu = bar->addMenu(tr("&Window"));
    connect(m_windowMenu, &QMenu::aboutToShow, this, &MainMenu::fillWindowMenu);
    // Filled now as well, since the Minimize shortcut does not exist until its action does.
    fillWindowMenu();

    QMenu *help = bar->addMenu(tr("&Help"));
    help->setObjectName(QStringLiteral("Help"));
    struct HelpItem
    {
        const char *title;
        std::function<void(AppController *)> action;
    };
    // An entry without a title stands for a separator. The update check is also handed the Help
    // menu itself.
    const HelpItem helpItems[] = {
        {"Corvanta Help", [](AppController *app) { app->showHelp(); }},
        {nullptr, {}},
        {"Check for Updates…", [help](AppController *app) { app->checkForUpdate(help); }},
        {"Corvanta Web Site", [](AppController *app) { app->showCorvantaWebSite(); }},
        {"Tarvek Web Site", [](AppController *app) { app->showTarvekWebSite(); }},
        {"Send Mail to Tarvek", [](AppController *app) { app->sendTarvekEmail(); }},
        {nullptr, {}},
        {"About Corvanta", [](AppController *app) { app->showAboutPanel(); }},
    };
    for (const HelpItem &item : helpItems) {
        if (!item.title) {
            help->addSeparator();
            continue;
        }
        // The action is copied into the lambda, because the array is gone once the constructor
        // returns.
        help->addAction(tr(item.title), [action = item.action] {
            if (AppController *app = SharedAppController())
                action(app);
        })->setObjectName(QString::fromUtf8(item.title));
    }

    // The Scripts menu goes just before the last item of the menu bar.
    m_scripts = new QMenu(tr("Scripts"), bar);
    m_scripts->menuAction()->setObjectName(QStringLiteral("_Scripts_Menu_"));
    // Inserted before Help's own action, which keeps Help last.
    bar->insertMenu(help->menuAction(), m_scripts);
    connect(m_scripts, &QMenu::aboutToShow, this, &MainMenu::updateScriptsMenu);
    // Creates the items at once, so the shortcut of the abort item is there before the menu is
    // first opened.
    updateScriptsMenu();
    // Ctrl+. must work while a script runs, before the menu was ever opened again.
    NotificationCenter::defaultCenter().addObserver(this, ScriptsMenu::ScriptRunningChangedNotification, nullptr,
                                                    [this](const Notification &) { updateAbortItem(); });
}

MainMenu::~MainMenu()
{
    // The registered callback captures this object, so it must not outlive it: a later
    // notification would call into freed memory.
    NotificationCenter::defaultCenter().removeObserver(this);
}

// Runs at construction and before each opening. Without a controller or its scripts menu, the
// present items stay as they are.
void MainMenu::updateScriptsMenu()
{
    AppController *app = SharedAppController();
    ScriptsMenu *scripts = app ? app->theScriptsMenu() : nullptr;
    if (!scripts)
        return;
    // A rebuild refills the menu; otherwise only "Abort Script" follows the running script.
    if (m_scriptsGeneration != scripts->generation()) {
        // Each window's menu remembers the generation it was filled from, so after a rebuild every
        // menu catches up on its own when it is next opened.
        m_scriptsGeneration = scripts->generation();
        m_scripts->clear();
        fillScriptsMenu(m_scripts, scripts->items());
    }
    updateAbortItem();
}

// Also called by the notification, outside any opening of the menu. It looks only at the top level
// of Scripts, so the abort item must stay there and keep its object name. Without a controller the
// item is disabled.
void MainMenu::updateAbortItem()
{
    AppController *app = SharedAppController();
    for (QAction *action : m_scripts->actions()) {
        if (action->objectName() == QLatin1String("Abort Script"))
            action->setEnabled(app && app->validateMenuItem(ScriptsMenu::Item::AbortScript));
    }
}

// Turns the item tree into actions, calling itself for submenus. The titles passed down form the
// path to a script: under {"A"}, a script "C" reports {"A", "C"}, while a submenu "B" hands {"A",
// "B"} to its own items.
void MainMenu::fillScriptsMenu(QMenu *menu, const QList<ScriptsMenu::Item> &items, const QStringList &submenuTitles)
{
    using Item = ScriptsMenu::Item;
    // Wraps a call so that the controller is fetched when the item is triggered; with none, the
    // item does nothing.
    auto withApp = [](auto call) {
        return [call] {
            if (AppController *app = SharedAppController())
                call(app);
        };
    };
    for (const Item &item : items) {
        switch (item.kind) {
        case Item::Separator:
            menu->addSeparator();
            break;
        case Item::Title:
            // A disabled action serves as a heading that cannot be chosen.
            menu->addAction(item.title)->setEnabled(false);
            break;
        case Item::Script: {
            const QStringList titles = submenuTitles + QStringList{item.title};
            // Tag and titles are captured by value, because the item list may be rebuilt while
            // this menu still holds the old actions.
            menu->addAction(item.title, withApp([tag = item.tag, titles](AppController *app) {
                app->ZVHandleScriptsMenuCmd(tag, titles);
            }));
            break;
        }
        case Item::Submenu:
            fillScriptsMenu(menu->addMenu(item.title), item.items, submenuTitles + QStringList{item.title});
            break;
        case Item::AbortScript: {
            QAction *abort = menu->addAction(item.title, withApp([](AppController *app) { app->abortScript(); }));
            abort->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Period));
            abort->setObjectName(QStringLiteral("Abort Script"));
            // Disabled only until updateAbortItem runs, which updateScriptsMenu calls right after
            // filling.
            abort->setEnabled(false);
            break;
        }
        case Item::RevealScripts:
            menu->addAction(item.title, withApp([](AppController *app) { app->revealScriptsFolder(); }));
            break;
        case Item::RefreshScripts:
            // The Refresh item is no window: the menu is rebuilt without a document folder.
            menu->addAction(item.title, withApp([](AppController *app) { app->refreshScriptsMenu(nullptr); }));
            break;
        }
    }
}

void MainMenu::install(QMainWindow *window)
{
    // Not leaked: the window passed in becomes the parent and deletes the menu object.
    new MainMenu(window);
}

// Builds one filter per known document type, puts a combined one in front and "All Files" at the
// end.
QStringList MainMenu::openPanelFilters()
{
    // The documents Corvanta opens, by the names a user knows them by.
    const std::pair<QString, const char *> described[] = {
        {CommandDocument::TypeName, QT_TRANSLATE_NOOP("MainMenu", "Commands Files")},
        {ResultsDocument::MPMResultsType, QT_TRANSLATE_NOOP("MainMenu", "MPM Results")},
        {ResultsDocument::FEAResultsType, QT_TRANSLATE_NOOP("MainMenu", "FEA Results")},
        {PlotDocument::TypeName, QT_TRANSLATE_NOOP("MainMenu", "Plot Documents")},
    };
    const DocumentController &documents = DocumentController::shared();
    QStringList all;
    QStringList filters;
    for (const auto &[type, name] : described) {
        // Types the document controller does not know, or knows without extensions, are left out,
        // as their filter would have no pattern.
        const DocumentType *known = documents.typeNamed(type);
        if (!known || known->extensions.isEmpty())
            continue;
        QStringList patterns;
        for (const QString &extension : known->extensions)
            patterns << QStringLiteral("*.") + extension;
        all << patterns;
        // Extensions "a" and "b" of the plot type give "Plot Documents (*.a *.b)", and both
        // patterns also join the combined filter.
        filters << QStringLiteral("%1 (%2)").arg(QCoreApplication::translate("MainMenu", name), patterns.join(u' '));
    }
    if (!all.isEmpty())
        filters.prepend(QCoreApplication::translate("MainMenu", "All Corvanta Documents (%1)").arg(all.join(u' ')));
    filters << QCoreApplication::translate("MainMenu", "All Files (*)");
    return filters;
}

void MainMenu::openWithPanel()
{
    PanelRequest request;
    request.title = QCoreApplication::translate("MainMenu", "Open");
    request.allowsMultiple = true;
    request.nameFilters = openPanelFilters();
    // Each path is opened on its own, so a file that fails gets its own alert and the rest are
    // still opened.
    for (const QString &path : Alerts::runOpenPanel(request))
        openFile(path);
}

void MainMenu::openFile(const QString &path)
{
    QString error;
    if (!DocumentController::shared().openDocument(path, true, &error))
        Alerts::runModal({QCoreApplication::translate("MainMenu", "The file %1 could not be opened.")
                              .arg(QFileInfo(path).fileName()),
                          error, {}, AlertStyle::Warning});
}

void MainMenu::fillRecentMenu()
{
    m_recent->clear();
    const QStringList recent = DocumentController::shared().recentDocuments();
    // One title per path in the same order, which lets the loop below use a single index for both
    // lists.
    const QStringList titles = recentTitles(recent);
    for (qsizetype i = 0; i < recent.size(); ++i) {
        const QString path = recent.at(i);
        m_recent->addAction(titles.at(i), [path] { openFile(path); })->setToolTip(path);
    }
    if (!recent.isEmpty())
        m_recent->addSeparator();
    QAction *clear = m_recent->addAction(QCoreApplication::translate("MainMenu", "Clear Menu"),
                                         [] { DocumentController::shared().clearRecentDocuments(); });
    // The item stays in an empty menu, but disabled.
    clear->setEnabled(!recent.isEmpty());
}

// Rebuilt from nothing at each opening, so windows closed since then drop out and changed titles
// are picked up.
void MainMenu::fillWindowMenu()
{
    m_windowMenu->clear();
    m_windowMenu->addAction(QCoreApplication::translate("MainMenu", "Minimize"), QKeySequence(Qt::CTRL | Qt::Key_M),
                            [this] { m_window->showMinimized(); });
    m_windowMenu->addSeparator();
    m_windowMenu->addAction(QCoreApplication::translate("MainMenu", "Plot Expression"), [] {
        if (AppController *app = SharedAppController())
            app->showExpressionPanel();
    });
    m_windowMenu->addAction(QCoreApplication::translate("MainMenu", "Messages"), [] {
        if (AppController *app = SharedAppController())
            app->showMessagePanel();
    });
    m_windowMenu->addSeparator();
    for (QWidget *w : QApplication::topLevelWidgets()) {
        // Hidden main windows are passed over, and so are dialogs and tool windows, which are not
        // QMainWindow objects.
        if (!w->isVisible() || !qobject_cast<QMainWindow *>(w))
            continue;
        QAction *a = m_windowMenu->addAction(windowMenuTitle(w), [w] {
            w->raise();
            w->activateWindow();
        });
        a->setCheckable(true);
        // The mark shows the window this menu belongs to. Choosing an item toggles its mark, but
        // the next filling sets it right.
        a->setChecked(w == m_window);
    }
}

// Shows the bare file name unless two paths share it. With home /home/u, the paths
// /home/u/a/m.txt, /home/u/b/m.txt and /home/u/n.txt give "m.txt — ~/a", "m.txt — ~/b" and
// "n.txt".
QStringList MainMenu::recentTitles(const QStringList &paths)
{
    // The names are counted in a pass of their own, so the first of two equal names gets its
    // folder too.
    QHash<QString, int> uses;
    for (const QString &path : paths)
        ++uses[QFileInfo(path).fileName()];
    const QString home = QDir::homePath();
    QStringList titles;
    for (const QString &path : paths) {
        const QFileInfo info(path);
        QString title = info.fileName();
        if (uses.value(title) > 1) {
            QString folder = QDir::cleanPath(info.absolutePath());
            // The slash in the test keeps /home/user2 from being taken for a folder inside
            // /home/user. The home folder itself becomes a plain "~".
            if (folder == home || folder.startsWith(home + QLatin1Char('/')))
                folder = QLatin1Char('~') + folder.mid(home.size());
            title += QStringLiteral(" \u2014 ") + folder;
        }
        titles << title;
    }
    return titles;
}

QString MainMenu::windowMenuTitle(const QWidget *window)
{
    // The native title shows the edited mark in place of "[*]"; a menu item has no such mark.
    QString title = window->windowTitle();
    title.replace(QLatin1String("[*]"), QString());
    return title;
}
