#include "store/library_text.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>
#include <set>

#include "platform/text.h"
#include "store/layout.h"

namespace kwimp::store {
namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kBlockOpen = "<<<";
constexpr std::string_view kBlockClose = ">>>";

constexpr std::string_view kBom = "\xEF\xBB\xBF";
// A file whose text is damaged gets this many of its bad lines reported, and then a count.
constexpr int kMaxEncodingErrors = 10;

// A one-line value loses the blanks around it, so one that begins or ends with a blank is
// written in double quotes, as is one that is itself in double quotes.
bool IsQuoted(std::string_view value) { return value.size() >= 2 && value.front() == '"' && value.back() == '"'; }

std::string Unquoted(std::string_view value) {
  return std::string(IsQuoted(value) ? value.substr(1, value.size() - 2) : value);
}

std::string Quoted(const std::string& value) {
  const bool needed = !value.empty() && (value.front() == ' ' || value.back() == ' ' || IsQuoted(value));
  return needed ? "\"" + value + "\"" : value;
}

// Text in a message: cut and with control characters escaped.
std::string Shown(std::string_view s) { return "\"" + text::Printable(s) + "\""; }

// ">>>" inside a block is written with one more backslash in front: "\>>>", "\\>>>" ...
bool IsEscapedClose(std::string_view line) {
  const auto slashes = line.find_first_not_of('\\');
  return slashes != std::string_view::npos && slashes > 0 && line.substr(slashes) == kBlockClose;
}

std::optional<std::int64_t> WholeNumber(std::string_view s) {
  std::int64_t v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

// A record's text fields by their names in the text, with their widths.
template <class Record>
struct TextField {
  std::string Record::*member;
  int width;
};
template <class Record>
using TextFields = std::map<std::string, TextField<Record>, std::less<>>;

const TextFields<MacroRecord>& MacroTextFields() {
  using M = MacroRecord;
  static const TextFields<MacroRecord> fields{
      {"name", {&M::name, 80}},         {"parm1", {&M::parm1, 80}},       {"default1", {&M::default1, 80}},
      {"parm2", {&M::parm2, 80}},       {"default2", {&M::default2, 80}}, {"parm3", {&M::parm3, 80}},
      {"default3", {&M::default3, 80}}, {"parm4", {&M::parm4, 80}},       {"default4", {&M::default4, 80}},
      {"description", {&M::desc, 2000}}, {"strokes", {&M::strokes, 2000}}};
  return fields;
}

bool IsBlockField(std::string_view name) { return name == "description" || name == "strokes"; }

// An editor's traits by the words the text gives them, indexed by the byte the record holds.
constexpr std::string_view kNewLineWords[] = {"indent", "column1"};
constexpr std::string_view kPaceWords[] = {"window", "full", "wine"};

template <std::size_t N>
std::optional<std::uint8_t> WordIndex(const std::string_view (&words)[N], std::string_view word) {
  for (std::size_t i = 0; i < N; ++i)
    if (words[i] == word) return static_cast<std::uint8_t>(i);
  return std::nullopt;
}

template <std::size_t N>
std::string Word(const std::string_view (&words)[N], std::uint8_t index) {
  return std::string(index < N ? words[index] : words[0]);
}

template <std::size_t N>
std::string WordList(const std::string_view (&words)[N]) {
  std::string out;
  for (std::size_t i = 0; i < N; ++i) out += std::string(i == 0 ? "" : i + 1 == N ? " or " : ", ") + std::string(words[i]);
  return out;
}

const TextFields<EditorRecord>& EditorTextFields() {
  using E = EditorRecord;
  static const TextFields<EditorRecord> fields{
      {"name", {&E::name, 40}}, {"title", {&E::title, 255}}, {"class", {&E::windowClass, 255}}, {"program", {&E::program, 255}}};
  return fields;
}

class Parser {
 public:
  Parser(const std::string& file, Library& into) : file_(file), into_(into) {}

  std::vector<TextError> Run(std::string_view text) {
    if (text.starts_with(kBom)) text.remove_prefix(kBom.size());
    const auto lines = text::Lines(text);
    if (!Readable(lines)) return std::move(errors_);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      lineNo_ = static_cast<int>(i) + 1;
      if (inBlock_) {
        Block(lines[i]);
      } else {
        Line(lines[i]);
      }
    }
    if (inBlock_) Error(blockLine_, "block \"" + blockName_ + "\" is not closed by a line \">>>\"");
    EndRecord();
    return std::move(errors_);
  }

 private:
  enum class Kind { kNone, kKind, kMacro, kEditor };

  void Error(int line, std::string message) { errors_.push_back({file_, line, std::move(message)}); }

  // A file with NUL bytes or text that is no UTF-8 is refused whole: what it would give is
  // anybody's guess.
  bool Readable(const std::vector<std::string_view>& lines) {
    int bad = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::string fault = text::EncodingFault(lines[i]);
      if (fault.empty()) continue;
      if (++bad <= kMaxEncodingErrors) Error(static_cast<int>(i) + 1, fault + ": " + Shown(lines[i]));
    }
    if (bad > kMaxEncodingErrors)
      Error(0, std::to_string(bad - kMaxEncodingErrors) + " more lines with NUL bytes or invalid UTF-8");
    return bad == 0;
  }

