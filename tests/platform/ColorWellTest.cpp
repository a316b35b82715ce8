/*
 * Opens the colour dialog from a ColorWell for black, white and red, and checks that the dialog
 * keeps light controls while the well keeps its colour. The dialog is measured from a timer
 * callback that runs while the click is still in progress.
 */
#include "platform/window/ColorWell.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

/// The mean lightness (0 to 255) of what a widget shows.
int meanLightness(QWidget *widget)
{
    const QImage image = widget->grab().toImage();
    qint64 sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += QColor(image.pixel(x, y)).lightness();
    // An empty image has a sum of 0 and is divided by 1, giving 0.
    return int(sum / std::max<qint64>(1, qint64(image.width()) * image.height()));
}

} // namespace

TEST(ColorWellTest, TheColourDialogKeepsTheApplicationsLookWhateverTheColour)
{
    for (const QColor &color : {QColor(Qt::black), QColor(Qt::white), QColor(200, 0, 0)}) {
        QWidget window;
        auto *well = new ColorWell(&window);
        well->setColor(color);
        window.show();
        // The -1 is below the limit of 150, so both checks fail if the callback measures nothing.
        int buttonLightness = -1;
        int fieldLightness = -1;
        // Must be set before click(), which returns only after the dialog has closed.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            QPushButton *ok = dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
            buttonLightness = meanLightness(ok);
            fieldLightness = meanLightness(dialog->findChild<QLineEdit *>());
            if (const QString folder = qEnvironmentVariable("CORVANTA_SCREENSHOTS"); !folder.isEmpty())
                dialog->grab().save(folder + "/colour-dialog-" + color.name().mid(1) + ".png");
            // Ends the dialog without choosing a colour, which lets click() return.
            dialog->reject();
        });
        well->click();
        // The application's light palette, not the well's colour, behind the dialog's texts.
        EXPECT_GT(buttonLightness, 150) << color.name().toStdString();
        EXPECT_GT(fieldLightness, 150) << color.name().toStdString();
        // The well still shows its colour.
        EXPECT_EQ(QColor(well->grab().toImage().pixel(well->width() / 2, well->height() / 2)), color);
    }
}
