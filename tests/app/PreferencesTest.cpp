/*
 * Checks that preference changes reach the stored defaults, the shared spectrum settings and the
 * notifications that tell the rest of the program to redraw. Most tests call PreferencesController
 * directly, and the last one drives the same settings through the widgets of PreferencesWindow.
 * The defaults, the spectrum settings, the application folder and the alert responder are shared
 * by the whole process. Each test therefore begins with AppController::initializeClass() and ends
 * by removing the keys it touched, and where needed it also reloads or resets the other shared
 * objects.
 */
#include "app/AppController.h"
#include "app/PreferencesController.h"
#include "platform/window/ColorWell.h"
#include "app/window/PreferencesWindow.h"

#include "mesh/SpectrumSettings.h"
#include "platform/Folders.h"
#include "platform/NotificationCenter.h"
#include "platform/TestAlertResponder.h"
#include "platform/UserDefaults.h"
#include "xyplot/PlotDefaults.h"

#include "support/TestEnvironment.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

// Records the names of the notifications posted while it lives.
struct Posted
{
    QStringList names;
    Posted()
    {
        // The observer is registered without a particular name, so notifications of different
        // names land in one list in the order they are posted. The callback holds this object's
        // address, so a Posted must stay where it was made.
        NotificationCenter::defaultCenter().addObserver(this, QString(), nullptr,
                                                        [this](const Notification &n) { names << n.name; });
    }
    // Without this the center would go on calling into a destroyed object after the scope ends.
    ~Posted() { NotificationCenter::defaultCenter().removeObserver(this); }
};

// Removing a stored value lets the registered default show through again, so one test's settings
// do not reach the next.
void forget(std::initializer_list<const char *> keys)
{
    for (const char *key : keys)
        UserDefaults::standard().removeValue(key);
}

} // namespace

TEST(Preferences, PathForBinaryResolvesEachKey)
{
    AppController::initializeClass();
    UserDefaults &d = UserDefaults::standard();
    const QString app = TestEnvironment::makeTempFolder();
    // The folder must exist: the last check in this test shows that "$(bundle)" gives no path
    // without it.
    QDir().mkpath(app + "/binaries");
    Folders::setApplicationFolder(app);
    const QString b = app + "/binaries";
    struct Case
    {
        const char *key;
        QString stored;
        QString expected;
    };
    // The key picks the file name that replaces "$(bundle)", and an unknown key yields just the
    // folder. A leading ~ becomes the home folder and dot segments are resolved, so
    // /opt/./tarvek/../bin becomes /opt/bin. A web address must come through unchanged, and an
    // empty setting gives a null path.
    const Case cases[] = {
        {"MPM Code Path", "$(bundle)", b + "/TarvekMPM"},
        {"FEA Code Path", "$(bundle)", b + "/TarvekFEA"},
        {"DTD File Path or URL", "$(bundle)", b + "/TarvekMPM.dtd"},
        {"FEA DTD File Path or URL", "$(bundle)", b + "/TarvekFEA.dtd"},
        {"Some Other Path", "$(bundle)", b},
        {"MPM Code Path", "~/solvers/TarvekMPM", QDir::homePath() + "/solvers/TarvekMPM"},
        {"FEA Code Path", "/opt/./tarvek/../bin/TarvekFEA", "/opt/bin/TarvekFEA"},
        {"DTD File Path or URL", "https://example.org/dtd/TarvekMPM.dtd", "https://example.org/dtd/TarvekMPM.dtd"},
        {"FEA Code Path", "", QString()},
    };
    for (const Case &c : cases) {
        d.setValue(c.key, c.stored);
        const QString path = PreferencesController::pathForBinary(c.key);
        EXPECT_EQ(path, c.expected) << c.key << " = " << c.stored.toStdString();
        // QString treats null and empty as equal, so the comparison above cannot tell them apart
        // and null is checked separately.
        EXPECT_EQ(path.isNull(), c.expected.isNull()) << c.key;
    }
    // Without the binaries folder a "$(bundle)" setting names no file.
    Folders::setApplicationFolder(TestEnvironment::makeTempFolder());
    d.setValue("MPM Code Path", "$(bundle)");
    EXPECT_TRUE(PreferencesController::pathForBinary("MPM Code Path").isNull());
    // The application folder is a global setting, so it is put back for the tests that follow.
    Folders::setApplicationFolder(TestEnvironment::applicationFolder());
    forget({"MPM Code Path", "FEA Code Path", "DTD File Path or URL", "FEA DTD File Path or URL", "Some Other Path"});
}