  void Line(std::string_view raw) {
    const std::string_view line = text::Trim(raw);
    if (line.empty() || line.front() == '#') return;
    if (line == "[kind]" || line == "[macro]" || line == "[editor]") {
      EndRecord();
      kind_ = line == "[kind]" ? Kind::kKind : line == "[macro]" ? Kind::kMacro : Kind::kEditor;
      recordLine_ = lineNo_;
      seen_.clear();
      kindRecord_ = {};
      macro_ = {};
      editor_ = {};
      return;
    }
    if (line.front() == '[') return Error(lineNo_, "unknown record type " + text::Printable(line));
    if (line.size() > kBlockOpen.size() && line.substr(line.size() - kBlockOpen.size()) == kBlockOpen) {
      const std::string name(text::Trim(line.substr(0, line.size() - kBlockOpen.size())));
      if (!Known(name)) return;
      if (!IsBlock(name)) return Error(lineNo_, "field " + Shown(name) + " takes a one-line value");
      inBlock_ = true;
      blockName_ = name;
      blockLine_ = lineNo_;
      blockText_.clear();
      blockLines_ = 0;
      return;
    }
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) return Error(lineNo_, "expected \"field = value\", found " + Shown(line));
    const std::string name(text::Trim(line.substr(0, eq)));
    if (!Known(name)) return;
    if (IsBlock(name)) return Error(lineNo_, "field " + Shown(name) + " is a block: write " + Shown(name + " <<<"));
    Set(name, Unquoted(text::Trim(line.substr(eq + 1))));
  }

  void Block(std::string_view line) {
    if (line == kBlockClose) {
      inBlock_ = false;
      const int at = lineNo_;
      lineNo_ = blockLine_;
      if (blockName_ == "strokes") macro_.strokesLine = blockLine_;
      Set(blockName_, blockText_);
      lineNo_ = at;
      return;
    }
    if (IsEscapedClose(line)) line.remove_prefix(1);
    if (blockLines_++ > 0) blockText_ += kCrLf;
    blockText_ += line;
  }

  bool Known(const std::string& name) {
    if (kind_ == Kind::kNone) return Error(lineNo_, "field " + Shown(name) + " outside a record"), false;
    static const std::set<std::string, std::less<>> kindFields{"id", "extension", "description", "disabled"};
    static const std::set<std::string, std::less<>> editorFields{"id", "enter", "blankbeforeenter", "pace"};
    const bool known = kind_ == Kind::kKind     ? kindFields.count(name) > 0
                       : kind_ == Kind::kEditor ? editorFields.count(name) > 0 || EditorTextFields().count(name) > 0
                                                : MacroTextFields().count(name) > 0 || name == "id" || name == "kinds" ||
                                                      name == "showstrokes";
    if (!known) return Error(lineNo_, "unknown field " + Shown(name) + " in a [" + KindName() + "]"), false;
    if (!seen_.insert(name).second) return Error(lineNo_, "field " + Shown(name) + " given twice"), false;
    return true;
  }

  bool IsBlock(std::string_view name) const { return kind_ == Kind::kMacro && IsBlockField(name); }

  std::string KindName() const { return kind_ == Kind::kKind ? "kind" : kind_ == Kind::kMacro ? "macro" : "editor"; }

  bool Fits(const std::string& name, const std::string& value, int width) {
    if (text::CharCount(value) <= static_cast<std::size_t>(width)) return true;
    Error(lineNo_, "\"" + name + "\" is longer than " + std::to_string(width) + " characters");
    return false;
  }

  std::optional<std::int32_t> Number(const std::string& name, const std::string& value, std::int64_t low,
                                     std::int64_t high) {
    const auto v = WholeNumber(value);
    if (!v || *v < low || *v > high) {
      Error(lineNo_, "\"" + name + "\" must be a whole number from " + std::to_string(low) + " to " +
                         std::to_string(high) + ", found " + Shown(value));
      return std::nullopt;
    }
    return static_cast<std::int32_t>(*v);
  }

  template <std::size_t N>
  std::optional<std::uint8_t> OneOf(const std::string& name, const std::string& value, const std::string_view (&words)[N]) {
    const auto index = WordIndex(words, value);
    if (!index) Error(lineNo_, "\"" + name + "\" must be " + WordList(words) + ", found " + Shown(value));
    return index;
  }

  void SetEditor(const std::string& name, const std::string& value) {
    EditorRecord& e = editor_.record;
    editor_.fieldLines[name] = lineNo_;
    if (name == "id") {
      if (auto v = Number(name, value, 1, 2147483647)) e.id = *v;
    } else if (name == "enter") {
      if (auto v = OneOf(name, value, kNewLineWords)) e.newLine = *v;
    } else if (name == "pace") {
      if (auto v = OneOf(name, value, kPaceWords)) e.pace = *v;
    } else if (name == "blankbeforeenter") {
      if (auto v = Number(name, value, 0, 1)) e.blankBeforeEnter = static_cast<std::uint8_t>(*v);
    } else {
      const auto& f = EditorTextFields().at(name);
      if (Fits(name, value, f.width)) e.*(f.member) = value;
    }
  }

  void Set(const std::string& name, const std::string& value) {
    constexpr std::int64_t kMaxId = 2147483647;
    if (kind_ == Kind::kEditor) return SetEditor(name, value);
    if (kind_ == Kind::kKind) {
      KindRecord& k = kindRecord_;
      if (name == "id") {
        if (auto v = Number(name, value, 1, kMaxId)) k.id = *v;
      } else if (name == "extension") {
        if (Fits(name, value, 3)) k.extension = value;
      } else if (name == "description") {
        if (Fits(name, value, 40)) k.desc = value;
      } else if (auto v = Number(name, value, 0, 1)) {
        k.disabled = static_cast<std::uint8_t>(*v);
      }
      return;
    }
    MacroRecord& m = macro_.record;
    if (name == "id") {
      if (auto v = Number(name, value, 1, kMaxId)) m.id = *v;
    } else if (name == "showstrokes") {
      if (auto v = Number(name, value, 0, 1)) m.showStrokes = static_cast<std::uint8_t>(*v);
    } else if (name == "kinds") {
      std::string list = value;
      std::replace(list.begin(), list.end(), ',', ' ');
      std::size_t pos = 0;
      while ((pos = list.find_first_not_of(' ', pos)) != std::string::npos) {
        const std::size_t end = std::min(list.find(' ', pos), list.size());
        if (auto v = Number("kinds", list.substr(pos, end - pos), 1, kMaxId)) macro_.kinds.push_back(*v);
        pos = end;
      }
    } else {
      const auto& f = MacroTextFields().at(name);
      if (Fits(name, value, f.width)) m.*(f.member) = value;
    }
  }

  void Require(const char* name) {
    if (!seen_.count(name)) Error(recordLine_, "[" + KindName() + "] without \"" + name + "\"");
  }

  void EndRecord() {
    if (kind_ == Kind::kKind) {
      for (const char* f : {"id", "extension", "description"}) Require(f);
      into_.kinds.push_back({kindRecord_, file_, recordLine_});
    } else if (kind_ == Kind::kMacro) {
      for (const char* f : {"id", "name"}) Require(f);
      macro_.file = file_;
      macro_.line = recordLine_;
      into_.macros.push_back(std::move(macro_));
    } else if (kind_ == Kind::kEditor) {
      for (const char* f : {"id", "name", "title"}) Require(f);
      // Without a word for it a trait is the IDE's: its blank before each Enter included.
      if (!seen_.count("blankbeforeenter")) editor_.record.blankBeforeEnter = 1;
      editor_.file = file_;
      editor_.line = recordLine_;
      into_.editors.push_back(std::move(editor_));
    }
    kind_ = Kind::kNone;
  }

  const std::string& file_;
  Library& into_;
  std::vector<TextError> errors_;
  int lineNo_ = 0;
  Kind kind_ = Kind::kNone;
  int recordLine_ = 0;
  std::set<std::string, std::less<>> seen_;
  KindRecord kindRecord_;
  LibraryMacro macro_;
  LibraryEditor editor_;
  bool inBlock_ = false;
  std::string blockName_, blockText_;
  int blockLine_ = 0, blockLines_ = 0;
};

