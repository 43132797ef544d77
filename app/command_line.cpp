#include "app/command_line.h"

#include <filesystem>

#include "platform/file_name.h"
#include "platform/text.h"

namespace kwimp::app {

bool CommandLine::HasSwitch(std::string_view name) const {
  for (const auto& w : words)
    if (w.size() == name.size() + 1 && w[0] == '/' && text::EqualNoCase(w.substr(1), name)) return true;
  return false;
}

CommandLine ParseCommandLine(std::string_view line) {
  CommandLine cmd;
  std::string word;
  const auto finish = [&] {
    if (!word.empty()) cmd.words.push_back(std::move(word));
    word.clear();
  };
  for (char c : line) {
    if (c == ' ' || c == ',' || c == '\t') {
      finish();
    } else {
      if (c == '/' && !word.empty()) finish();
      word += c;
    }
  }
  finish();
  if (!cmd.words.empty() && !cmd.words.front().starts_with('/')) cmd.dataDirectory = cmd.words.front();
  return cmd;
}

CommandLine CommandLineFromArguments(const std::vector<std::string>& arguments) {
  std::size_t first = 0;
  std::string directory;
  if (!arguments.empty()) {
    std::error_code ec;
    if (std::filesystem::is_directory(files::PathOf(arguments[0]), ec)) {
      directory = arguments[0];
      first = 1;
    }
  }
  std::string rest;
  for (std::size_t i = first; i < arguments.size(); ++i) rest += (i > first ? " " : "") + arguments[i];
  CommandLine cmd = ParseCommandLine(rest);
  if (!directory.empty()) {
    cmd.words.insert(cmd.words.begin(), directory);
    cmd.dataDirectory = directory;
  }
  return cmd;
}

}  // namespace kwimp::app
