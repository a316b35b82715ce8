/*
 * Checks the application controller's setup steps, alerts, document bookkeeping and launch, mostly
 * by running a table of cases through one loop with the case name in the failure message. The
 * tests share process-wide state: the standard user defaults, the folders held by Folders, the
 * alert responder, the document controller and the application palette. A test that changes this
 * state puts it back at its end or through FolderScope, so a new test has to do the same or it
 * will disturb the ones after it. Tests that rely on registered defaults call initializeClass
 * first, which lets them run alone.
 */
#include "app/AppController.h"

#include "language/Expression.h"
#include "mesh/PhysicalCoreCount.h"
#include "mesh/SpectrumSettings.h"
#include "platform/Document.h"
#include "platform/DocumentController.h"
#include "platform/Folders.h"
#include "platform/NotificationCenter.h"
#include "platform/PropertyList.h"
#include "platform/TestAlertResponder.h"
#include "platform/UserDefaults.h"
#include "xyplot/PlotDefaults.h"

#include "support/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPalette>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The keys the first-launch test clears and checks together. All four have "$(bundle)" as their
// registered default.
const char *const kPathKeys[] = {"MPM Code Path", "FEA Code Path", "DTD File Path or URL", "FEA DTD File Path or URL"};

// An application folder of our own, with or without its binaries folder and resources.
QString makeApplicationFolder(bool withBinaries)
{
    const QString folder = TestEnvironment::makeTempFolder();
    if (withBinaries)
        QDir().mkpath(folder + "/binaries");
    // The resources folder is made in both cases because the saved-expressions test writes a plist
    // into it; only the binaries folder depends on the argument.
    QDir().mkpath(folder + "/resources");
    return folder;
}

// Puts both folders back when a test ends, including when a failed ASSERT returns early. Declare
// it before the first change of a folder.
struct FolderScope
{
    ~FolderScope()
    {
        Folders::setApplicationFolder(TestEnvironment::applicationFolder());
        Folders::setUserLibraryFolder(QString());
    }
};

} // namespace

TEST(AppController, RegistersEveryDefault)
{
    // Registration has to come first: the lookups below ask for registered defaults, not for
    // values stored by another test.
    AppController::initializeClass();
    const UserDefaults &d = UserDefaults::standard();
    struct Case
    {
        const char *key;
        QVariant value;
    };
    const Case cases[] = {
        {"Movie Width", 1100.0},
        {"Movie Height", 700.0},
        {"Node Options", 0},
        {"MeshNode Options", 0},
        {"Element Options", 9},
        {"Mesh Element Options", 13},
        {"Material Point Options", 105},
        {"Diameter", 100},
        {"Max Elongation", 0.5},
        {"Color Spectrum", 2},
        {"Number of Contours", 0},
        {"Spectrum Brightness", 0.8},
        {"Invert Color Spectrum", 0},
        {"MPM Code Path", "$(bundle)"},
        {"FEA Code Path", "$(bundle)"},
        {"DTD File Path or URL", "$(bundle)"},
        {"FEA DTD File Path or URL", "$(bundle)"},
        {"Xerces Library Path", "update"},
        {"DTD Validation", 1},
        {"Subelement in Mesh Plots", 2},
        {"Global Ranges in Movies", 1},
        {"Contours in Displaced Mesh", 1},
        {"Save commands before analysis", 0},
        {"Check for Updates", 1},
        {"Open help in browser app", 0},
        {"Path to python", "/usr/bin/python"},
        {"Path to ruby", "/usr/bin/ruby"},
        {"Symbol size", 1.25},
        {"Plot line width", 0.2},
    };
    // Comparing text lets the number types differ: 1100.0 in the table and an integer 1100 both
    // read "1100".
    for (const Case &c : cases)
        EXPECT_EQ(d.registeredDefault(c.key).toString(), c.value.toString()) << c.key;
    // A missing default would also turn into an empty map, so the type is checked before the
    // emptiness.
    EXPECT_EQ(d.registeredDefault("Custom Expressions").typeId(), QMetaType::QVariantMap);
    EXPECT_TRUE(d.registeredDefault("Custom Expressions").toMap().isEmpty());

    struct ColorCase
    {
        const char *key;
        QColor color;
    };
    const QColor gray = QColor::fromRgbF(0.5, 0.5, 0.5);
    const ColorCase colors[] = {
        {"Mesh Line Color", gray},       {"Displaced Mesh Line Color", gray},
        {"Nodal Point Color", gray},     {"Crack Color", QColor::fromRgbF(0.6, 0.4, 0.2)},
        {"Above Crack Color", Qt::white}, {"Below Crack Color", Qt::blue},
        {"Plot Background", Qt::white},  {"Plot Label Color", Qt::white},
    };
    // Red is in no expected row, so getting the second argument back fails the row.
    for (const ColorCase &c : colors)
        EXPECT_EQ(PlotDefaults::unarchiveColor(c.key, Qt::red), c.color) << c.key;

    // The scratch folder was made with the plot defaults; "$" may end a variable name.
    EXPECT_TRUE(QFileInfo(PlotDefaults::workingDirectory()).isDir());
    EXPECT_TRUE(Expression::validVarname(u"#name$"));
}