// Unique without regard to case and trailing blanks; with `blankRepeats` any number may be blank,
// as in an optional key.
template <class Entry>
void Unique(const std::vector<Entry>& entries, std::string (*key)(const Entry&), const std::string& what,
            std::vector<TextError>& errors, bool blankRepeats = false) {
  std::map<std::string, const Entry*> seen;
  for (const auto& e : entries) {
    std::string value = key(e);
    if (blankRepeats && value.empty()) continue;
    auto [it, fresh] = seen.emplace(std::move(value), &e);
    if (!fresh)
      errors.push_back({e.file, e.line, what + " " + Shown(text::TrimRight(key(e))) + " is also used at " +
                                            it->second->file + ":" + std::to_string(it->second->line)});
  }
}

void WriteValue(std::string& out, const char* name, const std::string& value) {
  if (!value.empty()) out += std::string(name) + " = " + Quoted(value) + "\n";
}

// A field every record has, written also when it is blank: a blank name or description is
// something the store holds.
void WriteRequired(std::string& out, const char* name, const std::string& value) {
  out += value.empty() ? std::string(name) + " =\n" : std::string(name) + " = " + Quoted(value) + "\n";
}

// A record's first lines: a blank line after the record before it, its type and its id.
void StartRecord(std::string& out, const char* type, std::int32_t id) {
  if (!out.empty()) out += "\n";
  out += "[" + std::string(type) + "]\n";
  WriteRequired(out, "id", std::to_string(id));
}

