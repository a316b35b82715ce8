// The shortcut for expressions that are all numbers: the tokens compiled once into steps over
// doubles, run against the numbers the variable table keeps beside its texts.
#pragma once

#include "language/Atomic.h"
#include "language/VariableTable.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

/// Made only for expressions whose value is a number and whose every step is plain arithmetic
/// (numbers, "#" variables and bare words without indices, + - * / ^, a leading sign,
/// parentheses and the math functions but rand), so that running it gives exactly the number
/// the token-by-token evaluation gives: the same operations on the same operands, a
/// parenthesised number kept at its "%.8g" precision. A variable or word that is missing or
/// does not begin with a number makes the run decline, and the caller evaluates the plain way,
/// which also gives the messages.
class NumericProgram
{
public:
    /// What one copy of an expression remembers between runs: where its variables live in the
    /// table it ran against last. Never shared between threads.
    struct Cache
    {
        const VariableTable *table = nullptr;
        std::uint64_t stamp = 0;
        std::vector<const VariableTable::Entry *> entries;
        std::vector<double> stack;
    };

    /// The program of the tokens, or none when they are not all plain arithmetic.
    static std::optional<NumericProgram> compile(const std::vector<Atomic> &tokens);

    /// Runs against the table; false (with `result` left alone) when a variable is missing or
    /// not a number.
    bool run(const VariableTable &variables, Cache &cache, double *result) const;

private:
    enum class Op : std::uint8_t { Constant, Variable, Negate, Add, Subtract, Multiply, Divide, Power, Round,
        Function1, Function2 };
    struct Step
    {
        Op op = Op::Constant;
        FunctionCode fxn = FunctionCode::None;
        int variable = 0;
        double value = 0;
    };
    class Compiler;

    std::vector<Step> m_steps;
    /// The table keys of the variables, by their index in the steps.
    std::vector<QString> m_keys;
    int m_depth = 0;
};
