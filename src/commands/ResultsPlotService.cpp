/*
 * Keeps one process-wide service pointer, swapped and read atomically.
 */
#include "commands/ResultsPlotService.h"

#include <atomic>

namespace {

std::atomic<ResultsPlotService *> installed{nullptr};

} // namespace

void ResultsPlotService::install(ResultsPlotService *service)
{
    // The last call wins; the replaced service is not deleted.
    installed = service;
}

ResultsPlotService *ResultsPlotService::shared()
{
    return installed;
}
