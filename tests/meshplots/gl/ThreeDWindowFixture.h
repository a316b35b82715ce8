// What the 3D window's tests share: a display, the plot windows installed, the user defaults of
// a plain particle picture (no mesh, particles at full size), the document of a run with a main
// window, and every plot window of it closed afterwards.
#pragma once

#include "MeshPlotFixtures.h"

#include "meshplots/window/MeshPlotWindows.h"
#include "platform/TestAlertResponder.h"
#include "platform/UserDefaults.h"
#include "platform/window/DocumentWindow.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

class ThreeDWindowFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "the 3D window needs a display";
        MeshPlotWindows::install({});
        TestEnvironment::alerts().clear();
        MovieController::LastMpmPlotComponent = 1;
        UserDefaults &d = UserDefaults::standard();
        d.setValue(QStringLiteral("Element Options"), 0);
        d.setValue(QStringLiteral("Material Point Options"), 1);
        d.setValue(QStringLiteral("Diameter"), 100);
    }
    void TearDown() override
    {
        if (doc) {
            for (MovieController *window : MeshPlotWindows::plotWindowsOf(*doc))
                window->closeWithoutAsking();
        }
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete m_main;
        m_main = nullptr;
        doc.reset();
        QCoreApplication::processEvents();
    }
    /// The results of `run` as `doc`, shown in their main window; false when they cannot be
    /// read.
    bool openResults(const QString &run)
    {
        doc = parseResults(run);
        if (!doc)
            return false;
        m_main = new DocumentWindow(doc.get());
        m_main->setAttribute(Qt::WA_DeleteOnClose, false);
        return true;
    }

    std::unique_ptr<ResultsDocument> doc;

private:
#if defined(__SANITIZE_ADDRESS__)
    // The GL driver keeps some of what it sets up after the context goes, in a library the
    // leak checker cannot name (its compiled shaders).
    __lsan::ScopedDisabler m_driverAllocations;
#endif
    DocumentWindow *m_main = nullptr;
};
