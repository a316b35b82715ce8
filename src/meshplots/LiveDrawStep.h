// While a window is resized, the 2D and OpenGL views draw only every n-th element and particle
// so that a drawing takes about 0.35 s; n follows the time the last full drawing took.
#pragma once

namespace LiveDrawStep {

inline constexpr double TargetSeconds = 0.35;

/// The next step size from the seconds the last drawing at `step` took: it grows (at least by
/// one) above 0.35 s, shrinks (at least by one, never below 1) under 0.175 s, else stays.
int adjust(double drawTime, int step);

} // namespace LiveDrawStep
