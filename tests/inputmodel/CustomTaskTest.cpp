/*
 * Checks which name and value pairs the input model's custom tasks take, and the XML they then
 * write. The path is the same for each parameter case: a fresh task goes to schedule(), which
 * feeds it the pairs in order, compares each answer with the accepted flag, and returns the XML
 * for comparison with the text built by expected(). A task keeps its state between pairs, so the
 * order within a list matters and a refused pair must leave earlier values alone. The last test
 * leaves parameters aside and checks how linked tasks are owned and released.
 */
#include "inputmodel/AdjustTimeStep.h"
#include "inputmodel/GenericCustomTask.h"
#include "inputmodel/HistoryArchive.h"
#include "inputmodel/MaterialIDLookup.h"
#include "inputmodel/ReverseLoad.h"
#include "inputmodel/VTKArchive.h"
#include "inputmodel/xml/XMLElement.h"

#include <gtest/gtest.h>

namespace {

/// Two materials, "steel" and "glue".
struct TwoMaterials : MaterialIDLookup
{
    // Names match with exact case except "exterior", and anything unknown gives 0. Numeric text
    // such as "-2" also gives 0 here, so a task that accepts it cannot owe that to this lookup.
    qint32 readMatID(const QString &matID) override
    {
        if (matID == u"steel")
            return 1;
        if (matID == u"glue")
            return 2;
        return matID.compare(u"exterior", Qt::CaseInsensitive) == 0 ? -2 : 0;
    }
};

// One name and value pair with the answer setParameter should give. Only refusals need the third
// field written out.
struct Param
{
    const char *name;
    const char *value;
    bool accepted = true;
};

/// Gives the parameters to the task in order, checks each answer, and returns the task's
/// Schedule element as written into CustomTasks.
QString schedule(CustomTask &task, std::initializer_list<Param> params)
{
    TwoMaterials materials;
    for (const Param &p : params) {
        // A non-fatal check, so a wrong answer is reported with its pair and the remaining pairs
        // still reach the task.
        EXPECT_EQ(task.setParameter(QString::fromUtf8(p.name), QString::fromUtf8(p.value), materials), p.accepted)
            << task.taskName().toStdString() << " " << p.name << " = " << p.value;
    }
    XMLElement parent(QStringLiteral("CustomTasks"));
    task.addTaskNode(&parent);
    return parent.xmlString();
}

// The name goes in unescaped, so a caller whose task name holds markup characters must pass the
// escaped form. The closing CustomTasks tag follows directly on the Schedule one, with no line
// break.
QString expected(const char *name, const char *parameters)
{
    return QStringLiteral("<CustomTasks>\n    <Schedule name='") + QString::fromUtf8(name) + QStringLiteral("'>")
        + QString::fromUtf8(parameters) + QStringLiteral("\n    </Schedule></CustomTasks>");
}

} // namespace

TEST(CustomTask, ReverseLoadParameters)
{
    // With nothing set, the default length of 10 is still written.
    ReverseLoad plain;
    EXPECT_EQ(schedule(plain, {}), expected("ReverseLoad", "\n      <Parameter name='maxLength'>10</Parameter>"));

    ReverseLoad crack;
    // Names and style words match in any case, and "HOLD" becomes style 1. The refused "Pause"
    // leaves that 1 in place. A hold of 0 is accepted but not written, and "4.5mm" is cut to its
    // leading number, 4.5.
    EXPECT_EQ(schedule(crack,
                  {{"Style", "HOLD"}, {"style", "Pause", false}, {"hold", "0"}, {"CrackNumber", "2"},
                      {"maxlength", "4.5mm"}, {"debondedLength", "1"}, {"size", "3", false}}),
        expected("ReverseLoad",
            "\n      <Parameter name='style'>1</Parameter>"
            "\n      <Parameter name='crackNumber'>2</Parameter>"
            "\n      <Parameter name='maxLength'>4.5</Parameter>"
            "\n      <Parameter name='debondedLength'>1</Parameter>"));

    ReverseLoad global;
    // The output has its own order: style and hold come first although they were given last. Once
    // a global quantity is set, maxValue and minValue are written and the default maxLength is
    // not.
    EXPECT_EQ(schedule(global,
                  {{"quantity", "sxx"}, {"material", "glue"}, {"maxvalue", "5"}, {"minvalue", "1"}, {"hold", "2.5"},
                      {"style", "abort"}}),
        expected("ReverseLoad",
            "\n      <Parameter name='style'>3</Parameter>"
            "\n      <Parameter name='hold'>2.5</Parameter>"
            "\n      <Parameter name='global sxx'/>"
            "\n      <Parameter name='mat'>2</Parameter>"
            "\n      <Parameter name='maxValue'>5</Parameter>"
            "\n      <Parameter name='minValue'>1</Parameter>"));

    // A reaction quantity names its condition by a negative number in place of a material.
    ReverseLoad reaction;
    EXPECT_EQ(schedule(reaction, {{"quantity", "reactionx"}, {"material", "-2"}, {"material", "3", false}}),
        expected("ReverseLoad",
            "\n      <Parameter name='global reactionx'/>"
            "\n      <Parameter name='mat'>3</Parameter>"
            "\n      <Parameter name='maxValue'>10</Parameter>"));
    ReverseLoad notReaction;
    // "reactionxy" merely starts like a reaction quantity, so negative conditions stay refused,
    // even "exterior", which the lookup turns into -2. The returned XML is ignored because
    // schedule() itself checks the answers.
    schedule(notReaction, {{"quantity", "reactionxy"}, {"material", "-2", false}, {"material", "exterior", false}});
    ReverseLoad shortName;
    // The bare word without a direction does not count as a reaction quantity either.
    schedule(shortName, {{"quantity", "reaction"}, {"material", "-2", false}});
}

