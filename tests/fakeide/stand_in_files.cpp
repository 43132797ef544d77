#include "tests/fakeide/stand_in_files.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>

namespace kwimp::fakeide {
namespace {

constexpr char kIdeService[] = "ClarionWin";

// "\n" in a control line is a line break.
std::string WithLineBreaks(std::string_view value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += value[i];
    }
  }
  return out;
}

}  // namespace

bool ParseStandInOptions(const std::vector<std::string>& args, StandInOptions& o, bool embed) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--no-service") {
      o.offerService = false;
      continue;
    }
    if (i + 1 >= args.size()) return false;
    const std::string& value = args[++i];
    if (arg == "--title") {
      o.title = value;
    } else if (arg == "--class") {
      o.frameClass = value;
    } else if (arg == "--child") {
      const auto eq = value.find('=');
      if (eq == std::string::npos || eq == 0) return false;
      o.children.emplace_back(value.substr(0, eq), value.substr(eq + 1));
    } else if (arg == "--embed" && embed) {
      o.embedTitle = value;
    } else if (arg == "--log") {
      o.logFile = value;
    } else if (arg == "--control") {
      o.controlFile = value;
    } else if (arg == "--dump") {
      o.dumpFile = value;
    } else {
      return false;
    }
  }
  return true;
}

std::filesystem::path PathFromUtf8(std::string_view utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

ControlRequest ReadControlFile(const std::filesystem::path& file) {
  ControlRequest request;
  std::ifstream in(file, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (line.ends_with('\r')) line.pop_back();
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq);
    const std::string value = line.substr(eq + 1);
    if (key == "title") {
      request.title = value;
    } else if (key == "text") {
      request.text = WithLineBreaks(value);
    } else if (key.starts_with("child")) {
      char* end = nullptr;
      const unsigned long index = std::strtoul(key.c_str() + 5, &end, 10);
      if (index >= 1 && *end == '\0') request.children.emplace_back(index, value);
    }
  }
  return request;
}

bool WriteDump(const Editor& editor, const std::filesystem::path& file) {
  const auto caret = editor.CaretAt();
  std::filesystem::path caretFile = file;
  caretFile += ".caret";
  std::ofstream(caretFile, std::ios::binary) << caret.line + 1 << ' ' << caret.column + 1 << '\n';
  std::filesystem::path temporary = file;
  temporary += ".new";
  {
    std::ofstream out(temporary, std::ios::binary);
    out << editor.Text();
    if (!out.flush()) return false;
  }
  std::error_code ec;
  std::filesystem::rename(temporary, file, ec);
  return !ec;
}

std::unique_ptr<conversation::Service> OfferIdeService() {
  auto service = conversation::Offer(kIdeService, {}, [](const std::string&) {});
  if (!service)
    std::fprintf(stderr, "fakeide: %s is not offered: %s\n", kIdeService,
                 conversation::IsOffered(kIdeService) ? "another process offers it already" : "it cannot be set up");
  return service;
}

}  // namespace kwimp::fakeide
