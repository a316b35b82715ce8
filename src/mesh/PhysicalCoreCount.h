// The number of physical processor cores, which bounds the parallel particle value loading.
#pragma once

#include <atomic>

/// Set once at launch (never below 1) and read by the loader threads.
extern std::atomic<int> PhysicalCoreCount;
