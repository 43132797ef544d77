#pragma once
// The expression evaluator for stroke tokens: Clarion expression syntax against registered
// variables and functions. Any input at all either evaluates or fails with a reason; nothing
// throws out of it.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kwimp::expr {

// Error numbers of a failed evaluation, as the runtime reports them.
inline constexpr int kIllegalExpression = 1010;  // syntax, bad literal, too many arguments ...
inline constexpr int kVariableNotFound = 1011;   // an unknown variable or function name
inline constexpr int kOmittedParameters = 1015;  // a required argument missing

struct Result {
  bool ok = false;
  std::string value;   // the value as text; empty on failure
  std::string reason;  // why it failed; empty on success
  int code = 0;        // on failure one of the error numbers above; 0 on success
};

// A variable is read at evaluation time, so it always shows the current buffer contents.
using Getter = std::function<std::string()>;
// A function gets its arguments evaluated, as text.
using Function = std::function<std::string(const std::vector<std::string>& args)>;

class Evaluator {
 public:
  Evaluator();
  ~Evaluator();
  Evaluator(const Evaluator&) = delete;
  Evaluator& operator=(const Evaluator&) = delete;

  // Names match without regard to case and may contain ':' ("MCR:NAME"). A later binding of the
  // same name replaces the earlier one.
  void BindVariable(std::string_view name, Getter getter);
  void BindVariable(std::string_view name, const std::string* variable);
  void BindFunction(std::string_view name, int minArgs, int maxArgs, Function function);
  // BindFunction: a call with fewer than minArgs arguments fails (1015), with more than maxArgs
  // fails (1010); maxArgs < 0 sets no upper limit. The function always gets at least
  // max(minArgs, maxArgs) arguments: omitted ones are empty texts.
  void Unbind(std::string_view name);

  // Compiled texts are cached, so the same text is parsed once.
  Result Evaluate(std::string_view expression);

  // Whether the text compiles and every name in it is bound, with fitting argument counts,
  // without evaluating anything: no function runs, no variable is read. On success the value
  // is empty; a failure is reported as Evaluate reports the same fault.
  Result Check(std::string_view expression);

  // How many compiled texts the cache holds; it keeps at most a few thousand, dropping the
  // least recently used.
  std::size_t CachedTexts() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kwimp::expr
