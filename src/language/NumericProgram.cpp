#include "language/NumericProgram.h"

#include "language/Expression.h"
#include "language/NumericStart.h"
#include "language/StringHelpers.h"

#include <algorithm>
#include <cmath>

namespace {

/// A node of the tree of one expression: a leaf (constant or variable) or an operation on
/// the nodes `left` and `right`.
struct Node
{
    int op = 0;
    FunctionCode fxn = FunctionCode::None;
    int variable = 0;
    double value = 0;
    int left = -1;
    int right = -1;
    /// The longest way down to a leaf.
    int height = 1;
};

/// Programs are made by recursion over the groups and the tree; deeper expressions (rare, and
/// no faster as programs) are evaluated the plain way, which has no such limit.
constexpr int MaxProgramDepth = 200;

} // namespace

/// Reads the tokens the way the plain evaluation reduces them: within one chain functions
/// first, then powers left to right, the leading sign, products and sums, each left to right.
class NumericProgram::Compiler
{
public:
    Compiler(const std::vector<Atomic> &tokens, NumericProgram &program) : m_tokens(tokens), m_program(program) {}

    bool compile()
    {
        int at = 0;
        bool text = false;
        int root = -1;
        // A value that is a text (a lone variable, word or quoted text) stays a text: no program.
        if (!chain(at, false, &root, &text) || at != int(m_tokens.size()) || text || m_tooDeep)
            return false;
        int depth = 0;
        writeSteps(root, 0, &depth);
        m_program.m_depth = depth;
        return true;
    }

private:
    int add(Op op, int left = -1, int right = -1)
    {
        Node node;
        node.op = int(op);
        node.left = left;
        node.right = right;
        for (const int child : {left, right}) {
            if (child >= 0)
                node.height = std::max(node.height, m_nodes[size_t(child)].height + 1);
        }
        m_tooDeep = m_tooDeep || node.height > MaxProgramDepth;
        m_nodes.push_back(node);
        return int(m_nodes.size()) - 1;
    }

    TokenCode code(int at) const { return at < int(m_tokens.size()) ? m_tokens[size_t(at)].code() : TokenCode::CloseParen; }
    bool atChainEnd(int at) const { return at >= int(m_tokens.size()) || m_tokens[size_t(at)].code() == TokenCode::CloseParen; }

    int variableIndex(const QString &key)
    {
        std::vector<QString> &keys = m_program.m_keys;
        const auto found = std::find(keys.begin(), keys.end(), key);
        if (found != keys.end())
            return int(found - keys.begin());
        keys.push_back(key);
        return int(keys.size()) - 1;
    }

    /// A parenthesised group at tokens[at]: its value, held at "%.8g" precision when it is a
    /// number; a text inside stays a text.
    bool group(int &at, int *node, bool *text)
    {
        if (code(at) != TokenCode::OpenParen || m_nesting >= MaxProgramDepth || m_tooDeep)
            return false;
        ++at;
        int inner = -1;
        ++m_nesting;
        const bool read = chain(at, true, &inner, text);
        --m_nesting;
        if (!read || at >= int(m_tokens.size()) || code(at) != TokenCode::CloseParen)
            return false;
        ++at;
        if (*text) {
            *node = inner;
        } else if (m_nodes[size_t(inner)].op == int(Op::Constant)) {
            m_nodes[size_t(inner)].value = zvq_roundedAsText(m_nodes[size_t(inner)].value);
            *node = inner;
        } else {
            *node = add(Op::Round, inner);
        }
        return true;
    }

    bool operand(int &at, int *node, bool *text)
    {
        if (at >= int(m_tokens.size()))
            return false;
        const Atomic &token = m_tokens[size_t(at)];
        *text = false;
        switch (token.code()) {
        case TokenCode::Number:
            *node = add(Op::Constant);
            m_nodes[size_t(*node)].value = token.number();
            ++at;
            return true;
        case TokenCode::String: {
            double number = 0;
            if (!zvq_numericStart(token.string(), &number))
                return false;
            *node = add(Op::Constant);
            m_nodes[size_t(*node)].value = number;
            *text = true;
            ++at;
            return true;
        }
        case TokenCode::Variable:
        case TokenCode::Word:
            if (code(at + 1) == TokenCode::OpenBracket)
                return false;
            *node = add(Op::Variable);
            m_nodes[size_t(*node)].variable = variableIndex(token.string());
            *text = true;
            ++at;
            return true;
        case TokenCode::OpenParen:
            return group(at, node, text);
        case TokenCode::MathFunction: {
            // rand draws from the generator: the plain evaluation's order of draws is kept by
            // evaluating it the plain way
            if (token.fxnName() == FunctionCode::Rand)
                return false;
            const int count = Expression::functionNumDbles(token.fxnName());
            ++at;
            int arguments[2] = {-1, -1};
            for (int k = 0; k < count; ++k) {
                bool argumentText = false;
                if (!group(at, &arguments[k], &argumentText))
                    return false;
            }
            *node = add(count == 2 ? Op::Function2 : Op::Function1, arguments[0], arguments[1]);
            m_nodes[size_t(*node)].fxn = token.fxnName();
            return true;
        }
        default:
            return false;
        }
    }

