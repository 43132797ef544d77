#include "store/library_files.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>

#include "platform/file_name.h"
#include "platform/text.h"
#include "store/errors.h"
#include "store/library_swap.h"
#include "store/store.h"

namespace kwimp::store {
namespace {

namespace fs = std::filesystem;

// Where an export writes its complete set before swapping it in.
constexpr char kExportFolder[] = ".kwimp-export";

// Returns "" or why the whole text could not be written, naming `shown`.
std::string WriteText(const fs::path& path, const std::string& text, const fs::path& shown) {
  errno = 0;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.close();  // the last buffer goes out here, so a full disk may show only now
  if (!out.fail()) return {};
  return files::Utf8Name(shown) + ": cannot write" + (errno ? ": " + std::string(std::strerror(errno)) : std::string());
}

// The export files now in `out` (kinds.kwl, macros/*.kwl), relative to it.
std::vector<fs::path> ExportedFiles(const fs::path& out) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const char* top : {"kinds.kwl", kEditorsFile})
    if (fs::exists(out / top, ec)) files.emplace_back(top);
  for (const auto& entry : fs::directory_iterator(out / "macros", ec))
    if (entry.path().extension() == ".kwl" && entry.is_regular_file(ec))
      files.push_back(fs::path("macros") / entry.path().filename());
  std::sort(files.begin(), files.end());
  return files;
}

// Renames that are undone, last first, when a later one fails.
class Moves {
 public:
  std::error_code Move(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (!ec) done_.emplace_back(from, to);
    return ec;
  }
  // False when some rename could not be undone.
  bool Undo() {
    bool whole = true;
    for (auto it = done_.rbegin(); it != done_.rend(); ++it) {
      std::error_code ec;
      fs::rename(it->second, it->first, ec);
      whole = whole && !ec;
    }
    done_.clear();
    return whole;
  }

 private:
  std::vector<std::pair<fs::path, fs::path>> done_;
};

// The previous export's files are moved aside into this folder of the export folder, and back
// when the new set cannot be put in place whole.
constexpr char kMovedAside[] = "previous";

// Removes an export folder that an earlier export left; files that it had moved aside and that
// are missing from `out` go back first.
std::string ClearExportFolder(const fs::path& temp, const fs::path& out) {
  std::error_code ec;
  for (const auto& file : ExportedFiles(temp / kMovedAside))
    if (!fs::exists(out / file, ec)) {
      fs::create_directories((out / file).parent_path(), ec);
      fs::rename(temp / kMovedAside / file, out / file, ec);
      if (ec) return files::Utf8Name(temp / kMovedAside / file) + ": cannot put back: " + ec.message();
    }
  fs::remove_all(temp, ec);
  return {};
}

// Puts the files written into the export folder in place of the `existing` ones in `out`: all
// of them, or, when one cannot be moved, none, with the previous export as it was.
std::string SwapInExport(const fs::path& out, const std::vector<fs::path>& existing, const std::vector<fs::path>& written) {
  const fs::path temp = out / kExportFolder, aside = temp / kMovedAside;
  std::error_code ec;
  fs::create_directories(aside / "macros", ec);
  fs::create_directories(out / "macros", ec);
  Moves moves;
  std::string error;
  for (const auto& file : existing)
    if (error.empty())
      if (const auto failed = moves.Move(out / file, aside / file))
        error = files::Utf8Name(out / file) + ": cannot replace: " + failed.message();
  for (const auto& file : written)
    if (error.empty())
      if (const auto failed = moves.Move(temp / file, out / file))
        error = files::Utf8Name(out / file) + ": cannot replace: " + failed.message();
  if (!error.empty() && !moves.Undo())
    return error + "; the previous export's files are in " + files::Utf8Name(aside);
  // A .kwl file left from an earlier export would bring its macros back at the next build, so
  // the ones the new set does not have stay moved aside and go with the folder.
  fs::remove_all(temp, ec);
  return error.empty() ? error : error + "; the previous export is left as it was";
}

// `shownIn`: the folder to name the file in, when the store works on a staged copy of it.
std::string StoreFailure(Store& store, File file, const std::string& doing, const fs::path& shownIn = {}) {
  const fs::path path = shownIn.empty() ? store.PathOf(file) : shownIn / store.PathOf(file).filename();
  return doing + " " + files::Utf8Name(path) + ": " + store.ErrorWithCode();
}

// Appends every record of one file and rebuilds its keys, which also finds repeated keys.
template <class F>
std::string Fill(Store& store, File file, std::size_t count, const fs::path& shownIn, F fill) {
  if (store.OpenFile(file) != kNoError) return StoreFailure(store, file, "cannot open", shownIn);
  // One transaction for all appends: committing each record alone costs a disk flush apiece.
  if (store.BeginTransaction(10, {file}) != kNoError) return StoreFailure(store, file, "cannot write to", shownIn);
  for (std::size_t i = 0; i < count; ++i) {
    store.ClearRecord(file);
    fill(i);
    if (store.AppendRecord(file) != kNoError) {
      const std::string error = StoreFailure(store, file, "cannot write to", shownIn);
      store.Rollback();
      return error;
    }
  }
  if (store.Commit() != kNoError) return StoreFailure(store, file, "cannot write to", shownIn);
  if (store.CloseFile(file) != kNoError) return StoreFailure(store, file, "cannot close", shownIn);
  if (count > 0 && store.RebuildKeys(file) != kNoError)
    return StoreFailure(store, file, "cannot build the keys of", shownIn);
  return {};
}