TEST(CustomTask, VTKAndHistoryArchiveParameters)
{
    VTKArchive vtk;
    // Parameters come out in the order given. Times need a number, so empty text is refused while
    // "0.5ms" gives 0.5, and 3.7 is cut to material 3. Quantities such as velocity drop their
    // value, but history and volumegradient need a usable one: "0", empty text and the unknown
    // "lead" are refused. "VolumeGradient" keeps the case it was given, whereas "ArchiveTime" is
    // written as archiveTime.
    EXPECT_EQ(schedule(vtk,
                  {{"archiveTime", "", false}, {"ArchiveTime", "0.5ms"}, {"firstarchivetime", "2"},
                      {"selectMaterial", "3.7"}, {"selectmaterial", "", false}, {"velocity", "anything"},
                      {"history:3", "2"}, {"history:1", "0", false}, {"history", "", false},
                      {"volumegradient:2", "glue"}, {"VolumeGradient", "steel"}, {"volumegradient", "lead", false},
                      {"Stress<", "1"}}),
        expected("VTKArchive",
            "\n      <Parameter name='archiveTime'>0.5</Parameter>"
            "\n      <Parameter name='firstArchiveTime'>2</Parameter>"
            "\n      <Parameter name='selectMaterial'>3</Parameter>"
            "\n      <Parameter name='velocity'/>"
            "\n      <Parameter name='history:3'>2</Parameter>"
            "\n      <Parameter name='volumegradient:2'>2</Parameter>"
            "\n      <Parameter name='VolumeGradient'>1</Parameter>"
            "\n      <Parameter name='Stress&lt;'/>"));

    HistoryArchive history;
    // Numeric names are taken and their values dropped, so "x" and empty text both work. The
    // archive time keeps its place between them.
    EXPECT_EQ(schedule(history, {{"3", "x"}, {"temperature", "1", false}, {"ArchiveTime", "1"}, {"12", ""}}),
        expected("HistoryArchive",
            "\n      <Parameter name='3'/>"
            "\n      <Parameter name='archiveTime'>1</Parameter>"
            "\n      <Parameter name='12'/>"));
}

TEST(CustomTask, AdjustTimeStepAndGenericParameters)
{
    AdjustTimeStep adjust;
    // Empty text is refused for adjustTime but gives 0 for verbose. Other names are kept as given:
    // an empty value stays an empty element, and "1.5e3" is rewritten as the number 1500.
    EXPECT_EQ(schedule(adjust,
                  {{"adjustTime", "", false}, {"AdjustTime", "0.1"}, {"velocitycfl", "0.5"}, {"MaxIncrease", "2"},
                      {"verbose", ""}, {"Other", ""}, {"other2", "1.5e3"}}),
        expected("AdjustTimeStep",
            "\n      <Parameter name='adjustTime'>0.1</Parameter>"
            "\n      <Parameter name='velocityCFL'>0.5</Parameter>"
            "\n      <Parameter name='maxIncrease'>2</Parameter>"
            "\n      <Parameter name='verbose'>0</Parameter>"
            "\n      <Parameter name='Other'></Parameter>"
            "\n      <Parameter name='other2'>1500</Parameter>"));

    GenericCustomTask generic(QStringLiteral("My'Task"));
    // Values stay text here, so "1e-3 units" is neither cut nor reformatted. Escaping happens on
    // writing, for the task name as well as for the value.
    EXPECT_EQ(schedule(generic, {{"Alpha", "1e-3 units"}, {"beta", ""}, {"gamma", "a<b"}}),
        expected("My&apos;Task",
            "\n      <Parameter name='Alpha'>1e-3 units</Parameter>"
            "\n      <Parameter name='beta'></Parameter>"
            "\n      <Parameter name='gamma'>a&lt;b</Parameter>"));
}

TEST(CustomTask, ChainIsWalkedInOrderAndReleasedWithoutRecursion)
{
    auto first = std::make_shared<ReverseLoad>();
    // A plain pointer that owns nothing. It stays valid because first holds the head and each task
    // holds the one after it.
    CustomTask *last = first.get();
    for (int i = 0; i < 100000; ++i) {
        last->setNextTask(std::make_shared<GenericCustomTask>(QStringLiteral("T%1").arg(i)));
        last = last->nextTask().get();
    }
    EXPECT_EQ(first->nextTask()->taskName(), QStringLiteral("T0"));
    EXPECT_EQ(last->taskName(), QStringLiteral("T99999"));
    EXPECT_EQ(last->nextTask(), nullptr);

    // Moves ownership of the other 100000 tasks out of first, so that the reset below really
    // destroys them. Destroying them by nested destructor calls would take stack space for each
    // task and could overflow it.
    std::shared_ptr<CustomTask> rest = first->takeNextTask();
    EXPECT_EQ(first->nextTask(), nullptr);
    EXPECT_EQ(rest->taskName(), QStringLiteral("T0"));
    rest.reset(); // a long chain goes one task at a time
}
