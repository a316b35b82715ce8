// What every test executable sets up before its tests run: private settings, data and cache
// folders, the application folder of the build, and an alert responder that records.
#pragma once

#include <QString>

class TestAlertResponder;

namespace TestEnvironment {

/// The recording responder installed for the whole run; tests queue answers and read records.
TestAlertResponder &alerts();
/// A fresh temporary folder per call, removed when the test run ends.
QString makeTempFolder();
/// The folder of the application in the build (build/bin), with its resources and binaries.
QString applicationFolder();
/// The share of one core the process takes while the event loop runs for `milliseconds`.
double cpuShareOfEventLoop(int milliseconds);

} // namespace TestEnvironment
