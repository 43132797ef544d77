#pragma once
// Tracking without the palette, for kwimp-cli and the benchmarks: a main window that does
// nothing, and kinds held in memory.
#include <string>
#include <vector>

#include "platform/text.h"
#include "playback/tracking/ide_tracking.h"

namespace kwimp::playback {

class StandInMainWindow final : public TrackedWindow {
 public:
  explicit StandInMainWindow(WindowHandle handle = window_system::kNoWindow, window_system::Rect geometry = {})
      : handle_(handle), geometry_(geometry) {}
  WindowHandle Handle() const override { return handle_; }
  bool IsMinimized() const override { return false; }
  bool DiagnosticsShown() const override { return false; }
  window_system::Rect Geometry() const override { return geometry_; }
  void MoveAndSize(const window_system::Rect&) override {}
  void SetTitle(const std::string&) override {}
  void SetIcon(const std::string&) override {}
  void Minimize() override {}
  void Restore() override {}
  void SetClipboardButtonEnabled(bool) override {}
  void RebuildTree() override {}
  void RunOptions() override {}
  bool ModalWindowOpen() const override { return false; }

 private:
  WindowHandle handle_;
  window_system::Rect geometry_;
};

class MemoryKindFile final : public KindFile {
 public:
  explicit MemoryKindFile(std::vector<store::KindRecord> kinds) : kinds_(std::move(kinds)) {}

  // Kinds 1, 2, ... in order, each described by its extension.
  static MemoryKindFile FromExtensions(const std::vector<std::string>& extensions) {
    std::vector<store::KindRecord> kinds;
    for (const auto& ext : extensions)
      kinds.push_back({static_cast<std::int32_t>(kinds.size() + 1), ext, ext, 0, 0, 0, 0, 0});
    return MemoryKindFile(std::move(kinds));
  }

  bool ReadByExtension(store::KindRecord& record) override {
    for (const auto& kind : kinds_) {
      if (text::EqualNoCase(kind.extension, record.extension)) {
        record = kind;
        return true;
      }
    }
    return false;
  }
  void Rewrite(const store::KindRecord& record) override {
    for (auto& kind : kinds_)
      if (kind.id == record.id) kind = record;
  }

 private:
  std::vector<store::KindRecord> kinds_;
};

}  // namespace kwimp::playback
