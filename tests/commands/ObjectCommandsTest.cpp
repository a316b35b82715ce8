// Control scripts without windows: named lists and dictionaries, the object commands on them,
// the "@" words of script objects and the paths of script commands.
#include "RecordingController.h"

#include "commands/RunServer.h"
#include "platform/Document.h"

#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

/// One control script (the "Script" line is added) and how it must end.
struct ScriptCase
{
    const char *name;
    // Lines end in a newline. Words with a leading # are variables, and a word with a leading @
    // asks an object for a value.
    const char *text;
    const char *output; ///< what WriteLine printed
    const char *error;  ///< the one error, or null for a script that runs through
};

// Runs each case in a fresh interpretation, so objects and variables made by one script cannot
// help the next. The Document is shared by the cases and outlives them all, since each window only
// holds a pointer to it.
void runScriptCases(std::initializer_list<ScriptCase> cases)
{
    Document script;
    script.setFilePath(TestEnvironment::makeTempFolder() + "/script.kvcmd");
    for (const ScriptCase &c : cases) {
        Interpretation run;
        // Assigned before the server is made and the script started, so the document is in place
        // for both.
        run.window.document = &script;
        run.server = RunServer::initWithController(&run.window);
        run.run("Script\n" + QString::fromUtf8(c.text));
        // Output is compared for failing scripts too: an empty string there means that nothing was
        // printed before the error.
        EXPECT_EQ(run.window.output.toStdString(), c.output) << c.name;
        // A std::string must not be compared with a null pointer, so a case without an error is
        // compared with an empty text.
        EXPECT_EQ(run.firstError().toStdString(), c.error ? c.error : "") << c.name;
        EXPECT_FALSE(run.window.offMainThread) << c.name;
    }
}

} // namespace

// Indices count from 0 and have to be below the count, so even @E.0 fails on an empty list.
// WriteLine puts a tab between its values. Texts and numbers in a list share one class,
// string-number, and print directly, while an element that is itself an object has to be asked for
// a property.
TEST(ObjectCommands, ListsAndTheirAtWords)
{
    // In the case with the variable, #n holds L, so @#n.count becomes @L.count and prints 1. None
    // can be used without being created and has the class none. An unknown name, in contrast, is
    // an error. The names 1L and 1D are refused because an object name cannot start with a digit.
    runScriptCases({
        {"count, element, class", "CreateList L, a, b, 0.1\nWriteLine @L.count, @L.length, @L.1, @L.2.class, @L.class\n",
         "3\t3\tb\tstring-number\tlist\n", nullptr},
        {"empty list count", "CreateList E\nWriteLine @E.count\n", "0\n", nullptr},
        {"index at the end", "CreateList E\nWriteLine @E.0\n", "", "list index is out of bounds."},
        {"word that is no locator", "CreateList E\nWriteLine @E.first\n", "",
         "list objects must be followed by a valid locator or by list property."},
        {"element that is a list needs a property", "CreateList E\nCreateList L, E\nWriteLine @L.0\n", "",
         "object expression is lacking a property"},
        {"element that is a dictionary", "CreateDictionary D\nCreateList L, D\nWriteLine @L.0.class, @L.0.count\n",
         "dictionary\t0\n", nullptr},
        // Lists answer their own "@" words only where they are named.
        {"element that is a list", "CreateList E\nCreateList L, E\nWriteLine @L.0.count\n", "",
         "class list does not have requested property"},
        {"object named by a variable", "CreateList L, a\n#n = \"L\"\nWriteLine @#n.count\n", "1\n", nullptr},
        {"unknown object", "WriteLine @nothing.count\n", "", "Script object in @ expression invalid."},
        {"one atom", "CreateList L\nWriteLine @L\n", "", "An incomplete @ expression."},
        {"unknown property", "CreateDictionary D\nWriteLine @D.frob\n", "",
         "class dictionary does not have requested property"},
        {"none", "WriteLine @None.class\n", "none\n", nullptr},
        {"bad list name", "CreateList 1L\n", "", "First parameter in CreateList must be a valid object variable name"},
        {"bad dictionary name", "CreateDictionary 1D\n", "",
         "First parameter in CreateDictionary must be a valid object variable name"},
    });
}

