#include "playback/queue/playback_queue.h"

#include "platform/text.h"
#include "playback/stroke/line_ends.h"

namespace kwimp::playback {

std::string ClipboardPlaybackText(const std::string& clipboard) {
  std::string t = text::Cut(clipboard, stroke::kPlaybackWidth);
  const std::string_view trimmed = text::TrimRight(t);
  if (const std::size_t end = stroke::FinalLineEndLength(trimmed))
    t = std::string(trimmed.substr(0, trimmed.size() - end));
  return t;
}

PlaybackQueue::PlaybackQueue(PlaybackTimer& timer, PlaybackHost& host, PlaybackStepFn step)
    : timer_(timer), host_(host), step_(std::move(step)) {}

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
    host_.PostPlaybackNotice();  // gives back the tree a right-button send disabled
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

void PlaybackQueue::StopWithBeep() {
  host_.Beep();
  Stop();
}

void PlaybackQueue::Tick(WindowHandle target) {
  if (entries_.empty()) return;
  if (host_.Foreground() != target) {
    StopWithBeep();
    return;
  }
  const StepOutcome outcome = step_(entries_.front());
  if (!outcome.finished) {
    timer_.SetInterval(outcome.pause);
    return;
  }
  entries_.pop_front();
  if (!entries_.empty()) {
    timer_.SetInterval(1);
    return;
  }
  host_.PostPlaybackNotice();
  timer_.SetInterval(saveTimer_);
}

}  // namespace kwimp::playback