void WriteBlock(std::string& out, const char* name, const std::string& value) {
  if (value.empty()) return;
  out += std::string(name) + " <<<\n";
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = value.find(kCrLf, start);
    const std::string line = value.substr(start, end == std::string::npos ? std::string::npos : end - start);
    out += (line == kBlockClose || IsEscapedClose(line) ? "\\" : "") + line + "\n";
    if (end == std::string::npos) break;
    start = end + kCrLf.size();
  }
  out += ">>>\n";
}

}  // namespace

std::string TextError::ToString() const {
  return line > 0 ? file + ":" + std::to_string(line) + ": " + message : file + ": " + message;
}

std::vector<TextError> ParseLibraryText(std::string_view text, const std::string& fileName, Library& into) {
  return Parser(fileName, into).Run(text);
}

std::vector<TextError> CheckLibrary(const Library& library) {
  std::vector<TextError> errors;
  Unique<LibraryKind>(library.kinds, [](const LibraryKind& k) { return std::to_string(k.record.id); }, "kind id", errors);
  Unique<LibraryKind>(library.kinds, [](const LibraryKind& k) { return Shadow(k.record.extension); }, "extension", errors);
  Unique<LibraryKind>(library.kinds, [](const LibraryKind& k) { return Shadow(k.record.desc); }, "kind description", errors);
  Unique<LibraryMacro>(library.macros, [](const LibraryMacro& m) { return std::to_string(m.record.id); }, "macro id", errors);
  // Blank names are not in the name key: any number of macros may have one.
  Unique<LibraryMacro>(library.macros, [](const LibraryMacro& m) { return Shadow(m.record.name); }, "macro name", errors,
                       true);
  Unique<LibraryEditor>(library.editors, [](const LibraryEditor& e) { return std::to_string(e.record.id); }, "editor id", errors);
  Unique<LibraryEditor>(library.editors, [](const LibraryEditor& e) { return Shadow(e.record.name); }, "editor name", errors);
  std::set<std::int32_t> kindIds;
  for (const auto& k : library.kinds) kindIds.insert(k.record.id);
  for (const auto& m : library.macros) {
    std::set<std::int32_t> linked;
    for (auto id : m.kinds) {
      if (!kindIds.count(id)) errors.push_back({m.file, m.line, "macro links to kind " + std::to_string(id) + ", which does not exist"});
      if (!linked.insert(id).second) errors.push_back({m.file, m.line, "kind " + std::to_string(id) + " is listed twice"});
    }
  }
  return errors;
}

