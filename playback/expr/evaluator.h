#pragma once
// The expression evaluator for stroke tokens: Clarion expression syntax against registered
// variables and functions. Any input at all either evaluates or fails with a reason; nothing
// throws out of it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kwimp::expr {

struct Result {
  bool ok = false;
  std::string value;   // the value as text; empty on failure
  std::string reason;  // why it failed; empty on success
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
  void Unbind(std::string_view name);

  // Compiled texts are cached, so the same text is parsed once.
  Result Evaluate(std::string_view expression);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kwimp::expr
