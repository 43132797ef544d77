#include "playback/stroke/playback_step.h"

#include <chrono>
#include <optional>
#include <utility>
#include <vector>

#include "platform/text.h"
#include "playback/stroke/line_ends.h"

namespace kwimp::stroke {
namespace {

constexpr std::string_view kBackspaceToken = "{BSKEY}";

bool IsBlank(std::string_view s) { return text::TrimRight(s).empty(); }

// Blanks before the first character that is not one; -1 for a line of blanks only.
int Indentation(std::string_view line) {
  const std::size_t p = line.find_first_not_of(' ');
  return p == std::string_view::npos ? -1 : static_cast<int>(p);
}

// Each line up to and including its carriage return. What follows the last one is a line begun
// that the next piece goes on with, or, in a text that ends here, blanks only.
std::vector<std::string_view> Lines(std::string_view t, bool keepUnfinished) {
  std::vector<std::string_view> lines;
  for (std::size_t cr = t.find('\r'); cr != std::string_view::npos; cr = t.find('\r')) {
    lines.push_back(t.substr(0, cr + 1));
    t.remove_prefix(cr + 1);
  }
  if (keepUnfinished && !t.empty()) lines.push_back(t);
  return lines;
}

class LinePlayer {
 public:
  LinePlayer(const Evaluate& evaluate, const KeyTable& keys, keyboard::Keyboard& keyboard)
      : evaluate_(evaluate), keys_(keys), keyboard_(keyboard) {}

  struct Pause {
    int hundredths;
    std::size_t resume;  // where the line goes on after the pause token
  };

  // The backspace token `times` times. It is read once per step: it is no pause, and what it
  // types does not change within a step.
  void Backspaces(int times) {
    if (times <= 0) return;
    if (!backspace_) {
      RecordingBackspace recorder;
      LinePlayer once(evaluate_, keys_, recorder);
      once.PlayToken(kBackspaceToken.substr(1, kBackspaceToken.size() - 2));
      backspace_ = std::move(recorder.typed);
    }
    for (int i = 0; i < times; ++i)
      for (const auto& [text, code] : *backspace_) {
        if (text.empty())
          keyboard_.InjectKey(code);
        else
          keyboard_.InjectText(text);
      }
  }

  std::optional<Pause> Play(std::string_view line) {
    std::size_t p = 0;
    for (;;) {
      const std::size_t open = line.find('{', p);
      if (open == std::string_view::npos) {
        if (!IsBlank(line.substr(p))) keyboard_.InjectText(line.substr(p));
        return std::nullopt;
      }
      if (open > p) keyboard_.InjectText(line.substr(p, open - p));
      const std::size_t close = line.find('}', open + 1);
      if (close == std::string_view::npos) {
        const std::string_view rest = text::TrimRight(line.substr(open + 1));
        if (!rest.empty()) keyboard_.InjectText(rest);
        return std::nullopt;
      }
      if (const auto pause = PlayToken(line.substr(open + 1, close - open - 1)))
        return Pause{*pause, close + 1};
      p = close + 1;
    }
  }

 private:
  // The hundredths of a pause the token asks for, if it does.
  std::optional<int> PlayToken(std::string_view token) {
    const expr::Result r = evaluate_(token);
    if (r.ok) {
      const std::string_view value = text::TrimRight(text::CutView(r.value, kPlaybackWidth));
      if (!IsNumericToken(token, value)) {
        if (!value.empty()) keyboard_.InjectText(value);
        return std::nullopt;
      }
    }
    const KeyToken key = ReadKeyToken(token, keys_);
    switch (key.kind) {
      case KeyToken::Kind::kPause: return key.pause;
      case KeyToken::Kind::kNoPause: break;
      case KeyToken::Kind::kKey:
        for (int i = 0; i < key.count; ++i) keyboard_.InjectKey(key.code);
        break;
      case KeyToken::Kind::kLiteral: keyboard_.InjectText(key.text); break;
    }
    return std::nullopt;
  }