std::string WriteKinds(const std::vector<LibraryKind>& kinds) {
  std::string out;
  for (const auto& e : kinds) {
    const KindRecord& k = e.record;
    StartRecord(out, "kind", k.id);
    WriteRequired(out, "extension", Stored(k.extension, 3));
    WriteRequired(out, "description", Stored(k.desc, 40));
    if (k.disabled) WriteValue(out, "disabled", "1");
  }
  return out;
}

std::string WriteEditors(const std::vector<LibraryEditor>& editors) {
  std::string out;
  for (const auto& entry : editors) {
    const EditorRecord& e = entry.record;
    StartRecord(out, "editor", e.id);
    WriteRequired(out, "name", Stored(e.name, 40));
    WriteRequired(out, "title", Stored(e.title, 255));
    WriteValue(out, "class", Stored(e.windowClass, 255));
    WriteValue(out, "program", Stored(e.program, 255));
    WriteRequired(out, "enter", Word(kNewLineWords, e.newLine));
    WriteRequired(out, "blankbeforeenter", e.blankBeforeEnter ? "1" : "0");
    WriteRequired(out, "pace", Word(kPaceWords, e.pace));
  }
  return out;
}

std::string WriteMacros(const std::vector<LibraryMacro>& macros, std::vector<std::string>& problems) {
  std::string out;
  for (const auto& e : macros) {
    const MacroRecord& m = e.record;
    StartRecord(out, "macro", m.id);
    std::vector<std::int32_t> kinds = e.kinds;
    std::sort(kinds.begin(), kinds.end());
    std::string list;
    for (auto id : kinds) list += (list.empty() ? "" : " ") + std::to_string(id);
    for (const auto& [name, field] : MacroTextFields()) {
      if (IsBlockField(name)) continue;
      const std::string& v = m.*(field.member);
      if (v.find_first_of("\r\n") != std::string::npos)
        problems.push_back("macro " + std::to_string(m.id) + ": \"" + name +
                           "\" has a line break, which the text form cannot keep");
    }
    WriteRequired(out, "name", Stored(m.name, 80));
    WriteValue(out, "kinds", list);
    const std::pair<const char*, const std::string*> parms[] = {
        {"parm1", &m.parm1}, {"default1", &m.default1}, {"parm2", &m.parm2}, {"default2", &m.default2},
        {"parm3", &m.parm3}, {"default3", &m.default3}, {"parm4", &m.parm4}, {"default4", &m.default4}};
    for (const auto& [name, value] : parms) WriteValue(out, name, Stored(*value, 80));
    if (m.showStrokes) WriteValue(out, "showstrokes", "1");
    WriteBlock(out, "description", Stored(m.desc, 2000));
    WriteBlock(out, "strokes", Stored(m.strokes, 2000));
  }
  return out;
}

}  // namespace kwimp::store
