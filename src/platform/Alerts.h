// Alerts and open/save panels, answered by whichever responder the application installed:
// real dialogs in windows, standard error in batch mode, a recorder in tests.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QObject;

/// The answer of an alert or a script dialog.
enum AlertButtonCode : int {
    AlertFirstButtonReturn = 1000,
    AlertSecondButtonReturn = 1001,
    AlertThirdButtonReturn = 1002,
};

enum class AlertStyle { Informational, Warning, Critical };

/// One alert: the message, the detail text beneath it and up to three buttons (none: "OK").
struct AlertRequest
{
    QString message;
    QString informativeText;
    QStringList buttons;
    AlertStyle style = AlertStyle::Warning;
};

/// One open or save panel. Extensions are without the dot; empty means any file.
struct PanelRequest
{
    QString title;
    QString directory;
    QString fileName;          ///< proposed name of a save panel
    QStringList extensions;
    /// Named filters of the panel, such as "Plot Documents (*.wzltj)", the first one chosen;
    /// none: one filter of the extensions.
    QStringList nameFilters;
    bool chooseDirectories = false;
    bool allowsMultiple = false;
};

/// What shows alerts and panels. A sheet belongs to `window` and returns at once; its answer
/// arrives later through `done`. Panels answer the chosen paths, empty when cancelled.
class AlertResponder
{
public:
    virtual ~AlertResponder() = default;
    virtual int runModal(const AlertRequest &request) = 0;
    virtual void beginSheet(const AlertRequest &request, QObject *window, std::function<void(int)> done) = 0;
    virtual QStringList runOpenPanel(const PanelRequest &request) = 0;
    virtual QString runSavePanel(const PanelRequest &request) = 0;
};

namespace Alerts {

/// Installs the responder (not owned); null restores the standard-error responder.
void setResponder(AlertResponder *responder);
AlertResponder &responder();

/// A modal alert; answers the AlertButtonCode of the button taken.
int runModal(const AlertRequest &request);
/// A sheet on `window`, or a modal alert when there is no window; `done` may be empty.
void beginSheet(const AlertRequest &request, QObject *window, std::function<void(int)> done = {});
QStringList runOpenPanel(const PanelRequest &request);
QString runSavePanel(const PanelRequest &request);
/// An alert with one "OK" button: a sheet on `window`, else modal; `done` (when given) gets the
/// button code either way.
void simpleOKAlert(const QString &message, const QString &detail, QObject *window, AlertStyle style,
                   std::function<void(int)> done = {});
/// A modal alert with the buttons given, in order ("OK" when the first is null; null ones after
/// it are left out); answers the code of the button taken.
int runButtonAlert(const QString &message, const QString &detail, AlertStyle style, const QString &first,
                   const QString &second = QString(), const QString &third = QString());

} // namespace Alerts

/// Batch mode: prints the message and the detail to standard error and takes the first button;
/// panels are cancelled.
class StandardErrorResponder : public AlertResponder
{
public:
    int runModal(const AlertRequest &request) override;
    void beginSheet(const AlertRequest &request, QObject *window, std::function<void(int)> done) override;
    QStringList runOpenPanel(const PanelRequest &request) override;
    QString runSavePanel(const PanelRequest &request) override;
};
