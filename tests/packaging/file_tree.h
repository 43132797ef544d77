#pragma once
// A folder's files with their contents, to compare what was laid out, installed or unpacked.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace kwimp::testing {

// Every file under `folder`, by its name relative to it (UTF-8), with its contents.
std::map<std::string, std::string> FilesUnder(const std::filesystem::path& folder);
std::string Contents(const std::filesystem::path& file);

// The names of the files that one of the two sets lacks or holds otherwise.
std::vector<std::string> Differences(const std::map<std::string, std::string>& a,
                                     const std::map<std::string, std::string>& b);

}  // namespace kwimp::testing
