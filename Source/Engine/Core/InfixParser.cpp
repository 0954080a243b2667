/*
 * Turns infix text into postfix with a stack of waiting operators, then computes the postfix form
 * with a stack of values. Both steps work on the same held string: ToPostfix replaces it, so it
 * has to run once before Evaluate, which only reads it and can be repeated with other variables.
 * Precedence and brackets matter only in the first step; the second takes operators strictly in
 * the order written. Some malformed input, such as a missing operand, passes ToPostfix and is
 * reported by Evaluate.
 */
#include "Engine/Core/InfixParser.h"

#include <cctype>
#include <stdexcept>
#include <vector>

#include "Engine/Core/InfixOperators.h"

namespace
{
constexpr char kOperandEnd = ',';
constexpr char kNegate = '_';
constexpr char kFunctionEnd = '(';

bool IsOperandChar(char c)
{
    // The casts are needed because the cctype functions are undefined for negative char values
    // other than EOF.
    return std::isdigit(static_cast<unsigned char>(c)) || std::isalpha(static_cast<unsigned char>(c)) || c == '.';
}

bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// One entry of the operator stack: an operator symbol, a function name or an open bracket.
struct Pending
{
    std::string symbol;
    bool function = false;

    bool IsBracket() const { return !function && symbol == "("; }
};

// A larger number binds tighter. An unknown symbol gets 0, so it is carried along as the loosest
// operator until the table lookup in Evaluate throws for it.
int Precedence(const std::string& symbol)
{
    if (symbol == "+" || symbol == "-")
        return 1;
    if (symbol == "*" || symbol == "/" || symbol == "%")
        return 2;
    if (symbol == "_")
        return 3;
    if (symbol == "^")
        return 4;
    return 0;
}

bool IsRightAssociative(const std::string& symbol) { return symbol == "^" || symbol == "_"; }

void Output(std::string& output, const Pending& entry)
{
    output += entry.symbol;
    if (entry.function)
        output += kFunctionEnd;
}
} // namespace

void InfixParser::ToPostfix()
{
    const std::string& in = m_expression;
    std::string out;
    std::vector<Pending> stack;
    // Whether the last thing read ends an operand (a number, a name, a closing bracket): a '-'
    // there is a subtraction, anywhere else a unary minus.
    bool afterOperand = false;

    for (std::size_t i = 0; i < in.size();)
    {
        const char c = in[i];
        if (IsBlank(c))
        {
            ++i;
            continue;
        }
        if (IsOperandChar(c))
        {
            std::size_t end = i;
            while (end < in.size() && IsOperandChar(in[end]))
                ++end;
            const std::string run = in.substr(i, end - i);
            i = end;
            while (i < in.size() && IsBlank(in[i]))
                ++i;
            // Blanks were skipped first, so "sin (x)" is still a call. A run starting with a digit
            // is never a function: "2(x)" becomes "2,x," and Evaluate then finds two values left
            // over.
            if (i < in.size() && in[i] == '(' && std::isalpha(static_cast<unsigned char>(run[0])))
            {
                // i still stands on the '(', so the next turn pushes that bracket directly above
                // the name. The ')' branch relies on this to find the function right below its
                // bracket.
                stack.push_back({run, true});
                afterOperand = false;
                continue;
            }
            out += run;
            // Without the separator, neighbouring operands would run together: 2 and 3 would be
            // read back as 23.
            out += kOperandEnd;
            afterOperand = true;
            continue;
        }
        ++i;
        if (c == '(')
        {
            stack.push_back({"(", false});
            afterOperand = false;
            continue;
        }
        if (c == ')')
        {
            while (!stack.empty() && !stack.back().IsBracket())
            {
                Output(out, stack.back());
                stack.pop_back();
            }
            if (stack.empty())
                throw BadExpression(in, "a ')' without its '('");
            stack.pop_back();
            // The function whose argument list this bracket closes is applied now.
            if (!stack.empty() && stack.back().function)
            {
                Output(out, stack.back());
                stack.pop_back();
            }
            afterOperand = true;
            continue;
        }

        std::string symbol(1, c);
        // The minus is pushed without popping anything: in "2^-x" the tighter '^' would otherwise
        // be written before its right operand. This way the result is "2,x,_^".
        if (!afterOperand && (c == '-' || c == '+'))
        {
            // A unary plus changes nothing; a unary minus is a prefix operator and moves nothing.
            if (c == '-')
                stack.push_back({std::string(1, kNegate), false});
            continue;
        }
        const int precedence = Precedence(symbol);
        while (!stack.empty() && !stack.back().IsBracket() && !stack.back().function)
        {
            const int top = Precedence(stack.back().symbol);
            // At equal precedence a left-associative operator lets the earlier one out first:
            // "8-3-2" gives "8,3,-2,-", which is 3. A right-associative one stays above it:
            // "2^3^2" gives "2,3,2,^^", which is 512.
            if (top < precedence || (top == precedence && IsRightAssociative(symbol)))
                break;
            Output(out, stack.back());
            stack.pop_back();
        }
        stack.push_back({symbol, false});
        afterOperand = false;
    }

    while (!stack.empty())
    {
        if (stack.back().IsBracket() || stack.back().function)
            throw BadExpression(in, "a '(' without its ')'");
        Output(out, stack.back());
        stack.pop_back();
    }
    // The held string changes only here, so an exception above leaves the infix text as it was.
    m_expression = out;
}

