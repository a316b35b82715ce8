// What the language layer asks of the interpreter back end. The back end lives in a folder
// above this one, so the argument reader and the control-script values reach it through this
// interface; RunServer implements it.
#pragma once

#include <QString>
#include <QStringList>

class RunServerInterface
{
public:
    virtual ~RunServerInterface() = default;

    /// Reports a message for a command (null when there is none). A message beginning
    /// "Warning:" is printed and the run goes on; any other message stops the run.
    virtual void outputError(const QString &message, const QStringList *command) = 0;
    /// Whether the current analysis is three-dimensional.
    virtual bool isThreeD() const = 0;
    /// Whether the current analysis is axisymmetric.
    virtual bool isAxisymmetric() const = 0;
    /// The atom at `index` of a "."-split "@" word, with a "#" variable atom replaced by its
    /// value; none (a null text) beyond the end.
    virtual QString grabAtom(const QStringList &atoms, qsizetype index) const = 0;
};
