// What a mesh plot window shows. The value is fixed for the window's life and decides which
// option bit sets the window reads and which drawing context its model objects receive.
#pragma once

#include <QtGlobal>

enum PlotType : qint16 {
    /// MPM particles in the 2D view.
    PlotMPMParticles2D = 0,
    /// MPM results extrapolated to the background mesh, in the 2D view.
    PlotMPMMesh2D = 1,
    /// FEA results on the FEA mesh, in the 2D view.
    PlotFEAMesh2D = 2,
    /// MPM particles in the OpenGL view.
    PlotMPMParticles3D = 3,
};
