#include "store/library_files.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>

#include "platform/text.h"
#include "store/errors.h"
#include "store/store.h"

namespace kwimp::store {
namespace {

namespace fs = std::filesystem;

constexpr File kLibraryFiles[] = {File::Kind, File::Macro, File::MacroKind, File::KeyStroke};

bool WriteText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

std::string StoreFailure(Store& store, File file, const std::string& doing) {
  const std::string why = store.ErrorCode() == kFileSystemError
                              ? store.OwnError() + " (" + std::to_string(store.OwnErrorCode()) + ")"
                              : store.Error() + " (" + std::to_string(store.ErrorCode()) + ")";
  return doing + " " + store.PathOf(file).string() + ": " + why;
}

// Appends every record of one file and rebuilds its keys, which also finds repeated keys.
template <class F>
std::string Fill(Store& store, File file, std::size_t count, F fill) {
  if (store.OpenFile(file) != kNoError) return StoreFailure(store, file, "cannot open");
  // One transaction for all appends: committing each record alone costs a disk flush apiece.
  if (store.BeginTransaction(10, {file}) != kNoError) return StoreFailure(store, file, "cannot write to");
  for (std::size_t i = 0; i < count; ++i) {
    store.ClearRecord(file);
    fill(i);
    if (store.AppendRecord(file) != kNoError) {
      const std::string error = StoreFailure(store, file, "cannot write to");
      store.Rollback();
      return error;
    }
  }
  if (store.Commit() != kNoError) return StoreFailure(store, file, "cannot write to");
  if (store.CloseFile(file) != kNoError) return StoreFailure(store, file, "cannot close");
  if (count > 0 && store.RebuildKeys(file) != kNoError) return StoreFailure(store, file, "cannot build the keys of");
  return {};
}

std::string BuildInto(Store& store, const Library& library) {
  for (File f : kLibraryFiles)
    if (store.CreateLibraryFile(f) != kNoError) return StoreFailure(store, f, "cannot create");
  std::string error = Fill(store, File::Kind, library.kinds.size(),
                           [&](std::size_t i) { store.Kind() = library.kinds[i].record; });
  if (error.empty())
    error = Fill(store, File::Macro, library.macros.size(),
                 [&](std::size_t i) { store.Macro() = library.macros[i].record; });
  std::vector<MacroKindRecord> links;
  for (const auto& m : library.macros)
    for (auto kind : m.kinds) links.push_back({kind, m.record.id});
  if (error.empty())
    error = Fill(store, File::MacroKind, links.size(), [&](std::size_t i) { store.MacroKind() = links[i]; });
  return error;
}

}  // namespace

std::string BuildDataFiles(const Library& library, const fs::path& data, bool overwrite) {
  std::error_code ec;
  fs::create_directories(data, ec);
  if (!fs::is_directory(data, ec)) return data.string() + ": cannot make the directory";
  Store store(data);
  for (File f : kLibraryFiles) {
    const fs::path path = store.PathOf(f);
    if (!fs::exists(path, ec)) continue;
    if (!overwrite) return path.string() + " exists; give --force to replace it";
    if (!fs::remove(path, ec)) return path.string() + ": cannot remove: " + ec.message();
  }
  const std::string error = BuildInto(store, library);
  if (!error.empty())
    for (File f : kLibraryFiles) fs::remove(store.PathOf(f), ec);  // no half-built library
  return error;
}

std::string ReadDataFiles(const fs::path& data, Library& out, std::vector<std::string>& problems) {
  Store store(data);
  for (File f : {File::Kind, File::Macro, File::MacroKind})
    if (store.OpenFile(f) != kNoError) return StoreFailure(store, f, "cannot open");
  store.SetToKey(Key::KndIdKey);
  while (store.ReadNext(File::Kind) == kNoError) out.kinds.push_back({store.Kind(), "kind.tps", 0});
  if (store.ErrorCode() != kRecordNotAvailable) return StoreFailure(store, File::Kind, "cannot read");
  store.SetToFile(File::Macro);
  std::map<std::int32_t, std::size_t> byId;
  while (store.ReadNext(File::Macro) == kNoError) {
    if (store.Macro().id < 1) {
      problems.push_back("the macro \"" + store.Macro().name + "\" has no identifier; left out");
      continue;
    }
    out.macros.push_back({store.Macro(), {}, "macro2.TPS", 0});
  }
  if (store.ErrorCode() != kRecordNotAvailable) return StoreFailure(store, File::Macro, "cannot read");
  std::sort(out.macros.begin(), out.macros.end(),
            [](const LibraryMacro& a, const LibraryMacro& b) { return a.record.id < b.record.id; });
  for (std::size_t i = 0; i < out.macros.size(); ++i) byId[out.macros[i].record.id] = i;
  store.SetToKey(Key::MacroKindKey);
  while (store.ReadNext(File::MacroKind) == kNoError) {
    const auto link = store.MacroKind();
    auto it = byId.find(link.macroId);
    if (it == byId.end()) {
      problems.push_back("a link of kind " + std::to_string(link.kindId) + " to the missing macro " +
                         std::to_string(link.macroId) + "; left out");
      continue;
    }
    out.macros[it->second].kinds.push_back(link.kindId);
  }
  if (store.ErrorCode() != kRecordNotAvailable) return StoreFailure(store, File::MacroKind, "cannot read");
  return {};
}

std::string TopicFileName(const std::string& macroName) {
  const std::string first = text::Lower(text::Trim(macroName.substr(0, macroName.find('/'))));
  std::string out;
  for (unsigned char c : first) out += (std::isalnum(c) ? static_cast<char>(c) : '-');
  const auto start = out.find_first_not_of('-');
  out = start == std::string::npos ? "" : out.substr(start, out.find_last_not_of('-') - start + 1);
  return (out.empty() ? "other" : out) + ".kwl";
}

std::string WriteLibrarySource(const Library& library, const fs::path& out, bool overwrite,
                               std::vector<std::string>& problems) {
  std::map<std::string, std::vector<LibraryMacro>> topics;
  for (const auto& m : library.macros) topics[TopicFileName(m.record.name)].push_back(m);
  std::error_code ec;
  fs::create_directories(out / "macros", ec);
  if (!fs::is_directory(out / "macros", ec)) return (out / "macros").string() + ": cannot make the directory";
  std::vector<std::pair<fs::path, std::string>> files{{out / "kinds.kwl", WriteKinds(library.kinds)}};
  for (const auto& [name, macros] : topics) files.emplace_back(out / "macros" / name, WriteMacros(macros, problems));
  if (!overwrite)
    for (const auto& [path, text] : files)
      if (fs::exists(path, ec)) return path.string() + " exists; give --force to replace it";
  for (const auto& [path, text] : files)
    if (!WriteText(path, text)) return path.string() + ": cannot write";
  return {};
}

}  // namespace kwimp::store
