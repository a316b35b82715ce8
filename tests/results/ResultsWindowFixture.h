// What the results window tests share: results document types shown in real results windows
// (no wait after the input file is written), the solver paths pointing at the stand-ins, a
// commands window stand-in to launch from, and a plot layer that records what it was asked.
#pragma once

#include "commands/InterpretController.h"
#include "results/ResultsDocument.h"
#include "platform/window/LargeTextView.h"
#include "results/window/ResultsController.h"

#include <QPointer>
#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

/// The commands window as a run sees it: an option and whether a script started the run.
class FakeInterpretController : public InterpretController
{
public:
    int option = 2;
    bool script = false;

    void clear() override {}
    void appendString(const QString &) override {}
    void startString(const QString &) override {}
    void handleError(const QString &, const QString &, qsizetype) override {}
    void doneProcessing(int) override {}
    void setColorByName(const QString &) override {}
    void setNumProcessors(int) override {}
    bool runningScript() const override { return script; }
    int postInterpretOption() const override { return option; }
    Document *scriptDocument() const override { return nullptr; }
    void displayWindow() override {}
};

/// The output of a stand-in solver run on `input`, written as the results file `name` in
/// `folder`; its path.
QString writeStandinResults(const QString &program, const QString &input, const QString &folder, const QString &name);

class ResultsWindowTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// A new results document of the type, shown in its window.
    ResultsDocument *makeDocument(const QString &type);
    static ResultsController *windowOf(ResultsDocument *document);
    /// Sets a user default for this test only.
    void setDefault(const QString &key, const QVariant &value);
    /// Runs the event loop until `done` holds or the time is up.
    static bool waitFor(const std::function<bool()> &done, int milliseconds = 60000);
    /// The files in the test folder whose names hold "-XML".
    QStringList inputFiles() const;

    QString folder;
    std::vector<ResultsDocument::PlotRequest> plotRequests;
    int plotWindowCloses = 0;

private:
    std::vector<std::pair<QString, QVariant>> m_savedDefaults;
};
