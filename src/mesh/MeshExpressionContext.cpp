/*
 * Holds the fixed table that pairs variable names with component codes and hands it to
 * PlotExpression together with the expression text.
 */
#include "mesh/MeshExpressionContext.h"

#include <array>

namespace {

using Variable = MeshExpressionContext::Variable;

// Two names may share a code: #sxx and #sRR both give 1002, so either spelling reaches the same
// component.
constexpr std::array<Variable, 39> kVariables = {{
    {"#dispx", 1006}, {"#dispR", 1006}, {"#dispy", 1007}, {"#dispZ", 1007}, {"#fx", 1019},   {"#fy", 1020},
    {"#esxx", 1015},  {"#esRR", 1015},  {"#esyy", 1016},  {"#esZZ", 1016},  {"#eszz", 1018}, {"#esTT", 1018},
    {"#esxy", 1017},  {"#esRZ", 1017},  {"#ener", 1021},  {"#x", 1023},     {"#R", 1023},    {"#y", 1024},
    {"#Z", 1024},     {"#D", 1030},     {"#exx", 1009},   {"#eRR", 1009},   {"#eyy", 1010},  {"#eZZ", 1010},
    {"#ezz", 1012},   {"#eTT", 1012},   {"#exy", 1011},   {"#eRZ", 1011},   {"#dudy", 1014}, {"#dvdx", 1013},
    {"#sxx", 1002},   {"#sRR", 1002},   {"#syy", 1003},   {"#sZZ", 1003},   {"#szz", 1005},  {"#sTT", 1005},
    {"#sxy", 1004},   {"#sRZ", 1004},   {"#T", 1031},
}};

} // namespace

std::span<const Variable> MeshExpressionContext::variables()
{
    // The span points into the constant table, so it stays valid for the whole run.
    return kVariables;
}

MeshExpressionContext::MeshExpressionContext(const QString &expression)
    : PlotExpression(expression, kVariables)
{
}
