// Drives the region, boundary-condition and custom-task handlers one command at a time on the
// main thread, with the analysis type set directly, and writes what they built with the model's
// own writers, so the tests can read both the messages and the input model.
#pragma once

#include "RecordingController.h"

#include "commands/RunServer.h"
#include "inputmodel/BCZone.h"
#include "inputmodel/BMPFile.h"
#include "inputmodel/CustomTask.h"
#include "inputmodel/Keypoint.h"
#include "inputmodel/Path.h"
#include "inputmodel/RawXMLData.h"
#include "inputmodel/Region.h"
#include "inputmodel/xml/XMLElement.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

struct CommandDriver
{
    RecordingController window;
    std::shared_ptr<RunServer> server = RunServer::initWithController(&window);
    QStringList words;

    explicit CommandDriver(int np = 11)
    {
        server->initRunSettings(nullptr);
        run().np = np;
    }
    ~CommandDriver()
    {
        static const QStringList none;
        server->read().setCommand(none);
        server->deallocRunSettings();
    }

    RunSettings &run() { return server->runSettings(); }
    void addMaterial(const QString &id) { run().materials.push_back({id, nullptr, std::make_shared<RawXMLData>()}); }
    void addKeypoint(const QString &name, double x, double y)
    {
        run().keypoints.push_back(std::make_shared<Keypoint>(name, x, y));
    }
    void addPath(const QString &name) { run().paths.push_back(std::make_shared<Path>(name, 1, 1.0)); }

    /// Performs the lines in order (words split at blanks, taken as they stand) through the
    /// handler table, as the command loop does, until one stops the run. False when one did.
    bool perform(std::initializer_list<const char *> lines)
    {
        for (const char *line : lines) {
            words = QString::fromUtf8(line).split(u' ', Qt::SkipEmptyParts);
            const RunServer::Handler handler = RunServer::handlerFor(QStringLiteral("do%c%@:"), words.first().toLower());
            if (!handler) {
                ADD_FAILURE() << "no handler for " << line;
                return false;
            }
            server->read().setCommand(words);
            ((*server).*handler)(words);
            if (server->control() != RunRunning)
                return false;
            server->read().warnIfTooMany();
        }
        return true;
    }
    /// The message that stopped the run; null when none did.
    QString error() const { return window.errors.isEmpty() ? QString() : window.errors.first().message; }

    QString regions()
    {
        XMLElement element(QStringLiteral("MaterialPoints"));
        for (const RegionEntry &entry : run().regions)
            std::visit([&](const auto &item) { write(*item, &element); }, entry);
        return element.xmlString();
    }
    QString zones(const std::vector<BCEntry> &list)
    {
        XMLElement element(QStringLiteral("BCs"));
        for (const BCEntry &entry : list)
            std::visit([&](const auto &item) { write(*item, &element); }, entry);
        return element.xmlString();
    }
    QString tasks()
    {
        XMLElement element(QStringLiteral("CustomTasks"));
        for (CustomTask *task = run().firstTask.get(); task; task = task->nextTask().get())
            task->addTaskNode(&element);
        return element.xmlString();
    }

private:
    void write(const Region &region, XMLElement *parent) { region.addToNode(parent, run().np); }
    void write(const BMPFile &image, XMLElement *parent) { image.addToNode(parent, run().np); }
    void write(const RawXMLData &xml, XMLElement *parent) { xml.addToNode_np(parent, run().np); }
    void write(const BCZone &zone, XMLElement *parent) { zone.addToNode(parent); }
};

/// One list of commands and the message that must stop it (null: it must run through).
struct CommandCase
{
    const char *name;
    int np;
    std::initializer_list<const char *> lines;
    const char *error;
};

/// Performs each case in a fresh run and checks the message that stopped it.
inline void runCommandCases(std::initializer_list<CommandCase> cases,
    const std::function<void(CommandDriver &)> &setUp = nullptr)
{
    for (const CommandCase &c : cases) {
        CommandDriver driver(c.np);
        if (setUp)
            setUp(driver);
        driver.perform(c.lines);
        if (c.error)
            EXPECT_EQ(driver.error(), QString::fromUtf8(c.error)) << c.name;
        else
            EXPECT_TRUE(driver.error().isNull()) << c.name << ": " << driver.error().toStdString();
    }
}
