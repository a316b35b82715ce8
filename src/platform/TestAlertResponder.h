// A responder for tests: answers from a queue (else the first button or a cancel) and records
// everything it was asked, so no test ever waits for a person.
#pragma once

#include "platform/Alerts.h"

#include <QList>

class TestAlertResponder : public AlertResponder
{
public:
    struct Record
    {
        enum Kind { Modal, Sheet, OpenPanel, SavePanel } kind;
        AlertRequest alert;
        PanelRequest panel;
        QObject *window = nullptr;
    };

    int runModal(const AlertRequest &request) override;
    void beginSheet(const AlertRequest &request, QObject *window, std::function<void(int)> done) override;
    QStringList runOpenPanel(const PanelRequest &request) override;
    QString runSavePanel(const PanelRequest &request) override;

    /// The next alerts take these buttons, in order.
    void queueAnswer(int code) { m_answers.append(code); }
    /// The next open panels choose these paths (one list per panel); save panels take one path.
    void queueOpenPaths(const QStringList &paths) { m_openPaths.append(paths); }
    void queueSavePath(const QString &path) { m_savePaths.append(path); }
    /// Sheets answer on the next event-loop pass unless this is set, when they answer at once.
    void setAnswerSheetsAtOnce(bool atOnce) { m_sheetsAtOnce = atOnce; }

    const QList<Record> &records() const { return m_records; }
    /// The messages of every alert so far, modal and sheet.
    QStringList messages() const;
    void clear();

private:
    QList<int> m_answers;
    QList<QStringList> m_openPaths;
    QStringList m_savePaths;
    QList<Record> m_records;
    bool m_sheetsAtOnce = false;

    int nextAnswer();
};
