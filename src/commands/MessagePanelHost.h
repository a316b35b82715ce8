// The application's message panel as the Message command reaches it. The commands code sits
// below the application, so the application installs its panel here at start-up.
#pragma once

#include <QString>

class MessagePanelHost
{
public:
    virtual ~MessagePanelHost() = default;

    /// Shows the panel and puts the text into it, after its text when `asAppend`.
    virtual void setMsgPanelText(const QString &text, bool asAppend) = 0;

    /// Installs the panel (not owned; null removes it). Called on the main thread before any
    /// run starts or after all have ended; workers only read it.
    static void setShared(MessagePanelHost *host);
    /// The installed panel, or null, in which case the Message command shows nothing.
    static MessagePanelHost *shared();
};
