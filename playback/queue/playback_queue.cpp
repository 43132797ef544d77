#include "playback/queue/playback_queue.h"

#include "platform/text.h"

namespace kwimp::playback {
namespace {

// How often a finished entry looks whether its keys have arrived, in hundredths of a second.
constexpr int kDeliveryPoll = 5;

}  // namespace

std::string ClipboardPlaybackText(const std::string& clipboard) {
  std::string t = text::Cut(clipboard, stroke::kPlaybackWidth);
  const std::string_view trimmed = text::TrimRight(t);
  if (trimmed.ends_with("\r\n")) t = std::string(trimmed.substr(0, trimmed.size() - 2));
  return t;
}

PlaybackQueue::PlaybackQueue(PlaybackTimer& timer, PlaybackHost& host, keyboard::Keyboard& keyboard,
                             PlaybackStepFn step)
    : timer_(timer), host_(host), keyboard_(keyboard), step_(std::move(step)) {}

void PlaybackQueue::PrepareRightButtonSend() {
  timer_.SetInterval(0);
  host_.SetTreeEnabled(false);
}

void PlaybackQueue::SendSelectedMacro(const TargetLookup& lookup, const MacroSendSteps& steps,
                                      const Modifiers& modifiers) {
  lookup.scanForeground();
  const WindowHandle target = lookup.targetWindow();
  if (target == window_system::kNoWindow) {
    timer_.SetInterval(saveTimer_);
    return;
  }
  if (!steps.selectedIsQualifyingMacro()) {
    timer_.SetInterval(saveTimer_);
    host_.Beep();
    host_.PostPlaybackNotice();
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
    entries_.push_back(stroke::PlaybackText(modifiers.prefix, steps.strokes(), modifiers.suffix));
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
  entries_.push_back(ClipboardPlaybackText(clipboard));
  host_.MakeForeground(target);
  host_.PostPlaybackNotice();
}

void PlaybackQueue::Stop() {
  entries_.clear();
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
  if (entries_.empty()) return;
  if (keyboard_.Result() == keyboard::Delivery::kRefused) {
    StopWithBeep();
    return;
  }
  keyboard_.SetTarget(target);
  const StepOutcome outcome = step_(entries_.front());
  if (!outcome.finished) {
    timer_.SetInterval(outcome.pause);
    return;
  }
  // The last entry lasts until its keys have arrived: until then "Stop Macro" can still drop
  // them, a refusal still stops with a beep, and tracking does not run under the typing.
  if (entries_.size() == 1 && keyboard_.Result() == keyboard::Delivery::kPending) {
    entries_.front().clear();
    timer_.SetInterval(kDeliveryPoll);
    return;
  }
  entries_.pop_front();
  if (!entries_.empty()) {
    timer_.SetInterval(1);
    return;
  }
  Untie();
  host_.PostPlaybackNotice();
  timer_.SetInterval(saveTimer_);
}

}  // namespace kwimp::playback
