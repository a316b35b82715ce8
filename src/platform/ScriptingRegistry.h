// The commands that scripts send to the application and its documents. Each kind of object
// (the application, or the documents of some types) has its own named commands; a command is a
// function of the target object and the script's evaluated arguments by name, answering a value
// or an error text. Control scripts and tests call the registry in-process; the D-Bus face
// (DBusScripting) passes the calls of other processes on to it. Arguments are plain values: no
// command evaluates what it is given as code.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <map>

class Document;

class ScriptingRegistry
{
public:
    /// What a command answers: a value (invalid for none), or an error text when it failed.
    struct Result
    {
        QVariant value;
        QString error;
        bool ok() const { return error.isNull(); }
        static Result failure(const QString &message) { return {QVariant(), message}; }
    };
    using Handler = std::function<Result(QObject *target, const QVariantMap &arguments)>;

    /// The kind of the application object.
    static const QString ApplicationKind; // "application"

    static ScriptingRegistry &shared();

    /// The object that commands of the application kind address.
    void setApplicationObject(QObject *application) { m_application = application; }
    /// Makes `kind` the kind of every open document of one of `documentTypes`.
    void registerDocumentKind(const QString &kind, const QStringList &documentTypes);
    /// Adds (or replaces) a command of a kind.
    void registerCommand(const QString &kind, const QString &name, Handler handler);
    /// Forgets every kind and command (tests start from nothing).
    void clear();

    QStringList kinds() const;
    QStringList commandNames(const QString &kind) const;

    /// The object an address names: "application", or a document kind followed by ":" and
    /// either the document's 1-based position among the open documents of that kind (in the
    /// order they opened) or the path of its file. Null, with `error` set, when none matches.
    QObject *resolve(const QString &address, QString *error) const;
    /// The address by position of an open document whose type belongs to a kind ("plots:2");
    /// empty for any other object.
    QString addressOf(const QObject *object) const;
    /// The kind of an address ("application", or the text before its ":").
    static QString kindOfAddress(const QString &address);

    /// Runs a command on the object an address names. Safe to call from any thread: the command
    /// itself always runs on the main thread, the caller waiting for it.
    Result call(const QString &address, const QString &command, const QVariantMap &arguments) const;
    /// Runs a command of `kind` on a target already in hand.
    Result callOn(const QString &kind, QObject *target, const QString &command, const QVariantMap &arguments) const;

private:
    ScriptingRegistry() = default;

    QPointer<QObject> m_application;
    std::map<QString, QStringList> m_documentTypes;
    std::map<QString, std::map<QString, Handler>> m_commands;
};
