// The interpreter back end of a commands window: runs one commands text at a time on a worker
// thread, command by command, and builds the run's input model through the command handlers.
#pragma once

#include "commands/RunControlState.h"
#include "commands/RunSettings.h"
#include "inputmodel/KeywordCode.h"
#include "language/CommandParcer.h"
#include "language/Expression.h"
#include "language/ReadInterface.h"
#include "language/RunServerInterface.h"
#include "language/ScriptValue.h"
#include "language/VariableTable.h"
#include "platform/Document.h"

#include <QHash>
#include <QLatin1StringView>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariantMap>

#include <atomic>
#include <climits>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <thread>
#include <vector>

class CommandDocument;
struct PreparedCommand;
class ISDictType;
class ISListType;
class InterpretController;
class ScriptApplication;
class XMLNode;

/// How a run goes: the window calls doAnalysisThread on the main thread; a worker thread reads
/// the text command by command (CommandParcer), performs assignments itself, evaluates every
/// argument of every other command and calls the handler the command word names (the table in
/// RunServerHandlers.h). The worker reaches the window only through calls performed on the main
/// thread while it waits (onController). A worker keeps its back end alive by shared ownership,
/// so a window may close while its run goes on: it detaches itself and stops the run.
///
/// `control` (RunControlState) is the one field both threads touch while a run goes on: the
/// worker reads it before every command and after every handler, the window writes RunIdle to
/// stop. The run settings belong to the worker between the reset at the start of a run and
/// their release at its end.
class RunServer : public RunServerInterface,
                  public Expression::AtDelegate,
                  public std::enable_shared_from_this<RunServer>
{
    struct Passkey
    {
        explicit Passkey() = default;
    };

public:
    /// A command handler: takes the command's words, arguments evaluated and the argument reader
    /// bound to them, and reports through outputError.
    using Handler = void (RunServer::*)(QStringList &command);
    /// The value of an "@" word of analysis mode, from its "."-split atoms.
    using AtWordHandler = QString (RunServer::*)(const QStringList &atoms);
    /// A keyword of a getCodeFor table (lower case) and its code.
    using CodeWord = KeywordCode;
    /// What getCodeFor answers for a word it does not know.
    static constexpr int CodeNotFound = INT_MAX;

    /// initWithController: a new, idle back end bound to a controller (not owned), taking the
    /// controller's document as its script document.
    static std::shared_ptr<RunServer> initWithController(InterpretController *controller);
    RunServer(Passkey, InterpretController *controller);
    ~RunServer() override;
    RunServer(const RunServer &) = delete;
    RunServer &operator=(const RunServer &) = delete;

    // ---- The window side (main thread)

    /// Starts interpreting a copy of `text` on a new worker thread; `variables`, when given,
    /// seed the run's variables (a scripted run). Without a controller it shows the "Thread
    /// Error" alert and starts nothing; while a run is going on it starts nothing either.
    void doAnalysisThread(const QString &text, const VariableTable *variables = nullptr);
    /// The window is going away: it gets no further calls. A run still going on finishes on its
    /// own (the window stops it first with setControl).
    void detachController();
    int control() const { return m_control.load(); }
    void setControl(int state) { m_control.store(state); }
    /// 0 nothing dispatched yet, 1 analysis commands dispatched, 2 script mode.
    qint64 runStyle() const { return m_runStyle.load(); }
    /// The variables of the last run; read between runs only.
    const VariableTable &variables() const { return m_variables; }
    void setVariables(const VariableTable &variables) { m_variables = variables; }
    /// The commands document of the window, or null once it is gone.
    Document *scriptCommands() const { return m_scriptCommands; }
    const QHash<QString, ScriptValue> &scriptObjects() const { return m_run.scriptObjects; }
    const ScriptValue &returnValue() const { return m_returnValue; }
    void setReturnValue(const ScriptValue &value) { m_returnValue = value; }

    // ---- The worker

    /// The worker's entry: interprets the text, seeding the variables when given.
    void interpretThread(const QString &text, const std::optional<VariableTable> &variables);
    /// Performs `call` on the main thread with the controller and waits; nothing happens when
    /// the window has detached.
    void onController(const std::function<void(InterpretController &)> &call);
    /// Appends text to the window's output in the current colour.
    void appendString(const QString &text);
    /// Appends text in the named output colour, returning to "default" after it.
    void appendString(const QString &text, const QString &colorName);
    /// The window's processor count for the solver run.
    void setNumProcessors(int count);

    /// Reports a message for a command (null when there is none). A message beginning
    /// "Warning:" is printed in the error colour and the run goes on; any other message goes to
    /// the window as an error and stops the run. Once an error has stopped the run, further
    /// errors are dropped, so the window shows the first one only.
    void outputError(const QString &message, const QStringList *command) override;
    /// Echoes a command into the output as an XML comment, in the dump colour.
    void dumpCommand(const QStringList &command, const QString &label);
    /// Performs an assignment [name, operator, value...] with "=" or a quoted operator such as
    /// "+=": the value is evaluated and left as word 2 (with word 1 "="). False, after the
    /// report, when it cannot be evaluated.
    bool doAssign(QStringList &command, const QString &op);
    /// Ends a run: control becomes idle and the window is told `type`.
    void exitAnalysis(int type);
    /// The current command's words as read, before evaluation.
    const QStringList &origCmd() const { return m_origCmd; }
    /// The text form of a command in echoes, warnings and error reports.
    static QString commandText(const QStringList &command);

    /// The control-script object of that name; failing that, for a name longer than one
    /// character that begins with "^", the object named by the value of the variable keyed by
    /// the rest; else no value.
    ScriptValue scriptObjectForKey(const QString &name) const;
    /// The none value stored under "None".
    ScriptValue getNoneType() const;

    // ---- Run state and shared lookups

    /// Resets the run state for a new run; `variables` (a scripted run) are copied and marked
    /// with "#ScriptMode" and "_ScriptMode_" "true", otherwise the run gets a new table with
    /// "#ScriptMode" "false". Seeds the random generator and sets control to running.
    void initRunSettings(const VariableTable *variables);
    /// Releases the run state at the end of a run.
    void deallocRunSettings();
    RunSettings &runSettings() { return m_run; }
    /// The argument reader, bound to the current command.
    ReadInterface &read() { return m_read; }
    /// The end-of-text checks of a run whose commands ran out: an open loop, region, material,
    /// boundary-condition zone, path or area; false after reporting the first of them.
    bool finalStatusCheck();
    const RunSettings &runSettings() const { return m_run; }

    /// The "@" hook of command arguments and assignments.
    QString evaluateAtString(const QString &word) override;
    QString grabAtom(const QStringList &atoms, qsizetype index) const override;
    /// The code of a keyword: the lower-cased word found in the table, else the word's integer
    /// (read by its numeric start) when any integer is allowed or the table has it. A word that
    /// reads as 0 without being exactly "0" is not found. CodeNotFound when not found.
    static int getCodeFor(const QString &word, std::span<const CodeWord> list, bool allowAnyInt);
    /// A material ID (the next argument when `idText` is null; -1 after the reader's error
    /// when it is missing) to the 1-based position of the material with exactly that ID; -2 for
    /// "exterior" in any case; else 0, with the ID's integer value in `number` when given.
    int readMatID(const QString &idText = QString(), int *number = nullptr);
    /// The next argument as a whole number (in `value`) or as a defined entity, by its name or
    /// as "&name;" (in `entity`, as "&name;"; none after a number). False after the reader's
    /// error or "A parameter is neither a valid number nor a defined entity.".
    bool readDouble(double *value, QString *entity, const QStringList *command);
    /// The first object of the list whose nameID() is `name`; null when none.
    template <class T>
    static std::shared_ptr<T> findID(const QString &name, const std::vector<std::shared_ptr<T>> &objects)
    {
        for (const std::shared_ptr<T> &object : objects) {
            if (object->nameID() == name)
                return object;
        }
        return nullptr;
    }
    /// Guards of commands that depend on the analysis type: both lock the type; false after
    /// "The %@ can only be used for MPM analyses." (or FEA) with `what`, e.g. "'Archive' command".
    bool mustBeMPMFor(const QString &what, const QStringList *command);
    bool mustBeFEAFor(const QString &what, const QStringList *command);
    bool isThreeD() const override { return m_run.np == 12; }
    bool isAxisymmetric() const override { return m_run.np == 2 || m_run.np == 13; }
    /// 1 once ConsistentUnits was given in this run, else `factor` (legacy units).
    double legacyUnitScaling(double factor) const { return m_run.hasConsistentUnits ? 1.0 : factor; }
    void setResequenceKey(const QString &key) { m_run.resequenceKey = key; }
    void setCracktipKey(const QString &key) { m_run.cracktipKey = key; }

    // ---- Seams filled by the families that own them

    /// Writes the solver input of a successful analysis into the window's output (solver input
    /// assembly).
    void writeXML();
    /// Passes a ready solver input through to the window; answers its AnalysisType, or -1 after
    /// reporting why it cannot (solver input assembly).
    int passThroughXML(const QString &text);
    /// A line of an open material block other than "done" and the statements (material
    /// commands).
    void materialPropertyLine(QStringList &command, const QString &word);
    /// An object command of script mode: `target`, the text after the "." and the words.
    void doObjectCommand(const ScriptValue &target, const QString &rest, QStringList &command);
    /// The "@" words of script mode.
    QString scriptEvaluateAtString(const QString &word);

    // ---- Control scripts (ScriptCommands.cpp, ObjectCommands.cpp)

    /// An object command: the object it acts on and the command's words.
    using ObjectHandler = void (RunServer::*)(const ScriptValue &target, QStringList &command);
    /// An ASCII letter, then ASCII letters, digits or "_".
    static bool validObjectName(QStringView name);
    /// A run of ASCII digits as a number; none for an empty word or any other character. A run
    /// too long for a number gives the largest index, which no list reaches.
    static std::optional<qsizetype> decodeIndex(const QString &word);
    /// An object by name, by "^" and a variable, or a list element by list reference, "." and
    /// an index (digits or a variable holding them); no value when nothing is found or the
    /// element is not an object.
    ScriptValue findExistingObject(const QString &reference) const;
    /// A script command's path made full against the script's folder, checked for being a
    /// folder (`folder`) or not; none after reporting why not, with `args` as the command.
    QString scriptPath(const QString &path, bool folder, const QStringList *args);
    /// The open or the save panel of a script, with "start", "extensions" and "title"; the path
    /// chosen, or an empty text after a cancel, is stored under "filename". Waits for the main
    /// thread.
    void openForFile(QVariantMap &options);
    void saveForFile(QVariantMap &options);
    /// Performs `work` on the main thread and waits (documents, panels and dialogs live there).
    static void onMain(const std::function<void()> &work);

#define RUNSERVER_OBJECT_COMMANDS(X)                                                                            \
    X(Addlist) X(Addobject) X(Addstring) X(Crackclosure) X(Export) X(Findnode) X(Get) X(Insertobject)          \
    X(Insertstring) X(Interpret) X(Join) X(Plottable) X(Pop) X(Remove) X(Removevalueforkey) X(Run)            \
    X(Runremote) X(Setnumberforkey) X(Setobjectforkey) X(Setstringforkey) X(Sort) X(Sublist) X(Timeplot)      \
    X(Valueforkey) X(Xyplot)
#define RUNSERVER_OBJECT_HANDLER(name) void doObject##name(const ScriptValue &target, QStringList &command);
    RUNSERVER_OBJECT_COMMANDS(RUNSERVER_OBJECT_HANDLER)
#undef RUNSERVER_OBJECT_HANDLER

    // ---- Material commands (MaterialCommands.cpp)

    /// Reads a friction coefficient ("none" 0, "stick" -5, "ignore" or "single" -20, "traction"
    /// -31, or a number of 0 or more) and, when `material` is given, the argument after it as a
    /// material (readMatID). False after the reader's error, or for a negative number (which is
    /// stored all the same); the callers word the message.
    bool doFrictionRead(double *coefficient, int *material);
    /// Reads Dt, Dn and the optional Dnc (default Dn) and applies them by `forCrack`: 0 the global
    /// crack settings, 1 the current crack, 2 with `material` the open material toward the material
    /// read next, 2 without it multimaterial mode. False after reporting why not.
    bool setInterface(QStringList &command, int forCrack, int *material);
    /// A crack growth criterion or direction word (or its code) to its code; CodeNotFound when the
    /// table has neither.
    static int decodeCriterion(const QString &word);
    static int decodeDirection(const QString &word);

    // ---- Solver input, analysis setup, archiving and grid (SolverInput.cpp, AnalysisCommands.cpp,
    //      ArchiveCommands.cpp, GridCommands.cpp)

    /// Appends to `node` an element `name` holding `entity` when it is not empty (an "&name;"
    /// reference), else `value` ("%.8g"); with the attribute units='`units`' when `units` is not
    /// null.
    static void inSection(XMLNode *node, const QString &name, double value, const QString &entity,
                          const QString &units = QString());
    /// The AnalysisType in the Analysis element of the Header of ready solver input; when there
    /// is none, minus the location to show (of "<Header>", or of "<Analysis>" when its end tag
    /// is missing), with the reason in `problem` when given. A value that is not a whole number
    /// counts as missing: read as 0 it would silently make the input a plane strain FEA.
    static int findAnalysis(const QString &text, QString *problem = nullptr);
    /// The text with the SYSTEM path of its DOCTYPE replaced by `dtdPath` (in single quotes);
    /// unchanged when it has no DOCTYPE, no SYSTEM or no quoted path.
    static QString fixDOCTYPE(const QString &text, const QString &dtdPath);
    /// A bit-set character of the archive flag strings made safe for XML: "&", "<" and ">"
    /// become the characters 64 codes higher, which keep the same low bits.
    static QChar xmlSafe(QChar c);
    /// GridHoriz, GridVert and GridDepth: axis 1, 2 or 3.
    void doGridAxis(QStringList &command, int axis);

    // ---- Handlers (one line each in RunServerHandlers.h)
#define RUNSERVER_HANDLER(name) void name(QStringList &command);
#define RUNSERVER_AT_WORD(word, name) QString name(const QStringList &atoms);
#include "commands/RunServerHandlers.h"
#undef RUNSERVER_HANDLER
#undef RUNSERVER_AT_WORD

    /// The handler a lower-cased command word names in the handler format, or null.
    static Handler handlerFor(const QString &format, const QString &lowerWord);

private:
    /// Evaluates one word as an expression with this back end as its "@" delegate; none, with
    /// the value in `value`, or the evaluator's message.
    QString evaluateWord(const QString &text, QString *value);
    /// One command of the loop; false when the loop must end.
    bool performCommand(QStringList &command);
    /// What the command of a kept reading was made into, kept in the reading's note and made
    /// now when the note is empty; null when the command is to be performed the ordinary way.
    PreparedCommand *preparedFor(std::shared_ptr<void> &note, const QStringList &command);
    /// The prepared command when it can be performed as such.
    PreparedCommand *usablePrepared(PreparedCommand &prepared);
    /// performCommand for a prepared command, with the same effects.
    bool performPrepared(PreparedCommand &prepared);
    /// A prepared "If a op b" (or "If a") whose a and b are numbers with their texts unmade:
    /// the comparison doIf makes, without making the texts unless the branch has no end and
    /// the command is shown. False when the command is no such If; it is then left alone.
    bool numericIf(PreparedCommand &prepared, QStringList &command, qsizetype unmadeTexts);
    /// What follows a prepared command's handler: false when the run must end. `byReader`
    /// when the handler read its arguments through the reader, which then checks that it
    /// read them all.
    bool finishPrepared(bool byReader);
    /// A line of an open material block.
    void materialBlockLine(QStringList &command, const QString &word);
    /// A variable setting, or the report of a command no handler takes; false when the loop
    /// must end.
    bool setVariableOrReport(QStringList &command, const QString &word);
    /// Whether the current run was started by a control script (asked of the window).
    bool runningScript();
    /// The statement of an If family when its condition is false: skips the branch, reporting
    /// `message` when the branch has no end.
    void skipFalseBranch(const QStringList &command, const char *message);
    void ifDefined(QStringList &command, bool wantDefined, bool askObjects, const char *message);
    void fillArrayVariable(QStringList &command, bool words);

    // Control scripts (ScriptCommands.cpp, ObjectCommands.cpp).
    /// Stores a value under an object name, replacing what was there.
    void storeObject(const QString &name, const ScriptValue &value);
    /// Stores a text in a variable (a "#" name, with indices when it has them); false after
    /// `message` when the name is not a valid variable name.
    bool storeVariable(const QString &name, const QString &text, const char *message, QStringList &command);
    /// What a name is given when a value is missing: a variable is removed, an object name gets
    /// the none value; false after `message` for a name that is neither.
    bool storeMissing(const QString &name, const char *message, QStringList &command);
    /// The class name of a value for error messages ("string-number" for texts and numbers).
    QString classNameOf(const ScriptValue &value);
    /// A text property of an object (read on the main thread when the application owns it).
    QString objectAttribute(const ScriptValue &value, const QStringList &atoms, qsizetype index);
    /// An object property, read the same way.
    ScriptValue objectObjectAttribute(const ScriptValue &value, const QString &name);
    /// The installed application, or null after reporting that there is none.
    ScriptApplication *scriptApplication(QStringList &command);
    /// The script's variables as a commands document takes them.
    QMap<QString, QString> scriptVariableMap() const;
    /// Waits, in 0.2 s steps while the run goes on, until the document stops processing;
    /// answers whether it still processes (the script was stopped first).
    bool waitWhileProcessing(const QPointer<CommandDocument> &document);
    /// The open commands document the target stands for, or null; main thread only.
    static CommandDocument *commandsDocumentOf(const ScriptValue &target);
    /// Script UserInput and Open in parts.
    void openDocumentFile(const QString &name, const QString &path);
    /// "The '%@' command can only be used on ..." checks of the object commands; main thread.
    bool targetIsResults(const ScriptValue &target);
    /// "class %@ does not respond to %@": a command on a target of another kind.
    void doesNotRespond(const ScriptValue &target, const char *word, QStringList &command);
    /// The target as a list or a dictionary; null after doesNotRespond when it is none.
    ISListType *listTarget(const ScriptValue &target, const char *word, QStringList &command);
    ISDictType *dictTarget(const ScriptValue &target, const char *word, QStringList &command);
    /// Reads the next argument as an object name; false after the reader's error, or after
    /// `message` when it is not a valid name.
    bool readObjectName(QString *name, const char *message, QStringList &command);
    /// The file of an export: the argument's script path when there is one, else the save panel
    /// with these options; null after an error, or after a cancel, which stops the script.
    QString exportPath(const QString &start, const QString &extension, const char *title, QStringList &command);
    /// Writes the output view of a commands document's window to `path`; reports a failure.
    /// For the script's own document (`ownScript`) without a window, this run's output is
    /// written, as batch mode holds it.
    void writeOutputOf(const QPointer<CommandDocument> &document, const QString &path, QStringList &command,
                       bool ownScript = false);
    /// The plot commands' checks up to the plot itself.
    void plotCommand(const ScriptValue &target, QStringList &command, bool timePlot);
    /// What timeplot and xyplot share once their arguments are read: "proceed" becomes "true"
    /// in the settings themselves; a plot document of `documentType` is opened for the results
    /// target on the main thread with every setting (`superpose`: an open one of these results
    /// may take the request); the worker waits in 0.1 s steps while it plots; its selected data
    /// set is stored under `name` as a list of its x list and y list (the none value without
    /// one); and the document is closed when "close" is there and is not "no".
    void runResultsPlot(const ScriptValue &target, const QString &name, ISDictType &settings,
                        const QString &documentType, bool superpose);
    /// The time plot branch of timeplot.
    void doTimePlotCommand(const ScriptValue &target, const QString &name, ISDictType &settings);
    /// xyplot: a mesh x-y plot; with "superpose" an open one of the same results takes the request.
    void doXYPlotCommand(const ScriptValue &target, const QString &name, ISDictType &settings);

    InterpretController *m_controller; ///< main thread only; null once detached
    QPointer<Document> m_scriptCommands;
    std::atomic<int> m_control{RunIdle};
    std::atomic<qint64> m_runStyle{0};
    std::unique_ptr<CommandParcer> m_parce;
    ReadInterface m_read;
    VariableTable m_variables;
    RunSettings m_run;
    QStringList m_origCmd;
    ScriptValue m_returnValue;
    /// Tokenized arguments by text: loops evaluate the same words again and again.
    QHash<QString, Expression> m_expressions;
    std::thread m_worker;
};
