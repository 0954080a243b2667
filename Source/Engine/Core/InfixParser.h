// Evaluates arithmetic expressions written in infix form ("2*(x+1)^2", "sin(a)-b%3").
//
// ToPostfix rewrites the held expression into postfix form; Evaluate computes the postfix form
// with values for its variables. Operands are numbers and variable names, runs of 0-9, A-Z, a-z
// and '.'; a name directly followed by '(' is a function of the operator table (sin, cos, sec, csc,
// tan, cot). Operators, loosest first: + and -, then * / %, then unary minus, then ^; all are
// left-associative except ^ and unary minus, which bind right to left. Blanks are ignored.
//
// The postfix form writes each operand followed by ',', each operator as its symbol (unary minus
// as '_') and each function as its name followed by '(': "2*-(x+1)" becomes "2,x,1,+_*".
#pragma once

#include <string>
#include <unordered_map>

#include "Engine/Core/Tracer.h"

class InfixParser
{
public:
    class BadVariableName : public Tracer::Exception
    {
    public:
        explicit BadVariableName(const std::string& name)
            : Tracer::Exception("Could not find a value for the variable named '" + name + "'!")
        {
        }
    };
    // The expression cannot be read: unbalanced brackets, a missing or extra operand, a bad number.
    class BadExpression : public Tracer::Exception
    {
    public:
        BadExpression(const std::string& expression, const std::string& reason)
            : Tracer::Exception("The expression '" + expression + "' is malformed: " + reason + "!")
        {
        }
    };

    explicit InfixParser(std::string expression) : m_expression(std::move(expression)) {}

    // Raises BadExpression for unbalanced brackets.
    void ToPostfix();
    // Raises BadVariableName for a name without a value, BadExpression for a malformed form and
    // std::out_of_range for a symbol that is not an operator.
    double Evaluate(const std::unordered_map<std::string, double>& variables) const;

    const std::string& GetExpression() const { return m_expression; }

private:
    std::string m_expression;
};
