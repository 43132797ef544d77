// Tracking over the record store itself (a data directory built from a small library, the Kind2
// declaration through StoreKindFile): the geometry of the kind that was current is stored in
// that kind, or nothing is stored.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/memory_clipboard.h"
#include "platform/fake/scripted_window_system.h"
#include "playback/tracking/ide_tracking.h"
#include "playback/tracking/stand_ins.h"
#include "playback/tracking/store_kind_file.h"
#include "store/errors.h"
#include "store/library_files.h"
#include "store/store.h"
#include "tests/support/temp_dir.h"

namespace kwimp::playback {
namespace {

using store::File;
using store::KindRecord;
using window_system::Rect;

struct Step {
  std::string document;  // the editor's title
  Rect tracked;          // where the palette was while the document before it was edited
};

struct SwitchCase {
  const char* name;
  std::vector<Step> steps;
  std::vector<std::string> stored;  // the kinds afterwards, "id:extension:description:x,y,w,h"
};

constexpr Rect kNone{0, 0, 0, 0};
const std::string kClwAsBuilt = "2:CLW:Clarion Source:300,40,150,400";
const std::string kInc = "4:INC:Include File:0,0,0,0";
const std::string kEmb = "6:EMB:Embed Editor:0,0,0,0";

class TrackingOnTheStore : public ::testing::Test {
 protected:
  void SetUp() override {
    store::Library library;
    for (const KindRecord& k : {KindRecord{2, "CLW", "Clarion Source", 300, 40, 150, 400, 0},
                                KindRecord{4, "INC", "Include File", 0, 0, 0, 0, 0},
                                KindRecord{6, "EMB", "Embed Editor", 0, 0, 0, 0, 0}})
      library.kinds.push_back({k, "kinds.kwl", 1});
    ASSERT_EQ(store::BuildDataFiles(library, dir.path(), false), "");
    ASSERT_EQ(files.OpenFile(File::Kind2), store::kNoError);
  }

  // An IDE frame in front with `document` open in its editor.
  void Edit(const std::string& document) {
    const WindowHandle frame = ws.Add(window_system::kNoWindow, "ClaWin_Frame", "Clarion for Windows (MYAPP.APP)");
    const WindowHandle client = ws.Add(frame, "MDIClient", "");
    ws.Add(client, "ClaWin0400000_3", document);
    ws.foreground = frame;
    tracker.ScanForeground(true);
  }

  // What another process reads from the file now.
  std::vector<std::string> StoredKinds() {
    store::Store reader(dir.path());
    std::vector<std::string> out;
    if (reader.OpenFile(File::Kind) != store::kNoError) return {"cannot open"};
    reader.SetToKey(store::Key::KndIdKey);
    while (reader.ReadNext(File::Kind) == store::kNoError) {
      const KindRecord& k = reader.Kind();
      out.push_back(std::to_string(k.id) + ":" + k.extension + ":" + k.desc + ":" + std::to_string(k.xPos) + "," +
                    std::to_string(k.yPos) + "," + std::to_string(k.width) + "," + std::to_string(k.height));
    }
    return out;
  }

  kwimp::testing::TempDir dir;
  store::Store files{dir.path()};
  StoreKindFile kinds{files};
  fake::ScriptedWindowSystem ws;
  fake::MemoryClipboard clip;
  StandInMainWindow main{ws.Add(window_system::kNoWindow, "Qt", "Kwimp !")};
  IdeContext ctx;
  IdeTracker tracker{ctx, {ws, clip, main, kinds, files.Kind2(), [] { return true; }}};
};

class KindSwitches : public TrackingOnTheStore, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(KindSwitches, StoreTheKindThatWasCurrent) {
  for (const Step& step : GetParam().steps) {
    ctx.TrackedGeometry = step.tracked;
    Edit(step.document);
  }
  EXPECT_EQ(StoredKinds(), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(
    Table, KindSwitches,
    ::testing::Values(
        SwitchCase{"ThroughADocumentWithoutKind",
                   {{"C:\\SRC\\MAIN.CLW", kNone}, {"C:\\SRC\\NOTES.XYZ", {11, 12, 130, 140}},
                    {"C:\\SRC\\DEFS.INC", {21, 22, 230, 240}}},
                   {"2:CLW:Clarion Source:11,12,130,140", kInc, kEmb}},
        SwitchCase{"ThroughTwoDocumentsWithoutKind",
                   {{"C:\\SRC\\NOTES.XYZ", {5, 5, 5, 5}}, {"C:\\SRC\\MAIN.CLW", {6, 6, 6, 6}},
                    {"C:\\SRC\\NOTES.XYZ", {11, 12, 130, 140}}, {"C:\\SRC\\READ.ME", {7, 7, 7, 7}},
                    {"C:\\SRC\\DEFS.INC", {8, 8, 8, 8}}, {"C:\\SRC\\NOTES.XYZ", {9, 9, 90, 90}}},
                   {"2:CLW:Clarion Source:11,12,130,140", "4:INC:Include File:9,9,90,90", kEmb}},
        SwitchCase{"BetweenTwoKinds",
                   {{"C:\\SRC\\MAIN.CLW", kNone}, {"C:\\SRC\\DEFS.INC", {11, 12, 130, 140}},
                    {"C:\\SRC\\MAIN.CLW", {21, 22, 230, 240}}},
                   {"2:CLW:Clarion Source:11,12,130,140", "4:INC:Include File:21,22,230,240", kEmb}},
        SwitchCase{"NoPlaceAtXZero",
                   {{"C:\\SRC\\MAIN.CLW", kNone}, {"C:\\SRC\\NOTES.XYZ", {0, 12, 130, 140}},
                    {"C:\\SRC\\DEFS.INC", {21, 22, 230, 240}}},
                   {kClwAsBuilt, kInc, kEmb}}),
    [](const auto& info) { return std::string(info.param.name); });

// The main window reads the current kind again after the Options window; when that read fails
// (the kinds form gave the kind another extension), the kind it had is not written back.
TEST_F(TrackingOnTheStore, AKindThatCouldNotBeReadAgainIsNotWrittenBack) {
  Edit("C:\\SRC\\MAIN.CLW");
  ASSERT_EQ(files.OpenFile(File::Kind), store::kNoError);
  files.Kind().id = 2;
  ASSERT_EQ(files.GetByKey(store::Key::KndIdKey), store::kNoError);
  files.Kind().extension = "CLX";
  ASSERT_EQ(files.PutRecord(File::Kind), store::kNoError);
  KindRecord& kind = files.Kind2();
  const KindRecord before = kind;
  if (!kinds.ReadByExtension(kind)) kind = before;
  ctx.TrackedGeometry = {11, 12, 130, 140};
  Edit("C:\\SRC\\DEFS.INC");
  EXPECT_EQ(StoredKinds(), (std::vector<std::string>{"2:CLX:Clarion Source:300,40,150,400", kInc, kEmb}));
}

}  // namespace
}  // namespace kwimp::playback
