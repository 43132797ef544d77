#include "tests/packaging/file_tree.h"

#include <fstream>
#include <sstream>

#include "platform/file_name.h"

namespace kwimp::testing {

std::string Contents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::map<std::string, std::string> FilesUnder(const std::filesystem::path& folder) {
  std::map<std::string, std::string> found;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file())
      found[files::Utf8Name(std::filesystem::relative(it->path(), folder))] = Contents(it->path());
  return found;
}

std::vector<std::string> Differences(const std::map<std::string, std::string>& a,
                                     const std::map<std::string, std::string>& b) {
  std::vector<std::string> names;
  for (const auto& [name, contents] : a)
    if (const auto other = b.find(name); other == b.end() || other->second != contents) names.push_back(name);
  for (const auto& [name, contents] : b)
    if (!a.contains(name)) names.push_back(name);
  return names;
}

}  // namespace kwimp::testing