double InfixParser::Evaluate(const std::unordered_map<std::string, double>& variables) const
{
    const std::string& form = m_expression;
    const auto& operators = GetOperatorTable();
    std::vector<double> values;
    // Replaces the operator's arguments on top of the stack with its result.
    auto apply = [&](const std::string& symbol) {
        const BaseOperator& op = *operators.at(symbol);
        const auto arity = static_cast<std::size_t>(op.GetArity());
        if (values.size() < arity)
            throw BadExpression(form, "'" + symbol + "' lacks an operand");
        // Values were pushed in reading order, so the arguments lie side by side with the leftmost
        // first: "5,3,-" passes 5 and 3 and gives 2. The result is computed before resize drops
        // them.
        const std::size_t first = values.size() - arity;
        const double result = op.Apply(values.data() + first);
        values.resize(first);
        values.push_back(result);
    };

    for (std::size_t i = 0; i < form.size();)
    {
        const char c = form[i];
        if (IsOperandChar(c))
        {
            std::size_t end = i;
            while (end < form.size() && IsOperandChar(form[end]))
                ++end;
            const std::string token = form.substr(i, end - i);
            // The character after the run decides its role: '(' applies a function to values
            // already on the stack, ',' ends an operand.
            if (end < form.size() && form[end] == kFunctionEnd)
            {
                apply(token);
                i = end + 1;
                continue;
            }
            if (end >= form.size() || form[end] != kOperandEnd)
                throw BadExpression(form, "the operand '" + token + "' is not closed");
            i = end + 1;
            if (std::isalpha(static_cast<unsigned char>(token[0])))
            {
                const auto found = variables.find(token);
                if (found == variables.end())
                    throw BadVariableName(token);
                values.push_back(found->second);
                continue;
            }
            std::size_t used = 0;
            double number = 0.0;
            try
            {
                number = std::stod(token, &used);
            }
            catch (const std::logic_error&)
            {
                // Covers both text that stod cannot read and a value out of range; since a token
                // is never empty, 0 makes the check below fail.
                used = 0;
            }
            // stod stops at the first character it cannot use, so "1.2.3" is read as 1.2 with 3 of
            // 5 characters used and is rejected.
            if (used != token.size())
                throw BadExpression(form, "'" + token + "' is not a number");
            values.push_back(number);
            continue;
        }

        apply(std::string(1, c));
        ++i;
    }

    // A well-formed expression leaves exactly one value. An empty one leaves none, and "2 3"
    // leaves two.
    if (values.size() != 1)
        throw BadExpression(form, values.empty() ? "there is no value" : "an operator is missing");
    return values.front();
}
