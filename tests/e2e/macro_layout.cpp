#include "tests/e2e/macro_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>

#include "platform/text.h"
#include "tests/cli/run_cli.h"
#include "tests/support/text_lines.h"

namespace kwimp::testing {
namespace {

// What the line shows once typed: each token that is an expression gives its value, each key
// token gives nothing (the keys only move the caret or add blanks at a line's end, which the
// comparison leaves out). The braces are read as playback reads them.
std::string LineAsTyped(const std::string& line, const std::function<std::optional<std::string>(const std::string&)>& value) {
  std::string out;
  std::size_t p = 0;
  for (std::size_t open; (open = line.find('{', p)) != std::string::npos;) {
    out += line.substr(p, open - p);
    const std::size_t close = line.find('}', open + 1);
    if (close == std::string::npos) return out + std::string(text::TrimRight(line.substr(open + 1)));
    if (const auto v = value(line.substr(open + 1, close - open - 1))) out += *v;
    p = close + 1;
  }
  return out + line.substr(p);
}

}  // namespace

std::vector<store::LibraryMacro> SuppliedMacros() {
  store::Library library;
  for (const auto& file : std::filesystem::directory_iterator(KWIMP_SOURCE_DIR "/resources/library/macros")) {
    const auto errors = store::ParseLibraryText(TempDir::Read(file.path().string()), file.path().string(), library);
    EXPECT_TRUE(errors.empty()) << errors.front().ToString();
  }
  std::sort(library.macros.begin(), library.macros.end(),
            [](const auto& a, const auto& b) { return a.record.id < b.record.id; });
  return library.macros;
}

std::vector<std::string> EvalArguments(const std::string& now, const std::vector<std::pair<std::string, std::string>>& values) {
  std::vector<std::string> args{"--now", now};
  for (const auto& [name, value] : values) args.insert(args.end(), {"--set", name + "=" + value});
  return args;
}

std::vector<std::string> MacroLayout(const TempDir& dir, const store::MacroRecord& m, const std::string& indent,
                                     const std::vector<std::string>& evalArgs) {
  std::vector<std::string> args = evalArgs;
  const std::string* defaults[] = {&m.default1, &m.default2, &m.default3, &m.default4};
  for (int i = 0; i < 4; ++i) args.insert(args.end(), {"--set", "PARM" + std::to_string(i + 1) + "=" + *defaults[i]});
  std::map<std::string, std::optional<std::string>> values;
  const auto value = [&](const std::string& token) {
    if (!values.contains(token)) {
      std::vector<std::string> call{"eval"};
      call.insert(call.end(), args.begin(), args.end());
      call.insert(call.end(), {"--", token});
      const CliRun run = RunCli(dir, call);
      values[token] = run.exit == 0 ? std::optional(run.out.substr(0, run.out.size() - 1)) : std::nullopt;
    }
    return values[token];
  };
  std::vector<std::string> lines;
  for (const std::string& line : SplitLines(std::string(text::TrimRight(m.strokes)), "\r\n"))
    lines.push_back(indent + LineAsTyped(line, value));
  return lines;
}

}  // namespace kwimp::testing
