// The operators of the infix parser: each takes its arguments as doubles and gives one double.
// The table maps a symbol (a one-character operator or a function name) to its operator.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

class BaseOperator
{
public:
    explicit BaseOperator(int arity) : m_arity(arity) {}
    BaseOperator(const BaseOperator&) = delete;
    BaseOperator& operator=(const BaseOperator&) = delete;
    virtual ~BaseOperator() = default;

    int GetArity() const { return m_arity; }
    // arguments: GetArity() values, the leftmost first.
    virtual double Apply(const double* arguments) const = 0;

private:
    int m_arity;
};

class UnaryOperator : public BaseOperator
{
public:
    UnaryOperator() : BaseOperator(1) {}
    double Apply(const double* arguments) const override { return Apply(arguments[0]); }
    virtual double Apply(double x) const = 0;
};

class BinaryOperator : public BaseOperator
{
public:
    BinaryOperator() : BaseOperator(2) {}
    double Apply(const double* arguments) const override { return Apply(arguments[0], arguments[1]); }
    virtual double Apply(double a, double b) const = 0;
};

// Three arguments, the leftmost first. No operator of the table takes three; the class is there
// for one that does.
class TernaryOperator : public BaseOperator
{
public:
    TernaryOperator() : BaseOperator(3) {}
    double Apply(const double* arguments) const override { return Apply(arguments[0], arguments[1], arguments[2]); }
    virtual double Apply(double a, double b, double c) const = 0;
};

#define ORBRISK_UNARY_OPERATOR(Name)                 \
    class Name final : public UnaryOperator          \
    {                                                \
    public:                                          \
        using UnaryOperator::Apply;                  \
        double Apply(double x) const override;       \
    };
#define ORBRISK_BINARY_OPERATOR(Name)                \
    class Name final : public BinaryOperator         \
    {                                                \
    public:                                          \
        using BinaryOperator::Apply;                 \
        double Apply(double a, double b) const override; \
    };

ORBRISK_UNARY_OPERATOR(OperatorSine)      // "sin": sin x
ORBRISK_UNARY_OPERATOR(OperatorCos)       // "cos": cos x
ORBRISK_UNARY_OPERATOR(OperatorSec)       // "sec": 1 / cos x
ORBRISK_UNARY_OPERATOR(OperatorCsc)       // "csc": 1 / sin x
ORBRISK_UNARY_OPERATOR(OperatorTan)       // "tan": tan x
ORBRISK_UNARY_OPERATOR(OperatorCot)       // "cot": 1 / tan x
ORBRISK_UNARY_OPERATOR(OperatorNegate)    // "_": -x, the unary minus of the postfix form
ORBRISK_BINARY_OPERATOR(OperatorPlus)     // "+"
ORBRISK_BINARY_OPERATOR(OperatorMinus)    // "-"
ORBRISK_BINARY_OPERATOR(OperatorMultiply) // "*"
ORBRISK_BINARY_OPERATOR(OperatorDivide)   // "/"
ORBRISK_BINARY_OPERATOR(OperatorModulo)   // "%": the floating remainder of a / b
ORBRISK_BINARY_OPERATOR(OperatorExponent) // "^": a to the power b

#undef ORBRISK_UNARY_OPERATOR
#undef ORBRISK_BINARY_OPERATOR

// The process-wide table, built on first use.
const std::unordered_map<std::string, std::unique_ptr<BaseOperator>>& GetOperatorTable();
