#include "playback/queue/playback_queue.h"

#include <utility>

#include "platform/text.h"
#include "playback/stroke/line_ends.h"
#include "playback/stroke/playback_pieces.h"

namespace kwimp::playback {
namespace {

// How often a finished entry looks whether its keys have arrived, in hundredths of a second.
constexpr int kDeliveryPoll = 5;

}  // namespace

std::string ClipboardPlaybackText(const std::string& clipboard) {
  std::string t = clipboard;
  const std::string_view trimmed = text::TrimRight(t);
  if (const std::size_t end = stroke::FinalLineEndLength(trimmed))
    t = std::string(trimmed.substr(0, trimmed.size() - end));
  return t;
}

PlaybackQueue::PlaybackQueue(PlaybackTimer& timer, PlaybackHost& host, keyboard::Keyboard& keyboard,
                             PlaybackStepFn step, ParameterFields parameters)
    : timer_(timer), host_(host), keyboard_(keyboard), step_(std::move(step)), parameters_(parameters) {}

void PlaybackQueue::Append(std::string_view text) {
  ParameterValues now;
  for (std::size_t i = 0; i < now.size(); ++i)
    if (parameters_[i]) now[i] = *parameters_[i];
  for (stroke::PlaybackPiece& piece : stroke::PlaybackPieces(text)) entries_.push_back({std::move(piece), now});
}

StepOutcome PlaybackQueue::StepWithOwnParameters(PlaybackEntry& entry) {
  ParameterValues before;
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (!parameters_[i]) continue;
    before[i] = std::exchange(*parameters_[i], entry.parameters[i]);
  }
  const StepOutcome outcome = step_(entry.piece);
  for (std::size_t i = 0; i < before.size(); ++i)
    if (parameters_[i]) *parameters_[i] = std::move(before[i]);
  return outcome;
}

void PlaybackQueue::PrepareRightButtonSend() {
  timer_.SetInterval(0);
  host_.SetTreeEnabled(false);
}

void PlaybackQueue::SendSelectedMacro(const TargetLookup& lookup, const MacroSendSteps& steps,
                                      const Modifiers& modifiers) {
  lookup.scanForeground();
  const WindowHandle target = lookup.targetWindow();
  // A macro that does not qualify beeps even with no IDE window to type into: under a document
  // without a kind every macro is in silver, and the user must hear why nothing happens.
  if (!steps.selectedIsQualifyingMacro()) {
    timer_.SetInterval(saveTimer_);
    host_.Beep();
    host_.PostPlaybackNotice();
    return;
  }
  if (target == window_system::kNoWindow) {
    timer_.SetInterval(saveTimer_);
    host_.PostPlaybackNotice();  // gives back the tree a right-button send disabled
    return;
  }
  if (steps.readSelectedMacro()) {
    timer_.SetInterval(0);
    if (steps.hasParameters() && !steps.runParmsIn()) {
      timer_.SetInterval(saveTimer_);
      Stop();
      return;
    }
    if (!modifiers.mute) host_.PlaySound();
    Append(stroke::PlaybackText(modifiers.prefix, steps.strokes(), modifiers.suffix));
  } else {
    timer_.SetInterval(saveTimer_);
  }
  host_.SetTreeEnabled(false);
  host_.MakeForeground(target);
  host_.PostPlaybackNotice();
}

void PlaybackQueue::SendClipboard(const TargetLookup& lookup, const std::string& clipboard, bool mute) {
  lookup.scanForeground();
  const WindowHandle target = lookup.targetWindow();
  if (target == window_system::kNoWindow) return;
  if (!mute) host_.PlaySound();
  Append(ClipboardPlaybackText(clipboard));
  host_.MakeForeground(target);
  host_.PostPlaybackNotice();
}

void PlaybackQueue::Stop() {
  // The entry a running step works on goes once that step returns.
  if (stepping_) {
    entries_.erase(entries_.begin() + 1, entries_.end());
    stopAfterStep_ = true;
  } else {
    entries_.clear();
  }
  keyboard_.DropPending();
  Untie();
  host_.PostPlaybackNotice();
  host_.PostTimerTick();
}

void PlaybackQueue::HandlePlaybackNotice(WindowHandle target) {
  if (entries_.empty()) {
    host_.SetStopEnabled(false);
    host_.SetTreeEnabled(true);
    return;
  }
  timer_.SetInterval(saveTimer_);
  if (target != window_system::kNoWindow) host_.MakeForeground(target);
  host_.SetStopEnabled(true);
}

// Keys typed outside playback (by the macro form, the key-code picker) are for whichever window
// takes them.
void PlaybackQueue::Untie() { keyboard_.SetTarget(window_system::kNoWindow); }

void PlaybackQueue::StopWithBeep() {
  host_.Beep();
  Stop();
}

void PlaybackQueue::Tick(WindowHandle target) {
  // A step that shows a box (MSG) runs the event loop, whose ticks must not step the entry the
  // running step is working on, nor stop and free it.
  if (entries_.empty() || stepping_) return;
  if (keyboard_.Result() == keyboard::Delivery::kRefused) {
    StopWithBeep();
    return;
  }
  keyboard_.SetTarget(target);
  stepping_ = true;
  const StepOutcome outcome = StepWithOwnParameters(entries_.front());
  stepping_ = false;
  if (std::exchange(stopAfterStep_, false)) {  // stopped while the step ran
    entries_.clear();
    return;
  }
  if (!outcome.finished) {
    timer_.SetInterval(outcome.pause);
    return;
  }
  // The last entry lasts until its keys have arrived: until then "Stop Macro" can still drop
  // them, a refusal still stops with a beep, and tracking does not run under the typing.
  if (entries_.size() == 1 && keyboard_.Result() == keyboard::Delivery::kPending) {
    entries_.front().piece = {};
    timer_.SetInterval(kDeliveryPoll);
    return;
  }
  const bool goesOn = entries_.front().piece.moreFollows;
  entries_.pop_front();
  if (!entries_.empty()) {
    if (goesOn) entries_.front().piece.resume = outcome.end;  // the next piece of the same text
    timer_.SetInterval(1);
    return;
  }
  Untie();
  host_.PostPlaybackNotice();
  timer_.SetInterval(saveTimer_);
}

}  // namespace kwimp::playback