TEST(Preferences, ChangesAreStoredAndAnnounced)
{
    AppController::initializeClass();
    UserDefaults &d = UserDefaults::standard();
    struct Case
    {
        const char *name;
        const char *key;
        int bit;
        bool on;
        int stored;
        QString notification;
    };
    // Each case starts from the default, since the key is removed first. Element Options starts at
    // 9: setting bit 2 gives 11 and clearing bit 1 gives 8. Material Point Options starts at 105:
    // setting 2 gives 107, clearing 64 gives 41 and setting 4 gives 109. The notification depends
    // on the bit as well as on the key.
    const Case cases[] = {
        {"element numbers on", "Element Options", 2, true, 11, "ChangeMovie"},
        {"mesh lines off", "Element Options", 1, false, 8, "ChangeMovie"},
        {"square particles", "Material Point Options", 2, true, 107, "ChangeParticleShape"},
        {"transformed shape off", "Material Point Options", 64, false, 41, "ChangeParticleShape"},
        {"particle numbers", "Material Point Options", 4, true, 109, "ChangeMovie"},
        {"mesh nodes", "MeshNode Options", 1, true, 1, "ChangeMovie"},
    };
    for (const Case &c : cases) {
        d.removeValue(c.key);
        // Made anew in each round, so the list holds what this one change posted, and exactly one
        // name is expected.
        Posted posted;
        PreferencesController::changeBit(c.key, c.bit, c.on);
        EXPECT_EQ(d.integerForKey(c.key), c.stored) << c.name;
        EXPECT_EQ(posted.names, QStringList{c.notification}) << c.name;
    }

    Posted posted;
    PreferencesController::changeBooleanSetting("DTD Validation", false);
    EXPECT_EQ(d.integerForKey("DTD Validation"), 0);
    // The flag chooses the dimension: true stores the width and false the height. Neither these
    // changes nor the validation switch above post a notification.
    PreferencesController::changeDimension(true, 800.5);
    PreferencesController::changeDimension(false, 600);
    EXPECT_DOUBLE_EQ(d.doubleForKey("Movie Width"), 800.5);
    EXPECT_DOUBLE_EQ(d.doubleForKey("Movie Height"), 600);
    EXPECT_TRUE(posted.names.isEmpty());

    PreferencesController::changeColor("Crack Color", Qt::green);
    // Black is the fallback for a colour that cannot be read, so getting green shows that the
    // stored value was used.
    EXPECT_EQ(PlotDefaults::unarchiveColor("Crack Color", Qt::black), QColor(Qt::green));
    PreferencesController::changeShowContours(0);
    EXPECT_EQ(d.integerForKey("Contours in Displaced Mesh"), 0);
    struct Density
    {
        int typed;
        int stored;
    };
    // The density is kept at 1 or more: 0 is raised to 1 and -4 loses its sign. The corrected
    // number is both stored and returned, so that the caller can show it.
    for (const Density &c : {Density{0, 1}, Density{-4, 4}, Density{5, 5}}) {
        EXPECT_EQ(PreferencesController::changeDensity(c.typed), c.stored) << c.typed;
        EXPECT_EQ(d.integerForKey("Subelement in Mesh Plots"), c.stored) << c.typed;
    }
    // The recorder has been listening since before the validation change, so this list covers the
    // colour, the contours and the three densities, in that order.
    EXPECT_EQ(posted.names, QStringList({"ChangeMovie", "ChangeContoursMesh", "ChangeDensity", "ChangeDensity",
                                         "ChangeDensity"}));
    forget({"Element Options", "Material Point Options", "MeshNode Options", "DTD Validation", "Movie Width",
            "Movie Height", "Crack Color", "Contours in Displaced Mesh", "Subelement in Mesh Plots"});
}