// The target must suit the kind of value: a text goes into a variable such as #x, an object into
// an object name, and the wrong pairing is an error for both get and pop. Pop takes the last
// element. On an empty list an object name receives none, while a word that is neither kind of
// name is still refused. Get without an index gives the list a second name and makes no copy: a
// string added through M raises the count of L to 2.
TEST(ObjectCommands, ListCommands)
{
    // An insert index may equal the count: b at 1 gives a, b, then c at 0 gives c, a, b. Remove
    // needs an index below it. Sublist stops before its end index, so 1, 3 on four elements gives
    // b and c; 2, 2 is empty, 3, 9 is cut to one element, and no end means the rest. In the add
    // case M grows from x, y to 3 with L as an object, to 4 with the a of L, and to 8 when its own
    // four elements are appended. The unknown name nothing adds no element.
    runScriptCases({
        {"get a text element", "CreateList L, a, b\nL.1.get \"#x\"\nWriteLine #x\n", "b\n", nullptr},
        {"get a number element", "CreateDictionary D\nD.setnumberforkey 0.1, n\nD.get V, allValues\nV.0.get \"#x\"\n"
                                 "WriteLine #x, @V.0.class\n",
         "0.1\tstring-number\n", nullptr},
        {"get a list element", "CreateList E, x, y\nCreateList L, a, E\nL.1.get M\nWriteLine @M.count\n", "2\n", nullptr},
        {"get an element into a bad name", "CreateList L, a\nL.0.get x\n", "",
         "First parameter in get command for a string must be a valid variable name"},
        {"index from a variable", "CreateList L, a, b\n#i = 1\nL.#i.get \"#x\"\nWriteLine #x\n", "b\n", nullptr},
        {"index out of bounds", "CreateList L, a\nL.1.get \"#x\"\n", "",
         "Command targeting a list has index that is out of bounds."},
        {"no list command", "CreateList L\nL.frob\n", "",
         "Command targeting a list object must be followed by valid locator or list command"},
        {"unknown command on an element", "CreateList L, a\nL.0.frob\n", "", "Unrecognized object command"},
        {"empty command", "CreateList L\nL.\n", "", "Object command is empty"},
        {"name of ten characters is no object", "CreateList abcdefghij\nabcdefghij.sort\n", "",
         "Unknown command encountered:"},
        {"insertstring at the end appends", "CreateList L, a\nL.insertstring b, 1\nL.insertstring c, 0\n"
                                            "L.join \"#j\", \"-\"\nWriteLine #j\n",
         "c-a-b\n", nullptr},
        {"insertstring beyond the end", "CreateList L, a\nL.insertstring b, 2\n", "",
         "insert index for a list is out of bounds"},
        {"remove at the end", "CreateList L, a\nL.remove 1\n", "", "remove index for a list is out of bounds"},
        {"remove", "CreateList L, a, b\nL.remove 0\nL.join \"#j\"\nWriteLine #j\n", "b\n", nullptr},
        {"insertobject", "CreateList L, a\nCreateDictionary D\nL.insertobject D, 0\nWriteLine @L.0.class, @L.1\n",
         "dictionary\ta\n", nullptr},
        {"insertobject of nothing", "CreateList L\nL.insertobject nothing, 0\n", "", "Invalid object variable"},
        {"add texts, objects and lists", "CreateList L, a\nCreateList M\nM.addstring x, y\nM.addobject L, nothing\n"
                                         "M.addlist L, M, nothing\nWriteLine @M.count, @M.3, @M.4\n",
         "8\ta\tx\n", nullptr},
        {"sort without case", "CreateList L, b, A, c\nL.sort\nL.join \"#j\", \",\"\nWriteLine #j\n", "A,b,c\n", nullptr},
        {"join into a bad name", "CreateList L\nL.join j\n", "",
         "First parameter in join command for a string must be a valid variable name"},
        {"sublist", "CreateList L, a, b, c, d\nL.sublist S, 1, 3\nL.sublist T, 2, 2\nL.sublist U, 3, 9\n"
                    "L.sublist V, 2\nWriteLine @S.0, @S.count, @T.count, @U.count, @V.count\n",
         "b\t2\t0\t1\t2\n", nullptr},
        {"sublist from below zero", "CreateList L, a\nL.sublist S, -1\n", "",
         "Second parameter in subList command must be integer >= 0"},
        {"sublist into a bad name", "CreateList L, a\nL.sublist 1S, 0\n", "",
         "First parameter in subList command must be a valid object variable name"},
        {"sublist of a text", "CreateList L, a\nL.0.sublist S, 0\n", "", "class string-number does not respond to subList"},
        {"pop a text", "CreateList L, a, b\nL.pop \"#x\"\nWriteLine #x, @L.count\n", "b\t1\n", nullptr},
        {"pop an object", "CreateList E\nCreateList L, E\nL.pop P\nWriteLine @P.class\n", "list\n", nullptr},
        {"pop an empty list into an object name", "CreateList L\nL.pop P\nWriteLine @P.class\n", "none\n", nullptr},
        {"pop a text into an object name", "CreateList L, a\nL.pop P\n", "",
         "Popped element is a string but first parameter is not a valid variable name"},
        {"pop an object into a variable", "CreateList E\nCreateList L, E\nL.pop \"#x\"\n", "",
         "Popped element is an object but first parameter is not a valid object variable name"},
        {"pop an empty list into a bad name", "CreateList L\nL.pop 1x\n", "",
         "First parameter to pop command must be valid variable or object name"},
        {"pop of a dictionary", "CreateDictionary D\nCreateList L, D\nL.0.pop x\n", "",
         "class dictionary does not respond to pop"},
        {"get another name for the list", "CreateList L, a\nL.get M\nM.addstring b\nWriteLine @L.count\n", "2\n", nullptr},
        {"runremote", "None.runremote\n", "", "The 'runremote' command is only available in CorvantaViz."},
        {"arguments beyond those read are no warning", "CreateList L, a, b\nL.remove 0, 9\nL.join \"#j\", \",\", x\nWriteLine #j\n",
         "b\n", nullptr},
    });
}

