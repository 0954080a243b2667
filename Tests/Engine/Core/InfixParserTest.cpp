/*
 * Runs infix expressions through the parser and checks the results, the postfix text and the
 * errors, then checks the operator table by itself. A parser takes its expression on construction,
 * ToPostfix rewrites it, and Evaluate computes it with values for the variables, in that order.
 * Which of the two steps reports a fault depends on the fault.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "Engine/Core/InfixOperators.h"
#include "Engine/Core/InfixParser.h"

namespace
{
double Evaluate(const std::string& expression, const std::unordered_map<std::string, double>& variables = {})
{
    InfixParser parser(expression);
    parser.ToPostfix();
    return parser.Evaluate(variables);
}

TEST(InfixParser, EvaluatesWithPrecedenceAndAssociativity)
{
    // Many rows give another result under the wrong grouping: 2*3%4 is 6%4 = 2, but 2*(3%4) would
    // be 6, and 2^3^2 is 2^9 = 512, but (2^3)^2 would be 64.
    const std::pair<const char*, double> cases[] = {
        {"5-3+1", 3.0},         // equal precedence goes left to right
        {"8/4*2", 4.0},
        {"10-2-3", 5.0},
        {"2*3%4", 2.0},
        {"7%4*2", 6.0},
        {"1+2*3", 7.0},
        {"(1+2)*3", 9.0},
        {"2^3^2", 512.0},       // ^ binds right to left
        {"2*3^2", 18.0},
        {"-3+5", 2.0},
        {"-2^2", -4.0},         // ^ binds tighter than unary minus
        {"2^-1", 0.5},
        {"4--2", 6.0},
        {"-(2+3)*2", -10.0},
        {"3*-x", -6.0},
        {"+4", 4.0},
        {"1.5*4", 6.0},
        {" 2 * ( 3 + 4 ) ", 14.0},
        {"sin(0)+cos(0)", 1.0},
        {"2*sec(0)", 2.0},
        {"tan(0)-x", -2.0},
        {"-cos(0)^2", -1.0},
        {"cos(x-2)*y", 3.0},
        {"5%3", 2.0},
        {"7.5%2", 1.5},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Evaluate(c.first, {{"x", 2.0}, {"y", 3.0}}), c.second) << c.first;
    // Each product pairs a function with its reciprocal and gives 1, so the sum is 2 whatever a
    // is, up to rounding.
    EXPECT_NEAR(Evaluate("csc(a)*sin(a)+cot(a)*tan(a)", {{"a", 0.7}}), 2.0, 1e-12);
}

TEST(InfixParser, PostfixForm)
{
    // Operands end with a comma and operators do not. Unary minus is written as _ to tell it from
    // subtraction. A function keeps its opening bracket, without which sin and b would run
    // together in the last row.
    const std::pair<const char*, const char*> cases[] = {
        {"5-3+1", "5,3,-1,+"},
        {"2^3^2", "2,3,2,^^"},
        {"2*-(x+1)", "2,x,1,+_*"},
        {"sin(a)*b", "a,sin(b,*"},
    };
    for (const auto& c : cases)
    {
        InfixParser parser(c.first);
        parser.ToPostfix();
        EXPECT_EQ(parser.GetExpression(), c.second) << c.first;
    }
}

TEST(InfixParser, ErrorsNameTheFault)
{
    InfixParser missing("a+b");
    missing.ToPostfix();
    try
    {
        missing.Evaluate({{"a", 1.0}});
        FAIL() << "no error for a variable without a value";
    }
    catch (const InfixParser::BadVariableName& error)
    {
        EXPECT_STREQ(error.what(), "Could not find a value for the variable named 'b'!");
    }

    // Brackets are matched during the conversion, so these fail before any evaluation.
    for (const char* unbalanced : {"(1+2", "1+2)", "sin(1"})
    {
        InfixParser parser(unbalanced);
        EXPECT_THROW(parser.ToPostfix(), InfixParser::BadExpression) << unbalanced;
    }
    // ToPostfix lets these through, as it is called outside the expectation; the fault appears
    // only when Evaluate runs out of operands or is left with too many or unreadable ones.
    for (const char* malformed : {"", "1+", "*2", "1 2", "1.2.3", "2x", "()"})
    {
        InfixParser parser(malformed);
        parser.ToPostfix();
        EXPECT_THROW(parser.Evaluate({}), InfixParser::BadExpression) << malformed;
    }
    // A symbol or function that is not a known operator gives a different exception type from a
    // malformed expression.
    for (const char* unknown : {"2#3", "foo(2)"})
    {
        InfixParser parser(unknown);
        parser.ToPostfix();
        EXPECT_THROW(parser.Evaluate({}), std::out_of_range) << unknown;
    }
}

TEST(InfixOperators, TableHoldsEveryOperatorWithItsArity)
{
    const std::pair<const char*, int> cases[] = {{"sin", 1}, {"cos", 1}, {"sec", 1}, {"csc", 1}, {"tan", 1},
                                                 {"cot", 1}, {"_", 1},   {"+", 2},   {"-", 2},   {"*", 2},
                                                 {"/", 2},   {"%", 2},   {"^", 2}};
    const auto& table = GetOperatorTable();
    // Equal sizes, together with each distinct name being found below, mean the table holds no
    // other operators.
    EXPECT_EQ(table.size(), std::size(cases));
    for (const auto& c : cases)
    {
        ASSERT_EQ(table.count(c.first), 1u) << c.first;
        EXPECT_EQ(table.at(c.first)->GetArity(), c.second) << c.first;
    }
    // Both operators depend on the order of their arguments: swapped, they would give 2/7 and 2^7
    // = 128.
    const double args[] = {7.0, 2.0};
    EXPECT_DOUBLE_EQ(table.at("/")->Apply(args), 3.5);
    EXPECT_DOUBLE_EQ(table.at("^")->Apply(args), 49.0);
}
} // namespace

namespace
{
// A three-argument operator as one would be written: a + (b - a) x c.
class OperatorMix final : public TernaryOperator
{
public:
    using TernaryOperator::Apply;
    // The using line keeps the base's array form of Apply visible in this class; this
    // three-argument override would otherwise hide it.
    double Apply(double a, double b, double c) const override { return a + (b - a) * c; }
};
}  // namespace

// The generic entry takes its arity's arguments leftmost first, as the evaluator hands them over.
TEST(InfixOperators, TernaryOperatorTakesThreeArgumentsInOrder)
{
    const OperatorMix mix;
    // The call goes through the base type, so the array form must pass its values on to the
    // override.
    const BaseOperator& op = mix;
    EXPECT_EQ(op.GetArity(), 3);
    // Each row holds a, b, c and the expected result, for example 2 + (10 - 2) * 0.5 = 6. Apply
    // gets the whole row but uses only the first three.
    const double cases[][4] = {{2.0, 10.0, 0.5, 6.0}, {10.0, 2.0, 0.25, 8.0}, {-4.0, 4.0, 1.0, 4.0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(op.Apply(c), c[3]) << c[0] << " " << c[1] << " " << c[2];
    for (const auto& entry : GetOperatorTable())
        EXPECT_NE(entry.second->GetArity(), 3) << entry.first;
}
