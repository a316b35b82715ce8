// A back end for the language tests: records what is reported and answers atoms plainly.
#pragma once

#include "language/RunServerInterface.h"

#include <QStringList>

class RunServerStub : public RunServerInterface
{
public:
    void outputError(const QString &message, const QStringList *command) override
    {
        messages.append(message);
        commands.append(command ? command->join(u' ') : QString());
    }
    bool isThreeD() const override { return threeD; }
    bool isAxisymmetric() const override { return axisymmetric; }
    QString grabAtom(const QStringList &atoms, qsizetype index) const override
    {
        return index >= 0 && index < atoms.size() ? atoms.at(index) : QString();
    }

    QStringList messages;
    QStringList commands;
    bool threeD = false;
    bool axisymmetric = false;
};