// Run by hand and not through runScriptCases, because the variables have to be looked at after the
// script has ended.
TEST(ObjectCommands, PopOfAnEmptyListRemovesTheVariable)
{
    Document script;
    script.setFilePath(TestEnvironment::makeTempFolder() + "/script.kvcmd");
    Interpretation run;
    run.window.document = &script;
    run.server = RunServer::initWithController(&run.window);
    // Both variables are given values first, so their absence afterwards means removal and not
    // that they never existed. A pop from an empty list and a lookup of a missing key are expected
    // to act alike here.
    run.run("Script\n#v = 1\n#w = 2\nCreateList L\nL.pop \"#v\"\nCreateDictionary D\nD.valueforkey \"#w\", nokey\n");
    EXPECT_TRUE(run.firstError().isNull()) << qPrintable(run.firstError());
    EXPECT_FALSE(run.server->variables().contains(QStringLiteral("#v")));
    EXPECT_FALSE(run.server->variables().contains(QStringLiteral("#w")));
}

// The setters take the value first and the key second. Numbers are stored by value, so 2.50 prints
// as 2.5 and abc becomes 0. A missing key is no error: an object name receives none. As with
// lists, a text needs a variable as its target and an object needs an object name.
TEST(ObjectCommands, DictionariesAndObjectReferences)
{
    // GetObject follows a path: L.0 gives the inner list, and L.1, which is a text, gives none
    // without an error. In the case with variables "#n.#i" becomes L.0 and "^#n" leads to L, and
    // both lists hold one element. The commands at the end belong to command or results documents.
    // A dictionary refuses them with a message of their own and not with the general one for an
    // unknown command.
    runScriptCases({
        {"values by kind", "CreateDictionary D\nD.setstringforkey hello, s\nD.setnumberforkey 2.50, n\n"
                           "CreateList L, a\nD.setobjectforkey L, l\nD.valueforkey \"#s\", s\nD.valueforkey \"#n\", n\n"
                           "D.valueforkey M, l\nWriteLine #s, #n, @M.count, @D.count\n",
         "hello\t2.5\t1\t3\n", nullptr},
        {"a text number key stays a number", "CreateDictionary D\nD.setnumberforkey abc, n\nD.valueforkey \"#n\", n\n"
                                             "WriteLine #n\n",
         "0\n", nullptr},
        {"missing value into an object name", "CreateDictionary D\nD.valueforkey M, nokey\nWriteLine @M.class\n",
         "none\n", nullptr},
        {"missing value into a bad name", "CreateDictionary D\nD.valueforkey 1x, nokey\n", "",
         "First parameter in valueForKey command must be valid variable or object name"},
        {"text value into an object name", "CreateDictionary D\nD.setstringforkey a, k\nD.valueforkey M, k\n", "",
         "First parameter in valueForKey command for a string must be a valid variable name"},
        {"object value into a variable", "CreateDictionary D\nCreateList L\nD.setobjectforkey L, k\nD.valueforkey \"#x\", k\n", "",
         "First parameter in valueForKey command for an object must be a valid object name"},
        {"remove a key", "CreateDictionary D\nD.setstringforkey a, k\nD.removevalueforkey k\nWriteLine @D.count\n", "0\n",
         nullptr},
        {"set number without arguments", "CreateDictionary D\nD.setnumberforkey\n", "",
         "First parameter for setNumberForKey must be a numeric expression"},
        {"set object of nothing", "CreateDictionary D\nD.setobjectforkey nothing, k\n", "",
         "First parameter to setObjectForKey command must ba valid object."},
        {"dictionary command on a list", "CreateList L, a\nL.0.valueforkey \"#x\", k\n", "",
         "class string-number does not respond to valueforkey"},
        {"object property", "CreateDictionary D\nD.setstringforkey a, k\nD.get K, sortedKeys\nWriteLine @K.0\n", "k\n",
         nullptr},
        {"missing object property", "CreateDictionary D\nD.get K, frob\n", "",
         "class dictionary does not have requested object property"},
        {"object into a variable", "CreateDictionary D\nD.get \"#x\"\n", "",
         "First parameter in get command for an object must be a valid object variable name"},
        {"GetObject of a list element", "CreateList E, x\nCreateList L, E, t\nGetObject G, L.0\nGetObject H, L.1\n"
                                        "WriteLine @G.count, @H.class\n",
         "1\tnone\n", nullptr},
        {"GetObject through variables", "CreateList E, x\nCreateList L, E\n#n = \"L\"\n#i = 0\nGetObject G, \"#n.#i\"\n"
                                        "GetObject H, \"^#n\"\nWriteLine @G.count, @H.count\n",
         "1\t1\n", nullptr},
        {"GetObject into a bad name", "GetObject 9, None\n", "",
         "First parameter in GetObject command must be a valid object variable name"},
        {"interpret on a list", "CreateDictionary L\nL.interpret\n", "",
         "The 'interpret' command can only be used on command documents."},
        {"run on a list", "CreateDictionary L\nL.run R, out.fea\n", "", "The 'run' command can only be used on command documents."},
        {"export on a list", "CreateDictionary L\nL.export\n", "", "The 'export' command can be only used on command documents."},
        {"findnode on a list", "CreateDictionary L\nL.findnode \"#n\", 0, 0\n", "",
         "The 'FindNode' command can only be used on results documents."},
        {"plottable on a list", "CreateDictionary L\nL.plottable\n", "",
         "The 'plottable' command can only be used on results documents."},
        {"timeplot on a list", "CreateDictionary L\nL.timeplot P, D\n", "",
         "The 'timeplot' command can only be used on results documents."},
        {"xyplot on a list", "CreateDictionary L\nL.xyplot P, D\n", "", "The 'XYPlot' command can only be used on results documents."},
        {"crackclosure on a list", "CreateDictionary L\nL.crackclosure C, 1\n", "",
         "The 'CrackClosure' command can only be used on results documents."},
    });
}

