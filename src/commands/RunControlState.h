// Whether an interpretation is going on, and how it ended.
#pragma once

/// Read by the worker before every command and written by the window to stop a run.
enum RunControlState : int {
    RunRunning = 0,
    RunStoppedByError = 1,
    RunIdle = 2, ///< never started, finished, or stopped by the user or a Stop command
};