// Writes the library files into `staging`; messages name them in `data`, where they go.
std::string BuildInto(const fs::path& staging, const fs::path& data, const Library& library) {
  Store store(staging);
  for (File f : kLibraryFiles)
    if (store.CreateLibraryFile(f) != kNoError) return StoreFailure(store, f, "cannot create", data);
  std::string error = Fill(store, File::Kind, library.kinds.size(), data,
                           [&](std::size_t i) { store.Kind() = library.kinds[i].record; });
  if (error.empty()) BuildStep("kinds written");
  if (error.empty())
    error = Fill(store, File::Macro, library.macros.size(), data,
                 [&](std::size_t i) { store.Macro() = library.macros[i].record; });
  std::vector<MacroKindRecord> links;
  for (const auto& m : library.macros)
    for (auto kind : m.kinds) links.push_back({kind, m.record.id});
  if (error.empty())
    error = Fill(store, File::MacroKind, links.size(), data, [&](std::size_t i) { store.MacroKind() = links[i]; });
  if (error.empty())
    error = Fill(store, File::Editor, library.editors.size(), data,
                 [&](std::size_t i) { store.Editor() = library.editors[i].record; });
  return error;
}

// The editor rules in identifier order, which is the order they are tried in.
std::string ReadEditors(Store& store, Library& out) {
  std::error_code ec;
  if (!fs::exists(store.PathOf(File::Editor), ec)) return {};
  if (store.OpenFile(File::Editor) != kNoError) return StoreFailure(store, File::Editor, "cannot open");
  store.SetToKey(Key::EdtIdKey);
  while (store.ReadNext(File::Editor) == kNoError) out.editors.push_back({store.Editor(), "EDITOR.TPS", 0, {}});
  if (store.ErrorCode() != kRecordNotAvailable) return StoreFailure(store, File::Editor, "cannot read");
  return {};
}

}  // namespace

std::string BuildDataFiles(const Library& library, const fs::path& data, bool overwrite) {
  std::error_code ec;
  fs::create_directories(data, ec);
  if (!fs::is_directory(data, ec)) return files::Utf8Name(data) + ": cannot make the directory";
  const auto taken = LockDataDirectory(data, directory_lock::Mode::kExclusive, "a library build");
  if (!taken.lock) return taken.why;
  BuildStep("locked");
  if (!overwrite) {
    Store existing(data);
    for (File f : kLibraryFiles)
      if (fs::exists(existing.PathOf(f), ec)) return files::Utf8Name(existing.PathOf(f)) + " exists; give --force to replace it";
  }
  fs::path staging;
  if (std::string error = PrepareStaging(data, staging); !error.empty()) return error;
  if (std::string error = BuildInto(staging, data, library); !error.empty()) {
    fs::remove_all(staging, ec);  // the old library was never touched
    return error;
  }
  BuildStep("staged");
  return CommitStaging(data);
}

std::string ReadDataFiles(const fs::path& data, Library& out, std::vector<std::string>& problems) {
  // No build swaps the files while they are read.
  const auto taken = LockDataDirectory(data, directory_lock::Mode::kShared, "a library export");
  if (!taken.lock) return taken.why;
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
  return ReadEditors(store, out);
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
  std::vector<std::pair<fs::path, std::string>> files{{"kinds.kwl", WriteKinds(library.kinds)}};
  if (!library.editors.empty()) files.emplace_back(kEditorsFile, WriteEditors(library.editors));
  for (const auto& [name, macros] : topics) files.emplace_back(fs::path("macros") / name, WriteMacros(macros, problems));
  const fs::path temp = out / kExportFolder;
  if (std::string error = ClearExportFolder(temp, out); !error.empty()) return error;
  const std::vector<fs::path> existing = ExportedFiles(out);
  if (!overwrite && !existing.empty()) return files::Utf8Name(out / existing.front()) + " exists; give --force to replace it";

  // The complete set first, in a folder of its own: a failure leaves the previous export whole.
  std::error_code ec;
  fs::create_directories(temp / "macros", ec);
  if (!fs::is_directory(temp / "macros", ec)) return files::Utf8Name(temp) + ": cannot make the directory";
  for (const auto& [file, text] : files)
    if (std::string error = WriteText(temp / file, text, out / file); !error.empty()) {
      fs::remove_all(temp, ec);
      return error;
    }
  std::vector<fs::path> written;
  for (const auto& [file, text] : files) written.push_back(file);
  return SwapInExport(out, existing, written);
}

}  // namespace kwimp::store
