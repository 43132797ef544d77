// Registered variables and functions: how names are found, read and called.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "playback/expr/evaluator.h"

namespace kwimp::expr {
namespace {

class Bindings : public ::testing::Test {
 protected:
  std::string Value(std::string_view expression) {
    const Result r = evaluator_.Evaluate(expression);
    EXPECT_TRUE(r.ok) << expression << ": " << r.reason;
    return r.value;
  }
  int Code(std::string_view expression) {
    const Result r = evaluator_.Evaluate(expression);
    EXPECT_FALSE(r.ok) << expression;
    return r.code;
  }

  Evaluator evaluator_;
};

TEST_F(Bindings, VariablesAreReadAtEachEvaluationWithoutRegardToCase) {
  std::string parm = "Cust";
  evaluator_.BindVariable("PARM1", &parm);
  evaluator_.BindVariable("MCR:NAME", [] { return std::string("Open file"); });
  EXPECT_EQ(Value("parm1 & '!'"), "Cust!");
  parm = "Order";  // the same compiled text sees the new contents
  EXPECT_EQ(Value("parm1 & '!'"), "Order!");
  EXPECT_EQ(Value("Mcr:Name"), "Open file");
  EXPECT_EQ(Value("UPPER(MCR:NAME)"), "OPEN FILE");
}

TEST_F(Bindings, FixedWidthVariablesKeepTheirBlanks) {
  std::string me = "Bob";
  me.resize(80, ' ');
  evaluator_.BindVariable("ME", &me);
  EXPECT_EQ(Value("LEN(ME)"), "80");
  EXPECT_EQ(Value("CLIP(ME) & '!'"), "Bob!");
  EXPECT_EQ(Value("ME = 'Bob'"), "1");
  EXPECT_EQ(Value("NOT ME"), "0");
}

TEST_F(Bindings, VariableTextsCompareNumericallyWithNumbers) {
  std::string two = "2";
  evaluator_.BindVariable("PARM2", &two);
  EXPECT_EQ(Value("PARM2 = 2.0"), "1");
  EXPECT_EQ(Value("PARM2 = '2.0'"), "0");
  EXPECT_EQ(Value("PARM2 + 1"), "3");
}

TEST_F(Bindings, ALaterBindingReplacesAndUnbindRemoves) {
  evaluator_.BindVariable("X", [] { return std::string("first"); });
  EXPECT_EQ(Value("X"), "first");
  evaluator_.BindVariable("x", [] { return std::string("second"); });
  EXPECT_EQ(Value("X"), "second");
  evaluator_.BindFunction("X", 0, 0, [](const auto&) { return std::string("called"); });
  EXPECT_EQ(Value("X()"), "called");
  EXPECT_EQ(Code("X"), kVariableNotFound);
  evaluator_.Unbind("X");
  EXPECT_EQ(Code("X()"), kVariableNotFound);
  evaluator_.Unbind("never bound");
}

TEST_F(Bindings, FunctionsGetTextArgumentsPaddedWithEmptyTexts) {
  std::vector<std::string> seen;
  evaluator_.BindFunction("IF", 1, 3, [&](const std::vector<std::string>& args) {
    seen = args;
    return std::string(args[0] != "0" && !args[0].empty() ? args[1] : args[2]);
  });
  EXPECT_EQ(Value("IF(1 = 1,'yes','no')"), "yes");
  EXPECT_EQ(seen, (std::vector<std::string>{"1", "yes", "no"}));
  EXPECT_EQ(Value("IF(0,'yes') & '|'"), "|");
  EXPECT_EQ(seen, (std::vector<std::string>{"0", "yes", ""}));
  EXPECT_EQ(Value("if(,2/4,)"), "");
  EXPECT_EQ(seen, (std::vector<std::string>{"", ".5", ""}));
  EXPECT_EQ(Code("IF()"), kOmittedParameters);
  EXPECT_EQ(Code("IF(1,2,3,4)"), kIllegalExpression);
}

TEST_F(Bindings, FunctionResultsAreTextsAndMayTakeAnyNumberOfArguments) {
  evaluator_.BindFunction("JOIN", 0, -1, [](const std::vector<std::string>& args) {
    std::string out;
    for (const auto& a : args) out += a;
    return out;
  });
  EXPECT_EQ(Value("JOIN(1,2,3,4,5,6,7) + 1"), "1234568");
  EXPECT_EQ(Value("JOIN() & 'x'"), "x");
  EXPECT_EQ(Value("LEN(JOIN('ab', 'cd'))"), "4");
}

TEST_F(Bindings, RegisteredNamesTakePrecedenceOverBuiltins) {
  evaluator_.BindFunction("LEN", 1, 1, [](const auto&) { return std::string("mine"); });
  EXPECT_EQ(Value("LEN('abc')"), "mine");
  evaluator_.Unbind("LEN");
  EXPECT_EQ(Value("LEN('abc')"), "3");
}

TEST_F(Bindings, BareParameterlessBuiltinsUnlessAVariableHasTheName) {
  EXPECT_EQ(Value("TODAY = TODAY()"), "1");
  EXPECT_EQ(Value("INRANGE(CLOCK,1,8640000)"), "1");
  evaluator_.BindVariable("TODAY", [] { return std::string("holiday"); });
  EXPECT_EQ(Value("TODAY"), "holiday");
  EXPECT_NE(Value("TODAY()"), "holiday");
}

TEST_F(Bindings, AFunctionThatThrowsFailsTheEvaluationOnly) {
  evaluator_.BindFunction(
      "BOOM", 0, 0, [](const auto&) -> std::string { throw std::runtime_error("no clipboard"); });
  evaluator_.BindVariable("BAD", []() -> std::string { throw 42; });
  const Result r = evaluator_.Evaluate("'a' & BOOM()");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.reason.find("no clipboard"), std::string::npos);
  EXPECT_FALSE(evaluator_.Evaluate("BAD").ok);
  EXPECT_EQ(Value("'still' & ' fine'"), "still fine");
}

TEST_F(Bindings, OnlyTheNeededOperandsAreEvaluated) {
  int calls = 0;
  evaluator_.BindFunction("MSG", 0, 1, [&](const auto&) {
    ++calls;
    return std::string("1");
  });
  EXPECT_EQ(Value("0 AND MSG('x')"), "0");
  EXPECT_EQ(Value("1 OR MSG('x')"), "1");
  EXPECT_EQ(Value("CHOOSE(2,MSG('a'),'b',MSG('c'))"), "b");
  EXPECT_EQ(Value("CHOOSE(1 = 1,'y',MSG('n'))"), "y");
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(Value("1 XOR MSG('x')"), "0");
  EXPECT_EQ(calls, 1);
}

TEST_F(Bindings, AFunctionMayEvaluateAndRebindWhileItRuns) {
  evaluator_.BindFunction("INNER", 1, 1, [&](const std::vector<std::string>& args) {
    evaluator_.BindVariable("LATER", [] { return std::string("bound"); });
    evaluator_.Unbind("INNER");
    return evaluator_.Evaluate(args[0]).value;
  });
  EXPECT_EQ(Value("INNER('1 + 1') & LATER"), "2bound");
  EXPECT_EQ(Code("INNER('1')"), kVariableNotFound);
}

TEST_F(Bindings, EndlessSelfEvaluationStopsWithAFailure) {
  evaluator_.BindFunction("AGAIN", 0, 0, [&](const auto&) {
    const Result inner = evaluator_.Evaluate("AGAIN()");
    return inner.ok ? inner.value : "stopped: " + inner.reason;
  });
  EXPECT_NE(Value("AGAIN()").find("stopped"), std::string::npos);
}

TEST_F(Bindings, CallingAVariableIsASyntaxError) {
  evaluator_.BindVariable("ME", [] { return std::string("Bob"); });
  EXPECT_EQ(Code("ME(1)"), kIllegalExpression);
}

TEST_F(Bindings, CheckResolvesNamesAndCountsWithoutRunningAnything) {
  int reads = 0, calls = 0;
  evaluator_.BindVariable("V", [&reads] { return std::to_string(++reads); });
  evaluator_.BindFunction("F", 1, 2, [&calls](const std::vector<std::string>&) { return std::to_string(++calls); });
  const Result ok = evaluator_.Check("F(V) & UPPER(v) & TODAY & CHOOSE(1,'a','b')");
  EXPECT_TRUE(ok.ok) << ok.reason;
  EXPECT_EQ(ok.value, "");
  EXPECT_EQ(reads + calls, 0);
  EXPECT_EQ(evaluator_.Check("F(1,2,3)").code, kIllegalExpression);
  EXPECT_EQ(evaluator_.Check("F()").code, kOmittedParameters);
  EXPECT_EQ(evaluator_.Check("V(1)").reason, "V is not a function");
  EXPECT_EQ(evaluator_.Check("F").code, kVariableNotFound);
  EXPECT_EQ(reads + calls, 0);
}

}  // namespace
}  // namespace kwimp::expr
