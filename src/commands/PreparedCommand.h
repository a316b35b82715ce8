// What the back end made of a command read inside a loop or a subroutine, kept for the next
// passes over the same line.
#pragma once

#include "language/Expression.h"
#include "language/ReadInterface.h"
#include "language/VariableTable.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <vector>

class RunServer;

/// Made once from the words as read; each pass then evaluates the kept expressions and calls
/// the kept handler, without lower-casing the command word or looking anything up by text.
struct PreparedCommand
{
    using Handler = void (RunServer::*)(QStringList &command);

    enum class Kind {
        /// performed the ordinary way (markers, indexed names, commands without a handler)
        Plain,
        /// "#name = expression" with a name without indices
        Assignment,
        /// a command word with a handler; its arguments are evaluated
        Handled,
    };

    Kind kind = Kind::Plain;
    /// Whether a word holds an "@" word, whose answer may read the command as given.
    bool asksDelegate = false;
    /// Whether the handler may read the command as given (RunServer::origCmd).
    bool givesCommand = true;
    /// The words as read.
    QStringList words;
    /// The words with their arguments evaluated, reused from pass to pass.
    QStringList evaluated;
    /// The handler, and the command format it was found for.
    Handler handler = nullptr;
    QString format;
    /// The lower-cased command word.
    QString lowerWord;
    /// An assignment's table key, and its entry in the run's table while the table's stamp
    /// is the one noted.
    QString key;
    const VariableTable::Entry *target = nullptr;
    std::uint64_t targetStamp = 0;
    /// One per argument (an assignment's value is its only one).
    std::vector<Expression> arguments;
    /// What evaluating the words told of their numbers, one entry a word.
    std::vector<ReadInterface::KnownNumber> known;

    /// Puts the value of word i's argument into `evaluated`. A value made by evaluating (a
    /// number's text, a join) is copied into the word's own buffer: shared, it would make the
    /// expression allocate a new buffer on the next pass, and the word too. Texts that do not
    /// change (a constant word) are shared once and then left alone.
    void putValue(qsizetype i)
    {
        QString &word = evaluated[i];
        const QString &value = arguments[size_t(i - 1)].value();
        if (word.isSharedWith(value))
            return;
        const qsizetype length = value.size();
        if (!value.isDetached() || !word.isDetached() || word.capacity() < length) {
            word = value;
            return;
        }
        word.resize(length);
        std::copy_n(value.constData(), length, word.data());
    }
};
