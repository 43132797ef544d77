// Expressions that must fail: with the runtime's error number, an empty value and a reason.
#include <gtest/gtest.h>

#include <string>

#include "playback/expr/evaluator.h"

namespace kwimp::expr {
namespace {

struct Failing {
  const char* expression;
  int code;
};

void PrintTo(const Failing& f, std::ostream* os) { *os << f.expression; }

class Failures : public ::testing::TestWithParam<Failing> {
 protected:
  Evaluator evaluator_;
};

TEST_P(Failures, FailWithTheirCode) {
  const Result r = evaluator_.Evaluate(GetParam().expression);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.code, GetParam().code) << r.reason;
  EXPECT_EQ(r.value, "");
  EXPECT_NE(r.reason, "");
}

const Failing kSyntax[] = {
    {"", kIllegalExpression},
    {"   ", kIllegalExpression},
    {"1 +", kIllegalExpression},
    {"'abc", kIllegalExpression},
    {"'abc''", kIllegalExpression},
    {"(1 + 2", kIllegalExpression},
    {"1 + 2)", kIllegalExpression},
    {"()", kIllegalExpression},
    {"3 $ 4", kIllegalExpression},
    {"ABC.DEF", kIllegalExpression},
    {"PARM1[2]", kIllegalExpression},
    {"1 ! comment", kIllegalExpression},
    {"1 2", kIllegalExpression},
    {"1 < = 2", kIllegalExpression},
    {"1 NOT 2", kIllegalExpression},
    {"NOT", kIllegalExpression},
    {"AND 1", kIllegalExpression},
    {"12abc", kIllegalExpression},
    {"1.2.3", kIllegalExpression},
    {"1e", kIllegalExpression},
    {"1e+", kIllegalExpression},
    {"1GH", kIllegalExpression},
    {"102B", kIllegalExpression},
    {"89O", kIllegalExpression},
    {"1e999", kIllegalExpression},
    {"ABS(1,2)", kIllegalExpression},
    {"ABS(1", kIllegalExpression},
    {"ABS(1 2)", kIllegalExpression},
    {"MEMORY(1)", kIllegalExpression},
    {"FORMAT(1,@Q)", kIllegalExpression},
    {"FORMAT(1,@P###)", kIllegalExpression},
    {"FORMAT(1,'@N99999999')", kIllegalExpression},
    {"FORMAT(1,'nonsense')", kIllegalExpression},
    {"@", kIllegalExpression},
    {"10 ^ 400", kIllegalExpression},
    {"'1e308' * 10", kIllegalExpression},
};
INSTANTIATE_TEST_SUITE_P(Syntax, Failures, ::testing::ValuesIn(kSyntax));

const Failing kNames[] = {
    {"NOSUCHNAME + 1", kVariableNotFound},
    {"NOSUCHFUNC(1)", kVariableNotFound},
    {"ENTER", kVariableNotFound},
    {"WAIT:50", kVariableNotFound},
    {"BSKEY:3", kVariableNotFound},
    {"ABS", kVariableNotFound},
};
INSTANTIATE_TEST_SUITE_P(Names, Failures, ::testing::ValuesIn(kNames));

const Failing kArguments[] = {
    {"SUB('abc',1)", kOmittedParameters},
    {"SUB('abc',,2)", kOmittedParameters},
    {"DATE(1,1)", kOmittedParameters},
    {"ABS()", kOmittedParameters},
    {"CHOOSE()", kOmittedParameters},
    {"CHOOSE(1,'a')", kOmittedParameters},
    {"CHOOSE(2,'a',,'c')", kOmittedParameters},
    {"CHOOSE(,'a','b')", kOmittedParameters},
    {"INLIST('a')", kOmittedParameters},
};
INSTANTIATE_TEST_SUITE_P(Arguments, Failures, ::testing::ValuesIn(kArguments));

// Check finds, without evaluating, the faults of syntax, names and argument counts.
class CheckFailures : public Failures {};

TEST_P(CheckFailures, AreFoundWithoutEvaluating) {
  const Result r = evaluator_.Check(GetParam().expression);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.code, GetParam().code) << r.reason;
  EXPECT_EQ(r.reason, evaluator_.Evaluate(GetParam().expression).reason);
}

const Failing kCheckable[] = {
    {"1 +", kIllegalExpression},          {"'abc", kIllegalExpression},      {"(1 + 2", kIllegalExpression},
    {"ABS(1,2)", kIllegalExpression},     {"MEMORY(1)", kIllegalExpression}, {"1 & UPPER('a', 2)", kIllegalExpression},
    {"NOSUCHNAME + 1", kVariableNotFound}, {"LEN(NOSUCHFUNC(1))", kVariableNotFound}, {"ENTER", kVariableNotFound},
    {"WAIT:50", kVariableNotFound},       {"ABS", kVariableNotFound},        {"SUB('abc',,2)", kOmittedParameters},
    {"DATE(1,1)", kOmittedParameters},    {"CHOOSE(1,'a')", kOmittedParameters}, {"CHOOSE(,'a','b')", kOmittedParameters},
};
INSTANTIATE_TEST_SUITE_P(Faults, CheckFailures, ::testing::ValuesIn(kCheckable));

}  // namespace
}  // namespace kwimp::expr
