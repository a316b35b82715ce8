// Alerts and panels as real dialogs: sheets are window-modal message boxes.
#pragma once

#include "platform/Alerts.h"

class WidgetAlertResponder : public AlertResponder
{
public:
    int runModal(const AlertRequest &request) override;
    void beginSheet(const AlertRequest &request, QObject *window, std::function<void(int)> done) override;
    QStringList runOpenPanel(const PanelRequest &request) override;
    QString runSavePanel(const PanelRequest &request) override;
};
