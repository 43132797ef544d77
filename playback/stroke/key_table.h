#pragma once
// Key names of stroke tokens ("{ENTER}") and their key codes in the IDE's numbering.
#include <optional>
#include <string>
#include <string_view>
#include <functional>
#include <unordered_map>
#include <vector>

#include "playback/stroke/keycode_source.h"

namespace kwimp::stroke {

class KeyTable {
 public:
  virtual ~KeyTable() = default;
  // The code of the key of this name; case and trailing blanks do not matter.
  virtual std::optional<int> CodeOf(std::string_view name) const = 0;
};

// A key table held in memory, filled from a parsed key-code source or by hand.
class KeyCodeTable final : public KeyTable {
 public:
  KeyCodeTable() = default;
  explicit KeyCodeTable(const std::vector<KeyCode>& keys);

  // A blank name cannot be looked up and is ignored; the first code given for a name stays, as
  // the unique name key of the key file keeps only one.
  void Add(std::string_view name, int code);
  std::optional<int> CodeOf(std::string_view name) const override;

 private:
  // Looked up by a view of the folded name, without making a string of it.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, int, NameHash, std::equal_to<>> codes_;  // upper-case names, cut to the name width
};

}  // namespace kwimp::stroke
