/*
 * Defines the shared core count, which reads as 1 until it is set.
 */
#include "mesh/PhysicalCoreCount.h"

std::atomic<int> PhysicalCoreCount{1};
