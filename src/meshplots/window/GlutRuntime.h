// freeglut draws the solid shapes and the bitmap letters of the 3D view. It must be started once
// per process, and starting it without a display ends the process, so it is started only when an
// X display answers.
#pragma once

namespace GlutRuntime {

/// Starts freeglut the first time it is asked; whether it runs (false without a display, or on a
/// platform without windows, where the 3D view cannot be shown).
bool ready();

} // namespace GlutRuntime