    /// One chain of operands and operators, up to its ")" (`nested`) or the end.
    bool chain(int &at, bool nested, int *node, bool *text)
    {
        const TokenCode sign = code(at);
        if (!atChainEnd(at) && (sign == TokenCode::Plus || sign == TokenCode::Minus))
            ++at;
        std::vector<int> operands;
        std::vector<TokenCode> operators;
        bool firstText = false;
        for (;;) {
            int value = -1;
            bool valueText = false;
            if (atChainEnd(at) || !operand(at, &value, &valueText))
                return false;
            if (operands.empty())
                firstText = valueText;
            operands.push_back(value);
            if (atChainEnd(at))
                break;
            const TokenCode op = code(at);
            if (op != TokenCode::Power && op != TokenCode::Times && op != TokenCode::Divide && op != TokenCode::Plus
                && op != TokenCode::Minus)
                return false;
            operators.push_back(op);
            ++at;
        }
        if (nested != (at < int(m_tokens.size())))
            return false;
        // A leading "+" leaves a lone text a text; a "-" makes a number of it.
        const bool minus = sign == TokenCode::Minus;
        *text = operators.empty() && firstText && !minus;

        // powers
        std::vector<int> terms{operands[0]};
        std::vector<TokenCode> termOps;
        for (size_t k = 0; k < operators.size(); ++k) {
            if (operators[k] == TokenCode::Power) {
                terms.back() = add(Op::Power, terms.back(), operands[k + 1]);
            } else {
                termOps.push_back(operators[k]);
                terms.push_back(operands[k + 1]);
            }
        }
        if (minus)
            terms[0] = add(Op::Negate, terms[0]);
        // products
        std::vector<int> sums{terms[0]};
        std::vector<TokenCode> sumOps;
        for (size_t k = 0; k < termOps.size(); ++k) {
            if (termOps[k] == TokenCode::Times || termOps[k] == TokenCode::Divide) {
                sums.back() = add(termOps[k] == TokenCode::Times ? Op::Multiply : Op::Divide, sums.back(), terms[k + 1]);
            } else {
                sumOps.push_back(termOps[k]);
                sums.push_back(terms[k + 1]);
            }
        }
        int result = sums[0];
        for (size_t k = 0; k < sumOps.size(); ++k)
            result = add(sumOps[k] == TokenCode::Plus ? Op::Add : Op::Subtract, result, sums[k + 1]);
        *node = result;
        return true;
    }

    void writeSteps(int index, int height, int *depth)
    {
        const Node node = m_nodes[size_t(index)];
        int below = height;
        if (node.left >= 0)
            writeSteps(node.left, below++, depth);
        if (node.right >= 0)
            writeSteps(node.right, below, depth);
        *depth = std::max(*depth, height + 1);
        Step step;
        step.op = Op(node.op);
        step.fxn = node.fxn;
        step.variable = node.variable;
        step.value = node.value;
        m_program.m_steps.push_back(step);
    }

    const std::vector<Atomic> &m_tokens;
    NumericProgram &m_program;
    std::vector<Node> m_nodes;
    int m_nesting = 0;
    bool m_tooDeep = false;
};

std::optional<NumericProgram> NumericProgram::compile(const std::vector<Atomic> &tokens)
{
    if (tokens.empty())
        return std::nullopt;
    NumericProgram program;
    Compiler compiler(tokens, program);
    if (!compiler.compile())
        return std::nullopt;
    return program;
}

bool NumericProgram::run(const VariableTable &variables, Cache &cache, double *result) const
{
    if (cache.table != &variables || cache.stamp != variables.stamp()) {
        cache.entries.resize(m_keys.size());
        for (size_t k = 0; k < m_keys.size(); ++k)
            cache.entries[k] = variables.findEntry(m_keys[k]);
        cache.table = &variables;
        cache.stamp = variables.stamp();
    }
    // The value on top is kept out of the array; a push puts the one under it into the array
    // (the first push an unused one, hence the extra slot).
    if (cache.stack.size() < size_t(m_depth) + 1)
        cache.stack.resize(size_t(m_depth) + 1);
    double *stack = cache.stack.data();
    int below = 0;
    double top = 0;
    for (const Step &step : m_steps) {
        switch (step.op) {
        case Op::Constant:
            stack[below++] = top;
            top = step.value;
            break;
        case Op::Variable: {
            const VariableTable::Entry *entry = cache.entries[size_t(step.variable)];
            if (!entry || !entry->numeric)
                return false;
            stack[below++] = top;
            top = entry->number;
            break;
        }
        case Op::Negate:
            top = -top;
            break;
        case Op::Add:
            top = stack[--below] + top;
            break;
        case Op::Subtract:
            top = stack[--below] - top;
            break;
        case Op::Multiply:
            top = stack[--below] * top;
            break;
        case Op::Divide:
            top = stack[--below] / top;
            break;
        case Op::Power:
            top = Expression::power(stack[--below], top);
            break;
        case Op::Round:
            top = zvq_roundedAsText(top);
            break;
        case Op::Function1:
            top = Expression::doFunction(step.fxn, top);
            break;
        case Op::Function2:
            top = Expression::doFunction(step.fxn, stack[--below], top);
            break;
        }
    }
    *result = top;
    return true;
}