TEST(AppController, SpectrumSettingsComeFromTheDefaults)
{
    UserDefaults &d = UserDefaults::standard();
    struct Case
    {
        const char *name;
        int scheme;
        int invert;
        double brightness;
        int contours;
        // The scheme and the invert flag become one signed number: 3 with invert 1 gives -3, and 7
        // with invert 0 stays 7.
        int expectedScheme;
    };
    const Case cases[] = {
        {"inverted", 3, 1, 0.5, 5, -3},
        {"plain", 7, 0, 0.8, 0, 7},
    };
    for (const Case &c : cases) {
        d.setValue("Color Spectrum", c.scheme);
        d.setValue("Invert Color Spectrum", c.invert);
        d.setValue("Spectrum Brightness", c.brightness);
        d.setValue("Number of Contours", c.contours);
        // The shared settings are a copy taken at this call, so the four defaults have to be set
        // before it.
        AppController::loadSpectrumSettings();
        const SpectrumSettings &s = SpectrumSettings::shared();
        EXPECT_EQ(s.scheme(), c.expectedScheme) << c.name;
        // The default is a double and the comparison is made in float, so the expected value is
        // narrowed too; 0.8 has no exact form in either type.
        EXPECT_FLOAT_EQ(s.brightness(), float(c.brightness)) << c.name;
        EXPECT_EQ(s.contours(), c.contours) << c.name;
    }
    // Removing the stored values is only half of the cleanup. Without the second load the shared
    // settings would keep the numbers of the last row.
    for (const char *key : {"Color Spectrum", "Invert Color Spectrum", "Spectrum Brightness", "Number of Contours"})
        d.removeValue(key);
    AppController::loadSpectrumSettings();
}

TEST(AppController, FirstLaunchSettlesTheSolverPathsOnce)
{
    AppController::initializeClass();
    FolderScope scope;
    UserDefaults &d = UserDefaults::standard();
    struct Case
    {
        const char *name;
        bool withBinaries;
        QString xerces;
        bool pathsStored;
    };
    // With a binaries folder, all four paths are stored and Xerces becomes "$(bundle)". Without
    // one, the paths stay unstored and Xerces becomes "/usr/local/lib".
    const Case cases[] = {
        {"with binaries", true, "$(bundle)", true},
        {"without binaries", false, "/usr/local/lib", false},
    };
    for (const Case &c : cases) {
        // Each row has to start like a first launch. If the Xerces value of the first row stayed,
        // the second row would find the paths already settled.
        for (const char *key : kPathKeys)
            d.removeValue(key);
        d.removeValue("Xerces Library Path");
        const QString app = makeApplicationFolder(c.withBinaries);
        Folders::setApplicationFolder(app);
        AppController::applyFirstLaunchPaths();
        EXPECT_EQ(d.stringForKey("Xerces Library Path"), c.xerces) << c.name;
        for (const char *key : kPathKeys) {
            EXPECT_EQ(d.stringForKey(key), "$(bundle)") << c.name << " " << key;
            // The text alone cannot tell the rows apart, since the registered default is
            // "$(bundle)" as well; this asks whether a value was really stored.
            EXPECT_EQ(d.hasStoredValue(key), c.pathsStored) << c.name << " " << key;
        }
        // A second launch changes nothing, whatever the folder holds now.
        QDir(app + "/binaries").removeRecursively();
        // The second row now has the binaries folder it lacked before. Settling again would turn
        // its Xerces path into "$(bundle)", so an unchanged "/usr/local/lib" shows that the first
        // answer stands.
        QDir().mkpath(app + "/binaries");
        // A path of the user's own, which a second round of settling would replace.
        d.setValue("MPM Code Path", "/opt/TarvekMPM");
        AppController::applyFirstLaunchPaths();
        EXPECT_EQ(d.stringForKey("Xerces Library Path"), c.xerces) << c.name;
        EXPECT_EQ(d.stringForKey("MPM Code Path"), "/opt/TarvekMPM") << c.name;
    }
    for (const char *key : kPathKeys)
        d.removeValue(key);
    d.removeValue("Xerces Library Path");
}

