// Results for the plot tests, made as a user's run makes them: a solver stand-in run on a
// solver input, its output saved as the results file beside the archives, and the file parsed.
#pragma once

#include "results/ResultsDocument.h"

#include <QString>

#include <memory>

/// Runs `program` ("TarvekMPM" or "TarvekFEA") on `input` in a fresh folder and writes its
/// output as "run.mpm" or "run.fea" there; the path, or empty after a test failure.
QString standinResults(const QString &program, const QString &input);
/// The parsed results document of a results file; null after a test failure.
std::unique_ptr<ResultsDocument> parseResults(const QString &path);
/// The solver input of one of the application's examples, as batch mode interprets it.
QString exampleInput(const QString &name);
/// The user defaults the application registers at launch.
void registerApplicationDefaults();
/// Runs the event loop until `done` holds or the time is up.
bool waitUntil(const std::function<bool()> &done, int milliseconds = 60000);
