/*
 * Exercises a settings store with two layers: a lookup gives the stored value if there is one and
 * otherwise the registered default. The tests share one store, so each uses keys of its own and
 * registers the defaults it relies on. Colours and fonts pass through the same store as byte
 * arrays.
 */
#include "platform/UserDefaults.h"

#include <gtest/gtest.h>

TEST(UserDefaults, StoredValuesOverRegisteredDefaults)
{
    UserDefaults &d = UserDefaults::standard();
    d.registerDefaults({{"Test Diameter", 100}, {"Test Path", "$(bundle)"}, {"Test Flag", 1}});
    EXPECT_EQ(d.integerForKey("Test Diameter"), 100);
    EXPECT_FALSE(d.hasStoredValue("Test Diameter"));

    d.setValue("Test Diameter", 42);
    // Registering again (as every launch does) never overwrites what the user stored.
    d.registerDefaults({{"Test Diameter", 100}});
    EXPECT_EQ(d.integerForKey("Test Diameter"), 42);

    // Removing the stored 42 uncovers the registered 100 again; the default was hidden, not
    // replaced.
    d.removeValue("Test Diameter");
    EXPECT_EQ(d.integerForKey("Test Diameter"), 100);
    EXPECT_EQ(d.stringForKey("Test Path"), "$(bundle)");
    EXPECT_FALSE(d.value("Test Never Registered").isValid());
}

TEST(UserDefaults, BooleansSurviveTheSettingsFile)
{
    UserDefaults &d = UserDefaults::standard();
    d.registerDefaults({{"Test Bool", 1}});
    EXPECT_TRUE(d.boolForKey("Test Bool"));
    d.setValue("Test Bool", false);
    d.synchronize();
    EXPECT_FALSE(d.boolForKey("Test Bool"));
    // Text forms count too: "0" must read as false although the string is not empty.
    d.setValue("Test Bool", "0");
    EXPECT_FALSE(d.boolForKey("Test Bool"));
    d.setValue("Test Bool", "true");
    EXPECT_TRUE(d.boolForKey("Test Bool"));
}

TEST(UserDefaults, ColorsAndFontsAreArchivedData)
{
    UserDefaults &d = UserDefaults::standard();
    d.registerDefaults({{"Test Color", UserDefaults::archiveColor(Qt::gray)}});
    EXPECT_EQ(d.colorForKey("Test Color"), QColor(Qt::gray));

    // The alpha of 200 has to survive as well, since QColor's comparison includes it.
    const QColor brownish(153, 102, 51, 200);
    d.setColor("Test Color", brownish);
    d.synchronize();
    EXPECT_EQ(d.colorForKey("Test Color"), brownish);
    // The raw value is bytes, so whoever reads this key directly has to unarchive it.
    EXPECT_EQ(d.value("Test Color").typeId(), QMetaType::QByteArray);

    QFont font(QStringLiteral("Helvetica"), 14);
    font.setBold(true);
    d.setFont("Test Font", font);
    const QFont back = d.fontForKey("Test Font");
    EXPECT_EQ(back.family(), font.family());
    EXPECT_EQ(back.pointSize(), 14);
    EXPECT_TRUE(back.bold());

    // Garbage in the store gives an invalid colour, never a crash.
    d.setValue("Test Color", QByteArray("\x01\x02", 2));
    EXPECT_FALSE(d.colorForKey("Test Color").isValid());
}