TEST(AppController, SavedExpressionsAreSeededOnlyWhenThereAreNone)
{
    AppController::initializeClass();
    FolderScope scope;
    UserDefaults &d = UserDefaults::standard();
    const QVariantMap fromFile{{"Stress", "#sxx"}};
    const QVariantMap fromResource{{"Speed", "sqrt(#velx^2+#vely^2)"}};
    const QVariantMap own{{"Mine", "#syy"}};
    struct Case
    {
        const char *name;
        QVariantMap stored;
        bool file;
        bool resource;
        QVariantMap expected;
    };
    // The rows follow the order of preference: stored expressions, then the Library file, then the
    // resource, then nothing. The first two rows offer every lower source as well, so a wrong
    // order shows up as the wrong map.
    const Case cases[] = {
        {"user's own kept", own, true, true, own},
        {"from the Library file", {}, true, true, fromFile},
        {"from the resource", {}, false, true, fromResource},
        {"neither", {}, false, false, {}},
    };
    for (const Case &c : cases) {
        // New folders for each row keep a plist written for one row from being found by the next.
        const QString library = TestEnvironment::makeTempFolder();
        Folders::setUserLibraryFolder(library);
        const QString app = makeApplicationFolder(false);
        Folders::setApplicationFolder(app);
        if (c.file) {
            QDir().mkpath(library + "/Corvanta");
            // A null string from writeFile means that the file was written.
            ASSERT_TRUE(PropertyList::writeFile(library + "/Corvanta/Expressions.plist", fromFile).isNull());
        }
        if (c.resource) {
            ASSERT_TRUE(PropertyList::writeFile(app + "/resources/MyExpressions.plist", fromResource).isNull());
        }
        // An empty map in the table stands for nothing stored. The key is removed rather than set
        // to an empty map, so the lookup falls back to the registered default.
        if (c.stored.isEmpty())
            d.removeValue("Custom Expressions");
        else
            d.setValue("Custom Expressions", c.stored);
        AppController::seedCustomExpressions();
        EXPECT_EQ(d.value("Custom Expressions").toMap(), c.expected) << c.name;
    }
    d.removeValue("Custom Expressions");
}

TEST(AppController, BuiltInExpressionsAreValidExpressions)
{
    // The list is read from the source tree, whose path is a string literal set at build time, so
    // the test does not depend on the application folder.
    const QVariantMap list =
        PropertyList::readFile(QStringLiteral(CORVANTA_SOURCE_DIR "/resources/MyExpressions.plist")).toMap();
    // An unreadable file would give an empty map, and the loop below would then pass without
    // checking anything.
    ASSERT_FALSE(list.isEmpty());
    for (auto it = list.begin(); it != list.end(); ++it) {
        // The type is checked before toString, which would quietly turn a number into text.
        ASSERT_EQ(it.value().typeId(), QMetaType::QString) << it.key().toStdString();
        Expression e(it.value().toString());
        // A null string from tokenizeExpr means that it found no error.
        EXPECT_TRUE(e.tokenizeExpr().isNull()) << it.key().toStdString();
    }
}

TEST(AppController, OldPythonPathIsMendedOnRecentSystems)
{
    AppController::initializeClass();
    UserDefaults &d = UserDefaults::standard();
    struct Case
    {
        const char *name;
        QString stored;
        int os;
        QString expected;
    };
    // Both the path and the system number count. "/usr/bin/python" changes at 1200 and 1300 but
    // not at 1015, and "/opt/bin/python" stays even at 1200.
    const Case cases[] = {
        {"recent system", "/usr/bin/python", 1200, "/usr/bin/python3"},
        {"registered default", QString(), 1300, "/usr/bin/python3"},
        {"other path", "/opt/bin/python", 1200, "/opt/bin/python"},
        {"older system", "/usr/bin/python", 1015, "/usr/bin/python"},
    };
    for (const Case &c : cases) {
        // A null string stands for no stored path, so the registered "/usr/bin/python" is what
        // gets looked at and replaced.
        if (c.stored.isNull())
            d.removeValue("Path to python");
        else
            d.setValue("Path to python", c.stored);
        AppController::updatePythonPath(c.os);
        EXPECT_EQ(d.stringForKey("Path to python"), c.expected) << c.name;
    }
    d.removeValue("Path to python");
}

