#include "playback/keys/key_import.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <optional>
#include <unordered_map>

#include "platform/file_name.h"
#include "platform/text.h"
#include "store/errors.h"

namespace kwimp::playback {
namespace {

using store::File;

std::string HexCode(int code) {
  char text[16];
  std::snprintf(text, sizeof text, "%04XH", static_cast<unsigned>(code));
  return text;
}

struct CodeHolder {
  int line = 0;
  std::string name;
  int repeats = 0;  // further names of the code so far
};

// Which key took each name and code so far, and how often each code came again.
class Taken {
 public:
  std::optional<int> NameHolder(const std::string& name) const {
    const auto it = names_.find(name);
    return name.empty() || it == names_.end() ? std::nullopt : std::optional<int>(it->second);
  }
  const CodeHolder* HolderOf(int code) const {
    const auto it = codes_.find(code);
    return code == 0 || it == codes_.end() ? nullptr : &it->second;
  }
  // The repeat the key is stored as: 0 for the first name of its code.
  int Take(const stroke::KeyCode& key, int line) {
    if (!key.name.empty()) names_.emplace(key.name, line);
    if (key.code == 0) return 0;
    auto [it, first] = codes_.emplace(key.code, CodeHolder{line, key.name, 0});
    return first ? 0 : ++it->second.repeats;
  }

 private:
  std::unordered_map<std::string, int> names_;
  std::unordered_map<int, CodeHolder> codes_;
};

std::string Shown(const std::string& name) { return name.empty() ? "a line without a name" : name; }

// What to say about one key, if anything; `stored` tells whether it goes in.
std::optional<std::string> NoteFor(const Taken& taken, const stroke::KeyCode& key, const stroke::KeyOrigin& origin,
                                   bool& stored) {
  const bool cut = text::CharCount(origin.written) > stroke::kKeyNameWidth;
  const std::string cutText =
      "\"" + origin.written + "\" is cut to " + std::to_string(stroke::kKeyNameWidth) + " characters";
  stored = false;
  if (const auto line = taken.NameHolder(key.name)) {
    const std::string at = std::to_string(*line);
    return cut ? cutText + ", " + key.name + ", the name of line " + at + ": left out"
               : key.name + " is the name of line " + at + " too: left out";
  }
  if (const auto* holder = taken.HolderOf(key.code)) {
    const std::string prefix = (cut ? cutText + "; " : std::string()) + Shown(key.name) + " has the code " +
                               HexCode(key.code) + " of line " + std::to_string(holder->line) + " (" +
                               Shown(holder->name) + ")";
    if (holder->repeats >= kMostRepeats)
      return prefix + ", which has " + std::to_string(kMostRepeats + 1) + " names already: left out";
    stored = true;
    return prefix + ": kept as another name of that key";
  }
  stored = true;
  if (cut) return cutText + ": " + key.name;
  return std::nullopt;
}

int DeleteAll(store::Store& store) {
  store.SetToFile(File::KeyStroke);
  for (;;) {
    const int code = store.ReadNext(File::KeyStroke);
    if (code == store::kRecordNotAvailable) return store::kNoError;
    if (code != store::kNoError || store.DeleteRecord(File::KeyStroke) != store::kNoError) return store.ErrorCode();
  }
}

}  // namespace

std::string KeyStrokeFailure(const store::Store& store, const std::string& doing) {
  return doing + " " + files::Utf8Name(store.PathOf(File::KeyStroke)) + ": " + store.ErrorWithCode();
}

std::int64_t StoredKeyCode(int code, int repeat) {
  return repeat == 0 ? code : -(repeat * kRepeatStep + code);
}

std::optional<int> KeyCodeOf(std::int64_t stored) {
  if (stored >= 0) return stored <= std::numeric_limits<int>::max() ? std::optional<int>(stored) : std::nullopt;
  if (stored < -(kMostRepeats * kRepeatStep + std::numeric_limits<int>::max())) return std::nullopt;
  const std::int64_t code = -stored % kRepeatStep;
  return code <= std::numeric_limits<int>::max() ? std::optional<int>(code) : std::nullopt;
}

bool HasKeyLine(const stroke::KeyCodeSource& source) {
  for (const auto& origin : source.origins)
    if (origin.declared && !origin.written.starts_with('!')) return true;
  return false;
}

KeyImport ImportKeyStrokes(store::Store& store, const stroke::KeyCodeSource& source, bool replace,
                           const ImportProgress& progress) {
  KeyImport result;
  for (const auto& e : source.errors) {
    result.notes.push_back({e.line, e.message + ": left out"});
    ++result.leftOut;
  }
  // One transaction for all appends: committing each record alone costs a disk flush apiece.
  if (store.BeginTransaction(10, {File::KeyStroke}) != store::kNoError) {
    result.error = KeyStrokeFailure(store, "cannot write to");
    return result;
  }
  auto fail = [&](const std::string& doing) {
    result.error = KeyStrokeFailure(store, doing);
    store.Rollback();
    result.stored = 0;
    return result;
  };
  if (replace && DeleteAll(store) != store::kNoError) return fail("cannot empty");
  Taken taken;
  for (std::size_t i = 0; i < source.keys.size(); ++i) {
    const stroke::KeyCode& key = source.keys[i];
    const stroke::KeyOrigin& origin = source.origins[i];
    if (progress) progress(i + 1, source.keys.size(), key.name);
    if (key.name.starts_with('!')) continue;  // a comment line of the source is no key
    bool stored = false;
    if (auto note = NoteFor(taken, key, origin, stored)) result.notes.push_back({origin.line, *note});
    if (!stored) {
      ++result.leftOut;
      continue;
    }
    const int repeat = taken.Take(key, origin.line);
    store.ClearRecord(File::KeyStroke);
    store.KeyStroke().name = key.name;
    store.KeyStroke().code = StoredKeyCode(key.code, repeat);
    if (store.AppendRecord(File::KeyStroke) != store::kNoError) return fail("cannot write to");
    ++result.stored;
  }
  if (store.RebuildKeys(File::KeyStroke) != store::kNoError) return fail("cannot build the keys of");
  if (store.Commit() != store::kNoError) return fail("cannot write to");
  std::stable_sort(result.notes.begin(), result.notes.end(),
                   [](const KeyNote& a, const KeyNote& b) { return a.line < b.line; });
  return result;
}

}  // namespace kwimp::playback
