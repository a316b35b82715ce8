// The custom task commands: the chain in command order and the parameters of its newest task.
#include "CommandDriver.h"

#include "commands/AnalysisType.h"

#include <gtest/gtest.h>

// Runs lines of command text through CommandDriver on an analysis of a given type, then compares
// either the task chain it builds, as XML, or the one message that stops the run. A CustomTask
// line opens a task and the Parameter lines after it go to that task until the next CustomTask, so
// the order of the lines decides which schedule receives which parameter.
TEST(CustomTaskCommands, TasksInCommandOrder)
{
    CommandDriver driver(AnalysisType::PlaneStressMPM);
    // Added before the commands run because "Parameter material glue" looks the ID up; as the
    // first material it is written as mat 1.
    driver.addMaterial(QStringLiteral("glue"));
    EXPECT_TRUE(driver.perform({"CustomTask ReverseLoad", "Parameter quantity sxx", "Parameter material glue",
        "CustomTask MyTask", "Parameter Alpha", "Parameter Beta 2", "CustomTask ADJUSTTIMESTEP", "Parameter verbose"}));
    // Known names take their standard spelling (ADJUSTTIMESTEP gives AdjustTimeStep), while MyTask
    // and its parameters stay as typed. ReverseLoad writes maxValue 10 and verbose becomes 0
    // though no command gives those values.
    EXPECT_EQ(driver.tasks(),
        "<CustomTasks>"
        "\n    <Schedule name='ReverseLoad'>"
        "\n      <Parameter name='global sxx'/>\n      <Parameter name='mat'>1</Parameter>"
        "\n      <Parameter name='maxValue'>10</Parameter>"
        "\n    </Schedule>"
        "\n    <Schedule name='MyTask'>"
        "\n      <Parameter name='Alpha'></Parameter>\n      <Parameter name='Beta'>2</Parameter>"
        "\n    </Schedule>"
        "\n    <Schedule name='AdjustTimeStep'>\n      <Parameter name='verbose'>0</Parameter>\n    </Schedule>"
        "</CustomTasks>");
}

TEST(CustomTaskCommands, Messages)
{
    // Refusals quote the parameter as the user typed it, hence 'Style' beside 'volumegradient'.
    runCommandCases({
        {"parameter first", AnalysisType::PlaneStressMPM, {"Parameter style hold"},
            "'Parameter' not allowed except after a 'CustomTask'"},
        {"refused value", AnalysisType::PlaneStressMPM, {"CustomTask ReverseLoad", "Parameter Style Pause"},
            "Parameter 'Style' not allowed in current task or invalid value"},
        {"unknown material", AnalysisType::PlaneStressMPM, {"CustomTask VTKArchive", "Parameter volumegradient lead"},
            "Parameter 'volumegradient' not allowed in current task or invalid value"},
        {"history name", AnalysisType::PlaneStressMPM, {"CustomTask HistoryArchive", "Parameter temperature 1"},
            "Parameter 'temperature' not allowed in current task or invalid value"},
        {"FEA", AnalysisType::PlaneStressFEA, {"CustomTask ReverseLoad"},
            "The 'CustomTask' command can only be used for MPM analyses."},
        {"no name", AnalysisType::PlaneStressMPM, {"CustomTask"}, "<CustomTask> command needs more than 0 arguments."},
        {"parameter without name", AnalysisType::PlaneStressMPM, {"CustomTask X", "Parameter"},
            "<Parameter> command needs more than 0 arguments."},
    });
}
