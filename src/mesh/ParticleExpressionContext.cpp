/*
 * Evaluates a user's expression for one particle at a time and tells beforehand whether the
 * archive holds the data it needs. The constructor hands the name table to PlotExpression, which
 * supplies the quantity codes that evaluate() loads through the particle and writes back by index
 * before computing the result. checkExpression and checkVariables are static and separate from
 * that path: they compare the names used with the archive's flags. evaluate() does not repeat this
 * check, so callers have to make it first if they want a refusal.
 */
#include "mesh/ParticleExpressionContext.h"

#include "mesh/MaterialPoint.h"
#include "results/ArchiveFormat.h"

#include <QCoreApplication>

#include <array>

namespace {

using Variable = ParticleExpressionContext::Variable;

// Names ending in R, Z, T or RZ are the axisymmetric names of x, y, hoop and xy.
constexpr std::array<Variable, 105> kVariables = {{
    {"#wpx", 113},   {"#wpy", 114},   {"#wpz", 115},    {"#c", 53},      {"#dcdx", 54},   {"#dcdy", 55},
    {"#dcdz", 56},   {"#rho", 50},    {"#dispx", 29},   {"#dispR", 29},  {"#dispy", 30},  {"#dispZ", 30},
    {"#dispz", 31},  {"#exxe", 7},    {"#eRRe", 7},     {"#eyye", 8},    {"#eZZe", 8},    {"#ezze", 10},
    {"#eTTe", 10},   {"#exye", 9},    {"#eRZe", 9},     {"#exze", 11},   {"#eyze", 12},   {"#xing", 69},
    {"#ener", 24},   {"#h1", 79},     {"#h2", 80},      {"#h3", 81},     {"#h4", 82},     {"#h5", 116},
    {"#h6", 117},    {"#h7", 118},    {"#h8", 119},     {"#h9", 120},    {"#h10", 121},   {"#h11", 122},
    {"#h12", 123},   {"#h13", 124},   {"#h14", 125},    {"#h15", 126},   {"#h16", 127},   {"#h17", 128},
    {"#h18", 129},   {"#h19", 130},   {"#kine", 23},    {"#m", 144},     {"#mat", 28},    {"#x0", 73},
    {"#y0", 74},     {"#z0", 75},     {"#plaste", 37},  {"#exxp", 13},   {"#eRRp", 13},   {"#eyyp", 14},
    {"#eZZp", 14},   {"#ezzp", 16},   {"#eTTp", 16},    {"#exyp", 15},   {"#eRZp", 15},   {"#exzp", 17},
    {"#eyzp", 18},   {"#pp", 53},     {"#dpdx", 54},    {"#dpdy", 55},   {"#dpdz", 56},   {"#x", 32},
    {"#R", 32},      {"#y", 33},      {"#Z", 33},       {"#z", 34},      {"#D", 71},      {"#wxy", 93},
    {"#wxz", 94},    {"#wyz", 95},    {"#exx", 87},     {"#eRR", 87},    {"#eyy", 88},    {"#eZZ", 88},
    {"#ezz", 90},    {"#eTT", 90},    {"#exy", 89},     {"#eRZ", 89},    {"#exz", 91},    {"#eyz", 92},
    {"#stre", 22},   {"#sxx", 1},     {"#sRR", 1},      {"#syy", 2},     {"#sZZ", 2},     {"#szz", 4},
    {"#sTT", 4},     {"#sxy", 3},     {"#sRZ", 3},      {"#sxz", 5},     {"#syz", 6},     {"#T", 72},
    {"#temp", 38},   {"#heate", 61},  {"#t", 51},       {"#velx", 19},   {"#velR", 19},   {"#vely", 20},
    {"#velZ", 20},   {"#velz", 21},   {"#wrke", 36},
}};

/// The names refused when a flag position of the particle flag string is 'N'.
struct Refusal
{
    // Index passed to ArchiveFormat::mpmFlag; the names are refused when the flag there is 'N'.
    int position;
    /// A second position whose 'N' refuses the names too (-1: none).
    int orPosition;
    // An initializer_list does not own its elements. The names stay valid because kRefusals is
    // initialised in place at file level, so its backing arrays live as long as the table.
    std::initializer_list<const char *> names;
};

// Matching is by name and not by quantity code, so every alias must be listed: "#exx" and "#eRR"
// share code 87 but need an entry each. The elastic and plastic names depend on two flags because
// MaterialPoint can derive either strain by combining both archived sets.
const Refusal kRefusals[] = {
    {ArchiveOrderIndex::VelocityPos, -1, {"#velx", "#velR", "#vely", "#velZ", "#velz"}},
    {ArchiveOrderIndex::StressPos, -1, {"#sxx", "#sRR", "#syy", "#sZZ", "#szz", "#sTT", "#sxy", "#sRZ", "#sxz", "#syz"}},
    {ArchiveOrderIndex::StrainPos, -1, {"#exx", "#eRR", "#eyy", "#eZZ", "#ezz", "#eTT", "#exy", "#eRZ", "#exz", "#eyz"}},
    {ArchiveOrderIndex::PlasticStrainPos,
     ArchiveOrderIndex::StrainPos,
     {"#exxe", "#eRRe", "#eyye", "#eZZe", "#ezze", "#eTTe", "#exye", "#eRZe", "#exze", "#eyze", "#exxp", "#eRRp",
      "#eyyp", "#eZZp", "#ezzp", "#eTTp", "#exyp", "#eRZp", "#exzp", "#eyzp"}},
    {ArchiveOrderIndex::ConcentrationPos, -1, {"#c", "#dcdx", "#dcdy", "#dcdz", "#pp", "#dpdx", "#dpdy", "#dpdz"}},
    {ArchiveOrderIndex::RotStrainPos, -1, {"#wxy", "#wxz", "#wyz"}},
    {ArchiveOrderIndex::DamageNormalPos, -1, {"#dnx", "#dny", "#dnz"}},
};

} // namespace