TEST(Preferences, SpectrumChangesKeepTheSettingsInStep)
{
    AppController::initializeClass();
    UserDefaults &d = UserDefaults::standard();
    SpectrumSettings &s = SpectrumSettings::shared();
    // The scheme number and the inversion share one signed value in the spectrum settings: -3 is
    // scheme 3 inverted. The defaults keep them apart, as a positive number and a separate flag.
    d.setValue("Color Spectrum", 3);
    s.setScheme(-3);
    {
        Posted posted;
        PreferencesController::changeSpectrumScheme(7);
        EXPECT_EQ(d.integerForKey("Color Spectrum"), 7);
        // Choosing another scheme keeps the inversion, so 7 is stored while the settings hold -7.
        EXPECT_EQ(s.scheme(), -7);
        EXPECT_EQ(posted.names, QStringList{"ChangeSpectrum"});
    }
    {
        // The scheme already stored: nothing more.
        Posted posted;
        PreferencesController::changeSpectrumScheme(7);
        EXPECT_TRUE(posted.names.isEmpty());
        PreferencesController::changeSpectrumInvert(false);
        EXPECT_EQ(s.scheme(), 7);
        EXPECT_EQ(d.integerForKey("Invert Color Spectrum"), 0);
        PreferencesController::changeNumberOfContours(5.9);
        EXPECT_EQ(s.contours(), 5);
        EXPECT_EQ(d.integerForKey("Number of Contours"), 5);
        // The fraction is cut off, so 5.9 became 5 and 5.2 gives the same 5. That is no change,
        // which is why the four calls in this block post three notifications.
        PreferencesController::changeNumberOfContours(5.2);
        PreferencesController::changeBrightness(0.25f);
        EXPECT_FLOAT_EQ(s.brightness(), 0.25f);
        EXPECT_DOUBLE_EQ(d.doubleForKey("Spectrum Brightness"), 0.25);
        EXPECT_EQ(posted.names, QStringList({"ChangeSpectrum", "ChangeSpectrum", "ChangeSpectrum"}));
    }
    forget({"Color Spectrum", "Invert Color Spectrum", "Number of Contours", "Spectrum Brightness"});
    // The shared settings still hold this test's values after the keys are gone, so they are
    // loaded again from the defaults.
    AppController::loadSpectrumSettings();
}

TEST(Preferences, ChoosingABinaryAbbreviatesTheHomeFolder)
{
    AppController::initializeClass();
    TestAlertResponder &r = TestEnvironment::alerts();
    r.clear();
    UserDefaults &d = UserDefaults::standard();
    // The responder answers the next open panel with the queued path, so no dialog waits for a
    // user.
    r.queueOpenPaths({QDir::homePath() + "/solvers/TarvekMPM"});
    EXPECT_EQ(PreferencesController::chooseBinaryPath(1), "~/solvers/TarvekMPM");
    EXPECT_EQ(d.stringForKey("MPM Code Path"), "~/solvers/TarvekMPM");
    r.queueOpenPaths({"/opt/dtd/TarvekFEA.dtd"});
    // A path outside the home folder is stored in full.
    EXPECT_EQ(PreferencesController::chooseBinaryPath(2), "/opt/dtd/TarvekFEA.dtd");
    EXPECT_EQ(d.stringForKey("FEA DTD File Path or URL"), "/opt/dtd/TarvekFEA.dtd");
    // Cancelled: nothing changes.
    EXPECT_TRUE(PreferencesController::chooseBinaryPath(0).isNull());
    EXPECT_EQ(d.stringForKey("FEA Code Path"), "$(bundle)");
    // The cancelled panel is recorded too, which shows that the third call did ask and was not
    // skipped.
    ASSERT_EQ(r.records().size(), 3);
    EXPECT_EQ(r.records()[0].panel.title, "Locate MPM Code Path");
    EXPECT_TRUE(r.records()[0].panel.extensions.isEmpty());
    // The title leaves out the "or URL" part of the key, since a panel can choose files alone. The
    // DTD panel is also limited to one extension, while the one for the program accepts any.
    EXPECT_EQ(r.records()[1].panel.title, "Locate FEA DTD File Path");
    EXPECT_EQ(r.records()[1].panel.extensions, QStringList{"dtd"});
    EXPECT_FALSE(r.records()[1].panel.chooseDirectories);
    r.clear();
    forget({"MPM Code Path", "FEA DTD File Path or URL"});
}

