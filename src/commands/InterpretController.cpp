/*
 * Provides a default writeOutput that answers with a message and writes nothing, and a shared
 * UTF-8 writer that encodes before it opens the target.
 */
#include "commands/InterpretController.h"

#include "language/LocalizedMessage.h"

#include <QSaveFile>
#include <QStringEncoder>

QString InterpretController::writeOutput(const QString &)
{
    return LocalizedMessage("The commands document has no window.");
}

QString InterpretController::writeUtf8(const QString &path, const QString &text)
{
    QStringEncoder encoder(QStringConverter::Utf8);
    const QByteArray data = encoder.encode(text);
    if (encoder.hasError())
        return LocalizedMessage("The content could not be converted to a string with UTF-8 encoding.");
    QSaveFile file(path);
    // A short write also counts as failure; leaving without commit discards the temporary file.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        return file.errorString();
    return {};
}