std::span<const Variable> ParticleExpressionContext::variables()
{
    return kVariables;
}

ParticleExpressionContext::ParticleExpressionContext(const QString &expression)
    : PlotExpression(expression, kVariables)
{
}

// Parses a temporary expression just to collect its names; nothing is evaluated and no particle is
// needed.
bool ParticleExpressionContext::checkExpression(const QString &expression, const ArchiveFormat &arch)
{
    QString text = expression;
    Expression parsed(Expression::removeWhiteSpaces(text));
    parsed.tokenizeExpr();
    return checkVariables(parsed.usedVariables(), arch);
}

// Goes through the rows whose data is missing and fails at the first name in use. With strain 'N'
// and plastic strain 'Y', "#exxe" is refused through the second position, while "#x" passes
// because no row lists it. Flags other than 'N' count as archived.
bool ParticleExpressionContext::checkVariables(const VariableTable &used, const ArchiveFormat &arch)
{
    for (const Refusal &r : kRefusals) {
        // The second flag is read only for a position of 0 or more, so the -1 marker never reaches
        // mpmFlag.
        const bool missing = arch.mpmFlag(r.position) == 'N' || (r.orPosition >= 0 && arch.mpmFlag(r.orPosition) == 'N');
        if (!missing)
            continue;
        for (const char *name : r.names) {
            if (used.contains(QString::fromLatin1(name)))
                return false;
        }
    }
    return true;
}

QString ParticleExpressionContext::notArchivedMessage()
{
    // Qt looks a translation up by context and source text together, so changing either one loses
    // the existing translations.
    return QCoreApplication::translate("MaterialPoint", "MPM expression is not valid");
}

QString ParticleExpressionContext::notArchivedInformation()
{
    return QCoreApplication::translate("MaterialPoint",
                                       "The expression references a variable that was not archived in these results.");
}

// Overwrites the values held in this object, so one context must not serve two threads at once.
double ParticleExpressionContext::evaluate(MaterialPoint &point, double angle, const ArchiveFormat &arch, int np,
                                           double time, const MaterialPointDocument &doc)
{
    const std::vector<int> &variableCodes = codes();
    // Index i links a code to its value slot: if the codes are 1 and 2, quantity 1 goes to slot 0
    // and quantity 2 to slot 1. Every slot is rewritten for each particle, otherwise the previous
    // particle's numbers would enter the result.
    for (size_t i = 0; i < variableCodes.size(); ++i) {
        double value = 0.0;
        // Every variable goes through the particle calculator, so the expression sees the same
        // rotated, unit-converted values as a plot of the single quantity.
        point.loadForPlot(variableCodes[i], angle, arch, np, time, &value, doc);
        setValue(qsizetype(i), value);
    }
    // This is the base class overload without arguments, kept visible by the using declaration in
    // the header.
    return evaluate();
}
