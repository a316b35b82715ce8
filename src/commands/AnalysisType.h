// The kinds of analysis a commands file describes: the number every command, the solver input,
// the commands window and the results reader go by.
#pragma once

namespace AnalysisType {

/// Codes below 9 are FEA analyses, codes above 9 MPM analyses; 9 is never used.
enum Code : int {
    PlaneStrainFEA = 0,
    PlaneStressFEA = 1,
    AxisymmetricFEA = 2,
    PlaneStrainMPM = 10,
    PlaneStressMPM = 11, ///< the type of every run until an Analysis command says otherwise
    ThreeDMPM = 12,
    AxisymmetricMPM = 13,
};

/// What the window is told when a run ended by a stop or an error.
constexpr int Stopped = -1;

constexpr bool isFEA(int type)
{
    return type < 9;
}
constexpr bool isMPM(int type)
{
    return type > 9;
}

} // namespace AnalysisType