// An index is made of digits alone: a sign, a letter or a leading space makes the word no index,
// and leading zeros are dropped, so 007 is 7. A number too large for the type becomes the largest
// qsizetype. It remains an index and can be reported as out of bounds, where an overflow might
// wrap to a valid one.
TEST(ObjectCommands, IndexWords)
{
    const struct
    {
        const char *word;
        // An optional keeps a word that is no index apart from the index 0.
        std::optional<qsizetype> index;
    } cases[] = {
        {"", std::nullopt}, {"0", 0}, {"007", 7}, {"12", 12}, {"-1", std::nullopt}, {"1a", std::nullopt},
        {" 1", std::nullopt}, {"99999999999999999999999", std::numeric_limits<qsizetype>::max()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RunServer::decodeIndex(QString::fromUtf8(c.word)), c.index) << c.word;

    // A name starts with a letter, and digits and underscores may follow.
    for (const char *name : {"a", "Ab_9", "z_"})
        EXPECT_TRUE(RunServer::validObjectName(QString::fromUtf8(name))) << name;
    // The dot separates an object from its locator and # marks a variable, so neither can be part
    // of a name. The last word shows that only ASCII letters count.
    for (const char *name : {"", "_a", "9a", "a.b", "#a", "a-b", "é"})
        EXPECT_FALSE(RunServer::validObjectName(QString::fromUtf8(name))) << name;
}

// A relative path is appended to scriptRoot. What exists on disk must be of the kind asked for,
// but nothing has to exist: missing/new.txt is accepted although its folder is not there.
TEST(ObjectCommands, ScriptPaths)
{
    // The slash at the end matters, since the expected paths are made by plain concatenation.
    const QString root = TestEnvironment::makeTempFolder() + "/";
    // The cases that tell a file from a folder need both to exist on disk, so the test stops if
    // either cannot be made.
    ASSERT_TRUE(QDir(root).mkdir("sub"));
    QFile file(root + "data.txt");
    // Opening for writing creates the file. It can stay empty, because only its presence and kind
    // count.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    const struct
    {
        const char *path;
        bool folder;
        QString full; ///< null when refused
        const char *error;
    } cases[] = {
        {"", false, QString(), "Empty path name in open command."},
        {"/", false, QString(), "Incomplete full path name in open command."},
        {"data.txt", false, root + "data.txt", nullptr},
        {"missing/new.txt", false, root + "missing/new.txt", nullptr},
        {"sub", true, root + "sub", nullptr},
        {"data.txt", true, QString(), "A specified folder name exists but is not a folder."},
        {"sub", false, QString(), "A specified file name exists but is a folder."},
    };
    for (const auto &c : cases) {
        RecordingController window;
        // Server and window are new for each path, so the first error in the window belongs to
        // this case.
        std::shared_ptr<RunServer> server = RunServer::initWithController(&window);
        server->initRunSettings(nullptr);
        server->runSettings().scriptRoot = root;
        // The command is passed along for the error report. The call for the absolute path gives
        // null instead, as no error is expected there.
        const QStringList command{"Open", "x", c.path};
        EXPECT_EQ(server->scriptPath(QString::fromUtf8(c.path), c.folder, &command), c.full) << c.path;
        EXPECT_EQ(window.errors.isEmpty() ? QString() : window.errors.first().message,
                  c.error ? QString::fromUtf8(c.error) : QString())
            << c.path;
        // Releases what initRunSettings set up, while the window the server points to still
        // exists.
        server->deallocRunSettings();
    }
    // An absolute path is taken as it stands.
    RecordingController window;
    std::shared_ptr<RunServer> server = RunServer::initWithController(&window);
    // No scriptRoot is set in this run, so the result can come only from the path itself.
    server->initRunSettings(nullptr);
    EXPECT_EQ(server->scriptPath(root + "data.txt", false, nullptr), root + "data.txt");
    server->deallocRunSettings();
}
