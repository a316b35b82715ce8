/*
 * Records each alert or panel request first and then answers it from the front of a queue. Modal
 * alerts and sheets share one queue of answers, while open and save panels each have their own, so
 * the order of queueing matters only within a queue.
 */
#include "platform/TestAlertResponder.h"

#include <QTimer>

int TestAlertResponder::nextAnswer()
{
    return m_answers.isEmpty() ? int(AlertFirstButtonReturn) : m_answers.takeFirst();
}

int TestAlertResponder::runModal(const AlertRequest &request)
{
    m_records.append({Record::Modal, request, {}, nullptr});
    return nextAnswer();
}

void TestAlertResponder::beginSheet(const AlertRequest &request, QObject *window, std::function<void(int)> done)
{
    m_records.append({Record::Sheet, request, {}, window});
    // The answer is taken now, even when the sheet answers later or has no callback, so queued
    // answers go out in the order of the calls.
    const int code = nextAnswer();
    if (!done)
        return;
    if (m_sheetsAtOnce)
        done(code);
    else
        QTimer::singleShot(0, [done, code] { done(code); });
}

QStringList TestAlertResponder::runOpenPanel(const PanelRequest &request)
{
    m_records.append({Record::OpenPanel, {}, request, nullptr});
    return m_openPaths.isEmpty() ? QStringList() : m_openPaths.takeFirst();
}

QString TestAlertResponder::runSavePanel(const PanelRequest &request)
{
    m_records.append({Record::SavePanel, {}, request, nullptr});
    return m_savePaths.isEmpty() ? QString() : m_savePaths.takeFirst();
}

QStringList TestAlertResponder::messages() const
{
    QStringList out;
    for (const Record &r : m_records)
        if (r.kind == Record::Modal || r.kind == Record::Sheet)
            out.append(r.alert.message);
    return out;
}

// Drops queued answers and records alike; the choice of when sheets answer stays as it was set.
void TestAlertResponder::clear()
{
    m_answers.clear();
    m_openPaths.clear();
    m_savePaths.clear();
    m_records.clear();
}
