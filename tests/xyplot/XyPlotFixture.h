// A plot bound to a stand-in view with its own undo manager, with the plot defaults registered,
// and a recorder of the "Wz" notifications the plot objects post.
#pragma once

#include "platform/NotificationCenter.h"
#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"
#include "xyplot/PlotCanvas.h"
#include "xyplot/PlotDefaults.h"
#include "xyplot/PlotHeader.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

// Stands in for the view: it counts redraws and beeps and keeps the state it is given, so tests
// can read what the plot asked for. Window, table and editing requests do nothing.
class FakeCanvas : public PlotCanvas
{
public:
    QRectF bounds() const override { return viewBounds; }
    int suspendState() const override { return state; }
    void setSuspendState(int s) override { state = s; }
    void setNeedsDisplay() override { ++redraws; }
    // The interface asks for a changeable manager from a const method, hence the cast.
    UndoManager *undoManager() const override { return const_cast<UndoManager *>(&undo); }
    void setRefreshed(bool refreshed) override { this->refreshed = refreshed; }
    void beep() override { ++beeps; }
    QObject *window() const override { return nullptr; }
    bool readTable(const QString &, const QVariantMap &) override { return false; }
    void openInspector(int) override {}
    void startEditingSelection() override {}

    QRectF viewBounds{0, 0, 600, 450};
    int state = Normal;
    int redraws = 0;
    int beeps = 0;
    // Starts true so that a test can see it being cleared.
    bool refreshed = true;
    UndoManager undo;
};

/// The names posted with one object, in order.
class NotificationRecorder
{
public:
    // Listens without a name or object filter and keeps names that start with "Wz". The callback
    // holds this object's address, so a recorder must not be copied or moved, and the destructor
    // has to remove the observer.
    NotificationRecorder()
    {
        m_token = NotificationCenter::defaultCenter().addObserver(this, QString(), nullptr, [this](const Notification &n) {
            if (n.name.startsWith(u"Wz"))
                posted.append({n.name, n.object});
        });
    }
    ~NotificationRecorder() { NotificationCenter::defaultCenter().removeObserver(m_token); }
    QStringList namesFor(const void *object) const
    {
        QStringList names;
        for (const auto &p : posted) {
            // Objects are compared by address and never dereferenced, so an entry may outlive its
            // object.
            if (p.second == object)
                names.append(p.first);
        }
        return names;
    }
    void clear() { posted.clear(); }

    QList<QPair<QString, const void *>> posted;

private:
    NotificationCenter::Token m_token;
};

class XyPlotTest : public ::testing::Test
{
protected:
    // Runs once per suite, before the first plot is made, so that plots find their defaults
    // registered.
    static void SetUpTestSuite()
    {
        QVariantMap registration;
        PlotDefaults::setDefaults(registration);
        UserDefaults::standard().registerDefaults(registration);
        PlotDefaults::destroyWorkingDirectory();
    }

    void SetUp() override
    {
        plot = std::make_unique<PlotHeader>(&canvas);
        plot->addBasicObjects();
        plot->setUpPlot();
        // Building the plot may record actions; dropping them lets a test start with nothing to
        // undo.
        canvas.undo.removeAllActions();
    }

    /// Runs `change` as one explicit undo group.
    template <class F>
    void step(F change)
    {
        canvas.undo.beginUndoGrouping();
        change();
        canvas.undo.endUndoGrouping();
    }

    // Declared before the plot, which holds its address, so that the plot is destroyed first.
    FakeCanvas canvas;
    std::unique_ptr<PlotHeader> plot;
};
