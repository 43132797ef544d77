#pragma once
// The tracking of the IDE over the Win32 window system and a record store: the kinds of a small
// library in a data directory of their own, read through the Kind2 file as the main window
// reads them.
#include "platform/fake/memory_clipboard.h"
#include "playback/tracking/ide_tracking.h"
#include "playback/tracking/stand_ins.h"
#include "playback/tracking/store_kind_file.h"
#include "store/errors.h"
#include "store/library_files.h"
#include "store/store.h"
#include "tests/win32/e2e/stand_in_fixture.h"

namespace kwimp::testing {

class TrackingTest : public StandInTest {
 protected:
  void SetUp() override {
    StandInTest::SetUp();
    store::Library library;
    for (const store::KindRecord& k : {store::KindRecord{2, "CLW", "Clarion Source", 0, 0, 0, 0, 0},
                                       store::KindRecord{4, "INC", "Include File", 0, 0, 0, 0, 0},
                                       store::KindRecord{6, "EMB", "Embed Editor", 0, 0, 0, 0, 0},
                                       store::KindRecord{7, "TPW", "Definition Embed", 0, 0, 0, 0, 0}})
      library.kinds.push_back({k, "kinds.kwl", 1});
    ASSERT_EQ(store::BuildDataFiles(library, data.path(), false), "");
    ASSERT_EQ(files.OpenFile(store::File::Kind2), store::kNoError);
  }

  TempDir data;
  store::Store files{data.path()};
  playback::StoreKindFile kinds{files};
  fake::MemoryClipboard clipboard;
  playback::StandInMainWindow main;
  playback::IdeContext ctx;
  playback::IdeTracker tracker{ctx, {windows, clipboard, main, kinds, files.Kind2(), [] { return true; }}};
};

}  // namespace kwimp::testing
