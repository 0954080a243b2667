/*
 * Does the arithmetic of each operator with the standard math functions and builds the table in
 * which InfixParser::Evaluate looks operators up by symbol.
 */
#include "Engine/Core/InfixOperators.h"

#include <cmath>

double OperatorSine::Apply(double x) const { return std::sin(x); }
double OperatorCos::Apply(double x) const { return std::cos(x); }
double OperatorSec::Apply(double x) const { return 1.0 / std::cos(x); }
double OperatorCsc::Apply(double x) const { return 1.0 / std::sin(x); }
double OperatorTan::Apply(double x) const { return std::tan(x); }
double OperatorCot::Apply(double x) const { return 1.0 / std::tan(x); }
double OperatorNegate::Apply(double x) const { return -x; }
double OperatorPlus::Apply(double a, double b) const { return a + b; }
double OperatorMinus::Apply(double a, double b) const { return a - b; }
double OperatorMultiply::Apply(double a, double b) const { return a * b; }
// With IEEE doubles a zero divisor throws nothing: 1 / 0 gives infinity and 0 / 0 gives NaN, which
// then flows into the rest of the expression.
double OperatorDivide::Apply(double a, double b) const { return a / b; }
// fmod gives the remainder the sign of a and accepts fractions: -7 % 3 is -1 and 7.5 % 2 is 1.5.
double OperatorModulo::Apply(double a, double b) const { return std::fmod(a, b); }
double OperatorExponent::Apply(double a, double b) const { return std::pow(a, b); }

const std::unordered_map<std::string, std::unique_ptr<BaseOperator>>& GetOperatorTable()
{
    // The lambda runs once, at the first call. It fills the map with emplace because an
    // initializer list would have to copy the unique_ptrs.
    static const auto table = [] {
        std::unordered_map<std::string, std::unique_ptr<BaseOperator>> operators;
        operators.emplace("sin", std::make_unique<OperatorSine>());
        operators.emplace("cos", std::make_unique<OperatorCos>());
        operators.emplace("sec", std::make_unique<OperatorSec>());
        operators.emplace("csc", std::make_unique<OperatorCsc>());
        operators.emplace("tan", std::make_unique<OperatorTan>());
        operators.emplace("cot", std::make_unique<OperatorCot>());
        // Minus needs two keys: the postfix form has no other way to tell the one-argument minus
        // from the two-argument one, so ToPostfix writes the unary one as '_'.
        operators.emplace("_", std::make_unique<OperatorNegate>());
        operators.emplace("+", std::make_unique<OperatorPlus>());
        operators.emplace("-", std::make_unique<OperatorMinus>());
        operators.emplace("*", std::make_unique<OperatorMultiply>());
        operators.emplace("/", std::make_unique<OperatorDivide>());
        operators.emplace("%", std::make_unique<OperatorModulo>());
        operators.emplace("^", std::make_unique<OperatorExponent>());
        return operators;
    }();
    return table;
}
