#pragma once
// The playback queue and the commands that feed it: send the selected macro, send the
// clipboard, stop, and the playback part of the main window's timer tick. Toolkit-free: the
// main window supplies the timer, its controls and the platform through small interfaces.
#include <array>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "platform/keyboard.h"
#include "platform/window_system.h"
#include "playback/stroke/playback_step.h"

namespace kwimp::playback {

using window_system::WindowHandle;

inline constexpr int kNormalInterval = 50;  // hundredths of a second

// The main window's timer, in hundredths of a second; 0 stops it.
class PlaybackTimer {
 public:
  virtual ~PlaybackTimer() = default;
  virtual void SetInterval(int hundredths) = 0;
};

// What the commands touch outside the queue: the main window's controls, its event queue and
// the platform.
class PlaybackHost {
 public:
  virtual ~PlaybackHost() = default;
  virtual void PostPlaybackNotice() = 0;  // handled later by HandlePlaybackNotice
  virtual void PostTimerTick() = 0;
  virtual void SetStopEnabled(bool enabled) = 0;
  virtual void SetTreeEnabled(bool enabled) = 0;
  virtual void Beep() = 0;
  virtual void PlaySound() = 0;  // kwimp.wav, asynchronously
  virtual void MakeForeground(WindowHandle window) = 0;
};

// One step of typing: works on the entry's piece of text and tells whether it asks for a pause.
using stroke::StepOutcome;
using PlaybackStepFn = std::function<StepOutcome(stroke::PlaybackPiece& piece)>;

// The parameter fields that stroke expressions read as PARM1 to PARM4 (in the Macro record
// buffer), and values for them.
using ParameterFields = std::array<std::string*, 4>;
using ParameterValues = std::array<std::string, 4>;

// One entry: a piece of a text (a long text is queued as several) and the parameter values in
// the fields when it was queued. Its steps run with those values in the fields, so a prompt for
// a later macro cannot change what an earlier one still has to type.
struct PlaybackEntry {
  stroke::PlaybackPiece piece;
  ParameterValues parameters;
};

// Where a send goes: the foreground scan runs first, then the target is read.
struct TargetLookup {
  std::function<void()> scanForeground;
  std::function<WindowHandle()> targetWindow;
};

// The parts of sending a macro that belong to the tree, the store and the prompt.
struct MacroSendSteps {
  std::function<bool()> selectedIsQualifyingMacro;
  std::function<bool()> readSelectedMacro;   // again by name, into the Macro record buffer
  std::function<bool()> hasParameters;       // any of the four labels not blank
  std::function<bool()> runParmsIn;          // true when the user pressed OK
  std::function<std::string()> strokes;      // the stroke text of the buffer
};

struct Modifiers {
  std::string prefix;
  std::string suffix;
  bool mute = false;
};

// The clipboard cut to the queue's width, without one final line break.
std::string ClipboardPlaybackText(const std::string& clipboard);

class PlaybackQueue {
 public:
  // `keyboard` is the one the steps type with: the queue ties its keys to the target, drops them
  // on Stop and stops when it refuses them. Without parameter fields the entries carry no values
  // of their own.
  PlaybackQueue(PlaybackTimer& timer, PlaybackHost& host, keyboard::Keyboard& keyboard, PlaybackStepFn step,
                ParameterFields parameters = {});

  bool Empty() const { return entries_.empty(); }
  const std::deque<PlaybackEntry>& Entries() const { return entries_; }
  int SaveTimer() const { return saveTimer_; }

  // The tree's right-button choice of a macro: timer stopped, send posted by the caller.
  void PrepareRightButtonSend();
  void SendSelectedMacro(const TargetLookup& target, const MacroSendSteps& steps, const Modifiers& modifiers);
  void SendClipboard(const TargetLookup& target, const std::string& clipboard, bool mute);
  // Empties the queue and drops the keys the keyboard has not delivered yet.
  void Stop();
  void HandlePlaybackNotice(WindowHandle target);
  // The playback part of a timer tick. The keys of the step are for `target`'s application; when
  // the keyboard has refused keys (the user turned to another window, or the target did not come
  // back in time) the macro stops with a beep, so keys never go on into a window the user turned to.
  void Tick(WindowHandle target);

 private:
  void StopWithBeep();
  // The text in entries of at most the playback width, with the parameter values of now.
  void Append(std::string_view text);
  StepOutcome StepWithOwnParameters(PlaybackEntry& entry);
  void Untie();

  PlaybackTimer& timer_;
  PlaybackHost& host_;
  keyboard::Keyboard& keyboard_;
  PlaybackStepFn step_;
  ParameterFields parameters_;
  int saveTimer_ = kNormalInterval;
  std::deque<PlaybackEntry> entries_;
  bool stepping_ = false;
  bool stopAfterStep_ = false;
};

}  // namespace kwimp::playback