  // What one backspace token typed: texts, or keys where the text is empty.
  using Typed = std::vector<std::pair<std::string, int>>;
  struct RecordingBackspace final : keyboard::Keyboard {
    Typed typed;
    void InjectText(std::string_view text) override { typed.emplace_back(std::string(text), 0); }
    void InjectKey(int code) override { typed.emplace_back(std::string(), code); }
    void SetTarget(window_system::WindowHandle) override {}
    void DropPending() override {}
    keyboard::Delivery Result() const override { return keyboard::Delivery::kDelivered; }
    keyboard::Delivery Await(std::chrono::milliseconds) const override { return keyboard::Delivery::kDelivered; }
  };

  const Evaluate& evaluate_;
  const KeyTable& keys_;
  keyboard::Keyboard& keyboard_;
  std::optional<Typed> backspace_;
};

}  // namespace

std::string PlaybackText(std::string_view prefix, std::string_view strokes, std::string_view suffix) {
  return text::Cut(prefix, kModifierWidth) + std::string(text::TrimRight(strokes)) + text::Cut(suffix, kModifierWidth);
}

StepOutcome PlaybackStep(PlaybackPiece& piece, const Evaluate& evaluate, const KeyTable& keys,
                         keyboard::Keyboard& keyboard, const LineTraits& editor) {
  if (IsBlank(piece.text)) {
    piece.text.clear();
    return {true, 0, piece.resume};
  }
  // The IDE indents each new line like the one before; the common indentation of the text and
  // backspaces for the previous line's indentation undo that.
  LineState state;
  if (piece.resume) {
    state = *piece.resume;
  } else {
    const std::size_t firstNonBlank = piece.text.find_first_not_of(' ');
    state.commonIndent = firstNonBlank == std::string::npos ? 0 : firstNonBlank;
  }
  const std::string indent(state.commonIndent, ' ');

  std::string t = editor.blankBeforeEnter ? BlankBeforeCr(piece.text)
                                          : BlankBeforeCrOfEmptyLines(piece.text, state.midLine);
  const bool undoIndentation = editor.newLine == NewLine::kCopiesIndentation;
  bool addedCr = false;
  if (!piece.moreFollows) {
    const std::string_view trimmed = text::TrimRight(t);
    addedCr = trimmed.empty() || trimmed.back() != '\r';
    if (addedCr) t = std::string(trimmed) + '\r';
  }
  const std::vector<std::string_view> lines = Lines(t, piece.moreFollows);

  LinePlayer player(evaluate, keys, keyboard);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const bool last = i + 1 == lines.size();
    const bool goesOn = i == 0 && state.midLine;  // the rest of a line the piece before began
    std::string_view own = lines[i];
    if (last && addedCr) own.remove_suffix(1);
    if (!goesOn && !indent.empty() && own.starts_with(indent)) own.remove_prefix(indent.size());
    const int ownIndent = goesOn ? state.lineIndent : Indentation(own);
    if (!goesOn && undoIndentation) player.Backspaces(state.previousIndent);

    if (const auto pause = player.Play(own)) {
      std::string rest(own.substr(pause->resume));
      for (std::size_t j = i + 1; j < lines.size(); ++j) rest += lines[j];
      if (addedCr && !last) rest.pop_back();
      piece.text = std::move(rest);
      // The editor still indents like the lines already typed, so the rest goes on with the
      // same line state, as the next piece of a long text does.
      piece.resume = LineState{state.commonIndent, state.previousIndent, true, ownIndent};
      return {false, pause->hundredths, std::nullopt};
    }
    state.midLine = last && !own.ends_with('\r') && piece.moreFollows;
    if (state.midLine) {
      state.lineIndent = ownIndent;
    } else {
      state.previousIndent = ownIndent;
    }
  }
  piece.text.clear();
  return {true, 0, state};
}

}  // namespace kwimp::stroke
