// The run state of RunServer and the lookups that the command handlers of every family share.
#include "commands/RunServer.h"

#include "language/LocalizedMessage.h"
#include "language/NumericStart.h"

// Prepares the state for a new run. Given a table, the run starts with those variables and is
// marked as script mode; given null, it starts with none but the mark. The marks are set after the
// table is taken over, so a value that came with it cannot override them.
void RunServer::initRunSettings(const VariableTable *variables)
{
    m_run = RunSettings();
    if (variables) {
        m_variables = *variables;
        m_variables.setValue(QStringLiteral("#ScriptMode"), QStringLiteral("true"));
        m_variables.setValue(QStringLiteral("_ScriptMode_"), QStringLiteral("true"));
    } else {
        m_variables.clear();
        m_variables.setValue(QStringLiteral("#ScriptMode"), QStringLiteral("false"));
    }
    m_runStyle.store(0);
    m_returnValue = ScriptValue();
    m_control.store(RunRunning);
    Expression::seedRandomGeneratorFromClock();
}

// Releases the settings, expressions and original command. The variables and m_returnValue are
// left in place and can still be read after the run.
void RunServer::deallocRunSettings()
{
    m_run = RunSettings();
    m_expressions.clear();
    m_origCmd.clear();
}

// An index outside the atoms gives a null text, so callers can ask for optional atoms without
// checking the count. A "#" variable is replaced once; an undefined one stands for itself.
QString RunServer::grabAtom(const QStringList &atoms, qsizetype index) const
{
    if (index < 0 || index >= atoms.size())
        return QString();
    const QString &atom = atoms[index];
    if (atom.size() >= 2 && atom.startsWith(u'#')) {
        if (const QString *value = m_variables.find(atom))
            return *value;
    }
    return atom;
}

QString RunServer::evaluateAtString(const QString &word)
{
    if (m_runStyle.load() == 2)
        return scriptEvaluateAtString(word);

    // Built on first use by including the handler list with one macro empty and the other adding
    // an entry, so a word added to that list needs no change here.
    static const QHash<QString, AtWordHandler> table = [] {
        QHash<QString, AtWordHandler> words;
#define RUNSERVER_HANDLER(name)
#define RUNSERVER_AT_WORD(word, name) words.insert(QStringLiteral(word), &RunServer::name);
#include "commands/RunServerHandlers.h"
#undef RUNSERVER_HANDLER
#undef RUNSERVER_AT_WORD
        return words;
    }();

    const QStringList atoms = word.trimmed().split(u'.');
    const AtWordHandler handler = table.value(grabAtom(atoms, 0).toLower(), nullptr);
    if (handler)
        return (this->*handler)(atoms);
    outputError(LocalizedMessage("Unrecognized keyword in '@' expression"), nullptr);
    return word;
}

int RunServer::getCodeFor(const QString &word, std::span<const CodeWord> list, bool allowAnyInt)
{
    return keywordCode(word, list, allowAnyInt).value_or(CodeNotFound);
}

// Returns the 1-based position of a known material, -1 when no word could be read, -2 for
// "exterior" and 0 for any other text, whose leading integer then goes to `number`. Only a null
// text makes it read the next argument. Materials are compared first, so one named "exterior"
// wins.
int RunServer::readMatID(const QString &idText, int *number)
{
    QString id = idText;
    if (id.isNull() && !m_read.string(&id))
        return -1;
    for (size_t i = 0; i < m_run.materials.size(); ++i) {
        if (m_run.materials[i].matID == id)
            return int(i) + 1;
    }
    if (id.compare(QLatin1StringView("exterior"), Qt::CaseInsensitive) == 0)
        return -2;
    if (number)
        *number = zvq_integerStart(id);
    return 0;
}

// On success either `value` or `entity` is set; an empty entity means the number counts. With w
// defined, both "w" and "&w;" give "&w;".
bool RunServer::readDouble(double *value, QString *entity, const QStringList *command)
{
    double number = 0;
    bool valid = false;
    QString word;
    if (!m_read.doubleValue_isValid_string(&number, &valid, &word))
        return false;
    entity->clear();
    if (valid) {
        *value = number;
        return true;
    }
    QString name = word;
    if (name.size() >= 2 && name.startsWith(u'&') && name.endsWith(u';'))
        name = name.mid(1, name.size() - 2);
    if (m_run.entities.contains(name)) {
        *entity = u'&' + name + u';';
        return true;
    }
    outputError(LocalizedMessage("A parameter is neither a valid number nor a defined entity."), command);
    return false;
}

// The lock is set before the test, so it also holds after a refusal.
bool RunServer::mustBeMPMFor(const QString &what, const QStringList *command)
{
    m_run.npLocked = true;
    if (m_run.np > 9)
        return true;
    outputError(LocalizedMessage("The %@ can only be used for MPM analyses.", {what}), command);
    return false;
}

bool RunServer::mustBeFEAFor(const QString &what, const QStringList *command)
{
    m_run.npLocked = true;
    if (m_run.np < 9)
        return true;
    outputError(LocalizedMessage("The %@ can only be used for FEA analyses.", {what}), command);
    return false;
}
