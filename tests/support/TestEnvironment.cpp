#include "support/TestEnvironment.h"

#include "platform/TestAlertResponder.h"

#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace {
std::vector<std::unique_ptr<QTemporaryDir>> &tempFolders()
{
    static std::vector<std::unique_ptr<QTemporaryDir>> folders;
    return folders;
}
} // namespace

TestAlertResponder &TestEnvironment::alerts()
{
    static TestAlertResponder responder;
    return responder;
}

QString TestEnvironment::makeTempFolder()
{
    auto dir = std::make_unique<QTemporaryDir>();
    const QString path = dir->path();
    tempFolders().push_back(std::move(dir));
    return path;
}

QString TestEnvironment::applicationFolder()
{
#ifdef CORVANTA_BIN_DIR
    return QStringLiteral(CORVANTA_BIN_DIR);
#else
    return {};
#endif
}
