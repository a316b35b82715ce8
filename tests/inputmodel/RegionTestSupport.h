// Feeds one command at a time to the model readers of the region and boundary-condition tests,
// recording what the reader reports.
#pragma once

#include "language/ReadInterface.h"
#include "language/RunServerStub.h"

#include <QStringList>

struct CommandFeed
{
    RunServerStub server;
    ReadInterface reader{&server};
    QStringList words;

    /// Binds the command, its words split at blanks (word 0 is the command word).
    ReadInterface &bind(const QString &command)
    {
        words = command.split(u' ', Qt::SkipEmptyParts);
        reader.setCommand(words);
        return reader;
    }
};