TEST(AppController, LaunchPreparesTheApplicationAndFollowsWindows)
{
    AppController::initializeClass();
    FolderScope scope;
    const QString library = TestEnvironment::makeTempFolder();
    Folders::setUserLibraryFolder(library);

    // Keeps the windows passed to the two overridden methods, in order of arrival, in place of the
    // controller's own handling.
    struct Recording : AppController
    {
        QList<QObject *> mains;
        QList<QObject *> closing;
        void updatePanels(QObject *window) override { mains << window; }
        void updateNoWindows(QObject *window) override { closing << window; }
    };
    {
        // The inner block ends the controller's life before the test does, so that what it leaves
        // behind can be checked.
        Recording app;
        // Constructing a controller does not make it the shared one; finishing the launch does.
        EXPECT_EQ(SharedAppController(), nullptr);
        app.applicationDidFinishLaunching();
        EXPECT_EQ(SharedAppController(), &app);
        EXPECT_FALSE(app.applicationShouldOpenUntitledFile());
        EXPECT_TRUE(QFileInfo(library + "/Scripts/Corvanta Scripts").isDir());
        EXPECT_GE(PhysicalCoreCount.load(), 1);

        QObject window;
        NotificationCenter::defaultCenter().post(AppController::WindowDidBecomeMainNotification, &window);
        NotificationCenter::defaultCenter().post(AppController::WindowWillCloseNotification, &window);
        // Comparing whole lists also catches an observer registered twice, which would put the
        // window in the list two times.
        EXPECT_EQ(app.mains, QList<QObject *>{&window});
        EXPECT_EQ(app.closing, QList<QObject *>{&window});
    }
    EXPECT_EQ(SharedAppController(), nullptr);
    // The observers went with the controller.
    QObject window;
    // No expectation follows. The post only has to return without reaching the destroyed
    // controller.
    NotificationCenter::defaultCenter().post(AppController::WindowDidBecomeMainNotification, &window);

    // A file where the scripts folder should be is left alone.
    Folders::setUserLibraryFolder(TestEnvironment::makeTempFolder());
    // Only the parent folder is made, which leaves the name "Corvanta Scripts" free for the plain
    // file.
    QDir().mkpath(AppController::scriptsRoot());
    QFile blocker(AppController::scriptsRoot() + "Corvanta Scripts");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    AppController::setupScriptsFolder("Corvanta Scripts");
    EXPECT_TRUE(QFileInfo(blocker.fileName()).isFile());
}

