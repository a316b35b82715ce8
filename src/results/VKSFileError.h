// The one exception of the results reader: a side file named by the results that cannot be read.
// It is raised deep inside a table reader and always caught by the parse entry, which turns it
// into the parse's message; it never leaves the reader.
#pragma once

#include <QString>

#include <exception>

class VKSFileError : public std::exception
{
public:
    explicit VKSFileError(const QString &message)
        : m_message(message)
        , m_utf8(message.toUtf8())
    {
    }

    /// The message for the user.
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};
