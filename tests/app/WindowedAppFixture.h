// What the tests of the application's windows share: the document types with their windows,
// the solver paths pointing at the stand-ins, a fresh folder, and a clean slate afterwards.
#pragma once

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include <functional>

class WindowedAppTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// Copies one of the application's example analyses into the test folder; its new path.
    QString copyExample(const QString &name) const;
    /// Writes a control script (after its "Script" line) into the folder and runs it in batch
    /// mode; the status, with what it printed in `out` and `err`.
    int runBatchScript(const QByteArray &text, QString *out, QString *err) const;
    /// Runs the event loop until `done` holds, for at most a minute.
    static bool waitFor(const std::function<bool()> &done);

    QString folder;
};
