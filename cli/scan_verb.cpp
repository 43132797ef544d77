// kwimp-cli scan: what the foreground scan makes of a window, for users whose IDE is not seen
// and for tests. Without --window the live foreground window is scanned; with it, described
// windows are scanned one after another, the scan's state kept between them as in a running
// palette.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/command.h"
#include "cli/json.h"
#include "cli/rule_sources.h"
#include "platform/desktop.h"
#include "platform/fake/memory_clipboard.h"
#include "platform/fake/scripted_window_system.h"
#include "platform/file_name.h"
#include "platform/text.h"
#include "playback/tracking/editor_rules.h"
#include "playback/tracking/ide_tracking.h"
#include "playback/tracking/stand_ins.h"
#include "playback/tracking/store_kind_file.h"
#include "store/errors.h"
#include "store/store.h"

namespace kwimp::cli {
namespace {

using window_system::Rect;
using window_system::WindowHandle;

constexpr int kUsageError = 2;
constexpr const char* kUsage =
    "usage: kwimp-cli scan [--kind EXT]... [--data DIR] [--editors FILE]\n"
    "                      [--window TITLE [--class CLASS] [--program NAME] [--child CLASS TITLE]...]...\n"
    "without --window  scans the foreground window and prints its title, class, program, its\n"
    "                  descendants and what the scan concludes, as one JSON object\n"
    "with --window     scans each described window (a frame with TITLE, of class CLASS and\n"
    "                  program NAME, and the --child windows below it) in turn, keeping the\n"
    "                  scan's state, one JSON object per line\n"
    "--kind EXT        a kind for documents with extension EXT\n"
    "--data DIR        the kinds and the editor rules of DIR instead; nothing in DIR is changed\n"
    "--editors FILE    the editor rules of FILE (a .kwl with [editor] records) instead of DIR's\n"
    "A document is a target only when its extension has a kind. \"rule\" is the editor rule that\n"
    "matches the window (null for none): a built-in one for the IDE's layouts, or a user rule\n"
    "with its groups and the document values they give.\n";

struct DescribedWindow {
  std::string title;
  std::vector<std::pair<std::string, std::string>> children;  // class, title
  std::string className;
  std::string program;
};

struct ScanOptions {
  std::vector<std::string> kinds;  // extensions of --kind, in order
  RuleSources rules;               // dataDir is also the kinds'
  std::vector<DescribedWindow> windows;
};

int UsageError(const std::string& why) {
  std::fprintf(stderr, "kwimp-cli scan: %s\n%s", why.c_str(), kUsage);
  return kUsageError;
}

int Fail(const std::string& why) {
  std::fprintf(stderr, "kwimp-cli scan: %s\n", why.c_str());
  return 1;
}

int AddKind(ScanOptions& o, const std::string& ext) {
  if (ext.empty() || text::CharCount(ext) > playback::kExtensionWidth || ext != text::Trim(ext))
    return UsageError("--kind wants an extension of 1 to 3 characters without blanks, not \"" + ext + "\"");
  for (const auto& known : o.kinds)
    if (text::EqualNoCase(known, ext)) return UsageError("--kind " + ext + " is given twice");
  o.kinds.push_back(ext);
  return 0;
}

bool IsOption(const std::string& arg) {
  for (const char* known : {"--kind", "--data", "--editors", "--window", "--class", "--program", "--child"})
    if (arg == known) return true;
  return false;
}

int ParseOptions(const Arguments& args, ScanOptions& o) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!IsOption(arg))
      return UsageError(arg.starts_with("--") ? "unknown option " + arg : "unexpected word \"" + arg + "\"");
    const std::size_t left = args.size() - i - 1;
    if (arg == "--child" && left < 2) return UsageError("--child needs a class and a title");
    if (left < 1) return UsageError(arg + " needs a value");
    const std::string& value = args[++i];
    if (arg == "--kind") {
      if (const int rc = AddKind(o, value)) return rc;
    } else if (arg == "--data" || arg == "--editors") {
      auto& source = arg == "--data" ? o.rules.dataDir : o.rules.editorsFile;
      if (source) return UsageError(arg + " is given twice");
      source = value;
    } else if (arg == "--window") {
      o.windows.push_back({value, {}, "Frame", ""});
    } else {
      if (o.windows.empty()) return UsageError(arg + " comes after the --window it belongs to");
      DescribedWindow& w = o.windows.back();
      if (arg == "--class") {
        w.className = value;
      } else if (arg == "--program") {
        w.program = value;
      } else {
        w.children.emplace_back(value, args[++i]);
      }
    }
  }
  if (o.rules.dataDir && !o.kinds.empty()) return UsageError("--kind and --data do not go together");
  return 0;
}