TEST(Preferences, WindowShowsAndStoresTheDefaults)
{
    AppController::initializeClass();
    UserDefaults &d = UserDefaults::standard();
    // 9 is 8 + 1, which checks two of the mesh boxes and leaves the one for bit 2 clear. These
    // values are set before the window is made because it fills its controls from them.
    d.setValue("Element Options", 9);
    d.setValue("Subelement in Mesh Plots", 2);
    SpectrumSettings::shared().setScheme(-3);
    PreferencesWindow window;
    window.show();
    auto box = [&](const char *name) { return window.findChild<QCheckBox *>(name); };
    ASSERT_NE(box("meshShow"), nullptr);
    EXPECT_TRUE(box("meshShow")->isChecked());
    EXPECT_TRUE(box("meshGridBCs")->isChecked());
    EXPECT_FALSE(box("meshElemNums")->isChecked());
    EXPECT_FALSE(box("box3DShow")->isChecked());
    EXPECT_TRUE(box("spectraInvert")->isChecked());
    EXPECT_TRUE(box("validateDTD")->isChecked());
    auto *spectra = window.findChild<QButtonGroup *>("spectraMatrix");
    ASSERT_NE(spectra, nullptr);
    // The sign of the scheme goes to the invert box and its size to the button id, so -3 selects
    // button 3.
    EXPECT_EQ(spectra->checkedId(), 3);
    EXPECT_EQ(window.findChild<QLineEdit *>("movieWidth")->text(), "1100");
    EXPECT_EQ(window.findChild<QLineEdit *>("mpmPathFld")->text(), d.stringForKey("MPM Code Path"));
    EXPECT_EQ(window.findChild<ColorWell *>("crackWell")->color(), QColor::fromRgbF(0.6, 0.4, 0.2));

    box("meshElemNums")->click();
    // The click adds bit 2 and keeps the others: 9 becomes 11.
    EXPECT_EQ(d.integerForKey("Element Options"), 11);

    QLineEdit *density = window.findChild<QLineEdit *>("subelementDensity");
    for (const char *typed : {"0", "-4"}) {
        density->setText(typed);
        // setText does not emit editingFinished, so the signal is sent by hand to stand for the
        // end of typing.
        emit density->editingFinished();
    }
    // The field shows the corrected density and not the -4 that was typed.
    EXPECT_EQ(density->text(), "4");
    EXPECT_EQ(d.integerForKey("Subelement in Mesh Plots"), 4);

    window.findChild<ColorWell *>("belowCrackWell")->chooseColor(Qt::red);
    EXPECT_EQ(PlotDefaults::unarchiveColor("Below Crack Color", Qt::black), QColor(Qt::red));

    // A path being typed is committed when the window closes.
    window.findChild<QLineEdit *>("feaPathFld")->setText("/opt/TarvekFEA");
    window.close();
    EXPECT_EQ(d.stringForKey("FEA Code Path"), "/opt/TarvekFEA");

    // A scheme without a cell shows none chosen.
    SpectrumSettings::shared().setScheme(0);
    // Loading again makes the open window take up the scheme set behind its back. QButtonGroup
    // reports -1 when no button is checked.
    window.windowDidLoad();
    EXPECT_EQ(spectra->checkedId(), -1);
    EXPECT_FALSE(box("spectraInvert")->isChecked());
    // All four path keys are removed, not just the one typed, since closing the window commits
    // path fields.
    forget({"Element Options", "Subelement in Mesh Plots", "Below Crack Color", "FEA Code Path", "MPM Code Path",
            "DTD File Path or URL", "FEA DTD File Path or URL"});
    AppController::loadSpectrumSettings();
}
