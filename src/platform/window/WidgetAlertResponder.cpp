/*
 * Shows alert and file panel requests as Qt dialogs and returns the user's answer as a button code
 * or as paths. Both alert paths build their box with makeBox, which stores a code on each button,
 * and read the answer with codeOf. runModal and the two panels block until answered, while
 * beginSheet normally returns at once and answers through its callback.
 */
#include "platform/window/WidgetAlertResponder.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

QMessageBox *makeBox(const AlertRequest &request, QWidget *parent)
{
    auto *box = new QMessageBox(parent);
    box->setWindowTitle(QStringLiteral("Corvanta"));
    box->setText(request.message);
    box->setInformativeText(request.informativeText);
    switch (request.style) {
    case AlertStyle::Informational: box->setIcon(QMessageBox::Information); break;
    case AlertStyle::Warning: box->setIcon(QMessageBox::Warning); break;
    case AlertStyle::Critical: box->setIcon(QMessageBox::Critical); break;
    }
    QStringList buttons = request.buttons;
    if (buttons.isEmpty())
        buttons << QCoreApplication::translate("Alerts", "OK");
    // The first button is the default one and answers 1000, the next 1001 and 1002.
    for (int i = 0; i < buttons.size() && i < 3; ++i) {
        // Buttons after the third are dropped. With two buttons, the single RejectRole one also
        // answers Escape; with three there are two of that role, so Qt finds no escape button and
        // ignores the key.
        QPushButton *b = box->addButton(buttons[i], i == 0 ? QMessageBox::AcceptRole : QMessageBox::RejectRole);
        b->setProperty("alertCode", AlertFirstButtonReturn + i);
        if (i == 0)
            box->setDefaultButton(b);
    }
    return box;
}

int codeOf(QMessageBox *box)
{
    QAbstractButton *clicked = box->clickedButton();
    // With no clicked button the answer is the first button's code.
    return clicked ? clicked->property("alertCode").toInt() : int(AlertFirstButtonReturn);
}

// Turns png and jpg into "*.png *.jpg". No extensions give an empty string, which means no filter.
QString filterFor(const QStringList &extensions)
{
    if (extensions.isEmpty())
        return {};
    QStringList patterns;
    for (const QString &e : extensions)
        patterns << QStringLiteral("*.") + e;
    return patterns.join(QLatin1Char(' '));
}

} // namespace

int WidgetAlertResponder::runModal(const AlertRequest &request)
{
    QMessageBox *box = makeBox(request, QApplication::activeWindow());
    box->exec();
    // The code is read before the box is deleted, because the clicked button belongs to it.
    const int code = codeOf(box);
    delete box;
    return code;
}

void WidgetAlertResponder::beginSheet(const AlertRequest &request, QObject *window, std::function<void(int)> done)
{
    QWidget *parent = qobject_cast<QWidget *>(window);
    // Without a widget to attach to, the alert blocks the application and done runs before
    // beginSheet returns; otherwise done runs later, from the event loop.
    if (!parent) {
        const int code = runModal(request);
        if (done)
            done(code);
        return;
    }
    QMessageBox *box = makeBox(request, parent->window());
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // The box deletes itself only after control returns to the event loop, so its clicked button
    // can still be read here.
    QObject::connect(box, &QMessageBox::finished, box, [box, done] {
        if (done)
            done(codeOf(box));
    });
    box->open();
}

QStringList WidgetAlertResponder::runOpenPanel(const PanelRequest &request)
{
    QFileDialog dialog(QApplication::activeWindow(), request.title, request.directory, filterFor(request.extensions));
    // Explicit name filters replace the one built from the extensions.
    if (!request.nameFilters.isEmpty())
        dialog.setNameFilters(request.nameFilters);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Choosing directories takes precedence over allowing several files, and then a single
    // directory is picked.
    if (request.chooseDirectories)
        dialog.setFileMode(QFileDialog::Directory);
    else
        dialog.setFileMode(request.allowsMultiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

QString WidgetAlertResponder::runSavePanel(const PanelRequest &request)
{
    QFileDialog dialog(QApplication::activeWindow(), request.title, request.directory, filterFor(request.extensions));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    // Added to a name typed without a suffix: "report" with csv as first extension becomes
    // "report.csv".
    if (!request.extensions.isEmpty())
        dialog.setDefaultSuffix(request.extensions.first());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}
