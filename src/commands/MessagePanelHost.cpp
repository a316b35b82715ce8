/*
 * Keeps the installed panel in one atomic pointer, null until set, that threads share.
 */
#include "commands/MessagePanelHost.h"

#include <atomic>

namespace {

std::atomic<MessagePanelHost *> sharedHost{nullptr};

} // namespace

void MessagePanelHost::setShared(MessagePanelHost *host)
{
    sharedHost.store(host);
}

MessagePanelHost *MessagePanelHost::shared()
{
    return sharedHost.load();
}