TEST(AppController, AlertsHaveTheirButtonsAndAnswers)
{
    TestAlertResponder &r = TestEnvironment::alerts();
    // The record numbers below count from this point, one for each alert in the order of the
    // calls.
    r.clear();
    // No answer is queued here, and the responder then reports the first button.
    EXPECT_EQ(AppController::runInfoAlert("No titles"), AlertFirstButtonReturn);
    ASSERT_EQ(r.records().size(), 1);
    EXPECT_EQ(r.records()[0].alert.buttons, QStringList{"OK"});
    EXPECT_EQ(r.records()[0].alert.style, AlertStyle::Informational);
    // The check is for null, not just empty: a detail that was left out stays distinct from an
    // empty one.
    EXPECT_TRUE(r.records()[0].alert.informativeText.isNull());

    // The answer has to be queued before the call, because a modal alert returns its answer
    // directly.
    r.queueAnswer(AlertThirdButtonReturn);
    EXPECT_EQ(AppController::runCriticalAlert("Three", "detail", "Stop", "Go On", "Ask Later"), AlertThirdButtonReturn);
    EXPECT_EQ(r.records()[1].alert.buttons, QStringList({"Stop", "Go On", "Ask Later"}));
    EXPECT_EQ(r.records()[1].alert.style, AlertStyle::Critical);
    EXPECT_EQ(r.records()[1].alert.informativeText, "detail");

    // With a window: a sheet, and the target hears later.
    QObject window;
    int answer = 0;
    AppController::simpleOKAlert("Sheet", "", &window, AppController::CriticalStyle, [&](int code) { answer = code; });
    // The call has already returned while the sheet is still unanswered. The answer arrives only
    // once events run in the wait below, and the callback writes to a local variable, so the wait
    // must come before that variable goes.
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(r.records()[2].kind, TestAlertResponder::Record::Sheet);
    EXPECT_EQ(r.records()[2].window, &window);
    EXPECT_EQ(r.records()[2].alert.informativeText, "");
    EXPECT_TRUE(QTest::qWaitFor([&] { return answer != 0; }, 5000));
    EXPECT_EQ(answer, AlertFirstButtonReturn);

    // Without one: modal, and the target hears at once.
    answer = 0;
    AppController::simpleOKAlert("Modal", QString(), nullptr, AppController::InformationalStyle,
                                 [&](int code) { answer = code; });
    // No wait is needed here: the callback has run by the time the modal call returns.
    EXPECT_EQ(answer, AlertFirstButtonReturn);
    EXPECT_EQ(r.records()[3].kind, TestAlertResponder::Record::Modal);

    AppController::infoAlert("Info", QString(), &window);
    AppController::criticalAlert("Critical");
    EXPECT_EQ(r.records()[4].alert.style, AlertStyle::Informational);
    EXPECT_EQ(r.records()[4].kind, TestAlertResponder::Record::Sheet);
    EXPECT_EQ(r.records()[5].alert.style, AlertStyle::Critical);
    EXPECT_EQ(r.records()[5].kind, TestAlertResponder::Record::Modal);
    // Lets anything still pending for the last sheet run while its window, a local object, is
    // alive.
    QCoreApplication::processEvents();
    r.clear();
}

TEST(AppController, DocumentsOfATypeAndTheRecentlyOpenedOne)
{
    DocumentController &controller = DocumentController::shared();
    // Types registered by other tests would otherwise remain, and the plot type asked for below
    // has to be unknown.
    controller.unregisterAllTypes();
    controller.registerDocumentType({"VKSCommandsDocument", {"kvcmd"}, [] { return new Document; }});
    // Filled by the window factory, so its size tells how many documents were given a window.
    QList<Document *> shown;
    controller.setWindowFactory("VKSCommandsDocument", [&](Document *d) { shown << d; });
    TestEnvironment::alerts().clear();

    Document *document = AppController::openMyDocumentOfType("VKSCommandsDocument", true);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->fileType(), "VKSCommandsDocument");
    EXPECT_EQ(controller.documents().back(), document);
    EXPECT_EQ(shown, QList<Document *>{document});
    // With false the document is opened but the window factory is not called, so the list keeps
    // its single entry.
    Document *hidden = AppController::openMyDocumentOfType("VKSCommandsDocument", false);
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(shown.size(), 1);
    // A type nobody registered gives a null document and raises no alert.
    EXPECT_EQ(AppController::openMyDocumentOfType("VKSTimePlotDocument", true), nullptr);
    EXPECT_TRUE(TestEnvironment::alerts().records().isEmpty());

    EXPECT_EQ(AppController::RecentlyOpened(), nullptr);
    AppController::setRecentlyOpened(document);
    EXPECT_EQ(AppController::RecentlyOpened(), document);
    // Closing another document leaves it; closing it forgets it, so it can never dangle.
    controller.closeDocument(hidden);
    EXPECT_EQ(AppController::RecentlyOpened(), document);
    controller.closeDocument(document);
    EXPECT_EQ(AppController::RecentlyOpened(), nullptr);
    // Deferred deletions wait for an event loop, and none is running here, so they are delivered
    // by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    controller.unregisterAllTypes();
}

TEST(AppController, DarkModeFollowsTheAppearance)
{
    const QPalette original = QApplication::palette();
    QPalette dark = original;
    // The two palettes differ only in the Window colour, so the change in the answer comes from
    // that colour alone.
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    QApplication::setPalette(dark);
    EXPECT_TRUE(AppController::isDarkMode());
    QPalette light = original;
    light.setColor(QPalette::Window, QColor(240, 240, 240));
    QApplication::setPalette(light);
    EXPECT_FALSE(AppController::isDarkMode());
    // The palette belongs to the whole application and would carry over into later tests.
    QApplication::setPalette(original);
}