// Everything the scan works on besides the window system, kept for the whole run.
class Scanner {
 public:
  // Null when the kinds cannot be had; the reason is on stderr then.
  static std::unique_ptr<Scanner> Make(const ScanOptions& o) {
    auto scanner = std::unique_ptr<Scanner>(new Scanner());
    if (const std::string why = LoadRules(o.rules, scanner->rules_); !why.empty()) {
      Fail("cannot use the editor rules: " + why);
      return nullptr;
    }
    const auto& dataDir = o.rules.dataDir;
    if (!dataDir) {
      scanner->kinds_ = std::make_unique<playback::MemoryKindFile>(playback::MemoryKindFile::FromExtensions(o.kinds));
      return scanner;
    }
    scanner->store_ = std::make_unique<store::Store>(files::PathOf(*dataDir));
    if (scanner->store_->OpenFile(store::File::Kind2) != store::kNoError) {
      Fail("cannot open the Kind file in \"" + *dataDir + "\": " + scanner->store_->Error());
      return nullptr;
    }
    scanner->kinds_ = std::make_unique<playback::StoreKindFile>(*scanner->store_);
    return scanner;
  }

  void Scan(window_system::WindowSystem& windows) {
    playback::IdeTracker tracker(context_, {windows, clipboard_, main_, *kinds_, currentKind_, [] { return false; }});
    tracker.ScanForeground(true);
    match_ = rules_.Match(playback::FactsOf(windows, windows.Foreground()));
  }

  // The scan's conclusions as JSON members, without the braces.
  std::string Conclusions() const {
    const auto member = [](const char* name, const std::string& value) {
      return std::string(", \"") + name + "\": " + Json(text::TrimRight(value));
    };
    return std::string("\"target\": ") + (context_.TargetWindow != window_system::kNoWindow ? "true" : "false") +
           member("extension", context_.currentExtension) + member("AppName", context_.AppName) +
           member("AppFile", context_.AppFile) + member("SrceName", context_.SrceName) +
           member("SrcePath", context_.SrcePath) + member("SrceFile", context_.SrceFile) +
           member("SrceExt", context_.SrceExt) + member("kind", currentKind_.extension) + ", \"rule\": " +
           RuleJson(match_);
  }

 private:
  Scanner() = default;

  std::unique_ptr<store::Store> store_;
  std::unique_ptr<playback::KindFile> kinds_;
  playback::IdeContext context_;
  store::KindRecord currentKind_;
  fake::MemoryClipboard clipboard_;
  playback::StandInMainWindow main_;
  playback::EditorRules rules_;
  std::optional<playback::RuleMatch> match_;
};

int ScanDescribed(Scanner& scanner, const std::vector<DescribedWindow>& windows) {
  for (const auto& described : windows) {
    fake::ScriptedWindowSystem ws;
    const WindowHandle frame = ws.Add(window_system::kNoWindow, described.className, described.title);
    ws.SetProgram(frame, described.program);
    for (const auto& [className, title] : described.children) ws.Add(frame, className, title);
    ws.foreground = frame;
    scanner.Scan(ws);
    std::printf("{%s}\n", scanner.Conclusions().c_str());
  }
  return 0;
}

int ScanLive(Scanner& scanner) {
  const auto desktop = desktop::OpenDesktop();
  if (const std::string fault = desktop->WindowSystemFault(); !fault.empty()) return Fail("nothing to scan: " + fault);
  window_system::WindowSystem& ws = desktop->Windows();
  const WindowHandle foreground = ws.Foreground();
  std::string children;
  for (const auto& child : playback::ChildWindowList(ws, foreground))
    children += std::string(children.empty() ? "" : ", ") + "{\"class\": " + Json(child.className) +
                ", \"title\": " + Json(child.title) + "}";
  const std::string title = ws.Title(foreground);
  scanner.Scan(ws);
  std::printf("{\"title\": %s, \"class\": %s, \"program\": %s, \"children\": [%s], %s}\n", Json(title).c_str(),
              Json(ws.ClassName(foreground)).c_str(), Json(ws.ProgramName(foreground)).c_str(), children.c_str(),
              scanner.Conclusions().c_str());
  return 0;
}

int Run(const Arguments& args) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "help")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  ScanOptions options;
  if (const int rc = ParseOptions(args, options)) return rc;
  const auto scanner = Scanner::Make(options);
  if (!scanner) return 1;
  return options.windows.empty() ? ScanLive(*scanner) : ScanDescribed(*scanner, options.windows);
}

const bool registered =
    RegisterVerb({"scan", "scan [--kind EXT]... [--data DIR] [--editors FILE] [--window TITLE ...]...", Run});

}  // namespace
}  // namespace kwimp::cli
