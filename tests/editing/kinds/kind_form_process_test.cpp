// The kind form against a change by another process (POSIX only: that process is a fork).
#include <gmock/gmock.h>

#include <chrono>
#include <functional>
#include <memory>

#include "settings/process_settings.h"
#include "tests/editing/kinds/kind_form_fixture.h"
#include "tests/support/child_process.h"

namespace kwimp::editing::testing {
namespace {

using kwimp::testing::Child;

// Another process that, once told 'g', does `act` to kind 4 ("Include File") and tells 'd'; its
// exit code is what `act` returned. Forked before this process opens any file, so no connection
// crosses the fork.
std::unique_ptr<Child> ActOnKind4Elsewhere(const kwimp::testing::TempDir& dir, std::function<int(store::Store&)> act) {
  return std::make_unique<Child>([&dir, act](Child& self) {
    if (self.Next(std::chrono::seconds(10)) != 'g') return 1;
    store::Store s(dir.path());
    if (s.OpenFile(File::Kind) != store::kNoError) return 2;
    s.Kind().id = 4;
    if (s.GetByKey(Key::KndIdKey) != store::kNoError) return 3;
    const int code = act(s);
    self.Tell('d');
    return code;
  });
}

void LetItAct(Child& other) {
  other.Tell('g');
  ASSERT_EQ(other.Next(std::chrono::seconds(10)), 'd');
  EXPECT_EQ(other.ExitCode(), 0);
}

TEST_F(KindFormTest, AChangeByAnotherProcessIsShownAndTheSecondOkSaves) {
  const auto other = ActOnKind4Elsewhere(dir, [](store::Store& s) {
    s.Kind().desc = "Includes (other station)";
    return s.PutRecord(File::Kind);
  });
  ASSERT_TRUE(other->Started());
  ReadKind(4);
  auto form = Form(settings::kChangeRecord);
  ASSERT_EQ(form->Open(), KindFormStep::kShowWindow);
  LetItAct(*other);

  store.Kind().extension = "INX";
  EXPECT_EQ(form->Ok(), KindFormOk::kStayOpen);
  ASSERT_EQ(box.shown.size(), 1u);
  EXPECT_EQ(box.shown[0].caption, "Update Operation Error");
  EXPECT_EQ(box.shown[0].text,
            "This record was changed by another station.|Your version is on the clipboard; the form now shows the "
            "stored one.");
  EXPECT_EQ(store.Kind().desc, "Includes (other station)");  // the stored values, for the user to see
  EXPECT_EQ(store.Kind().extension, "INC");
  EXPECT_NE(clipboard.text.find("extension = INX\n"), std::string::npos) << clipboard.text;
  EXPECT_NE(clipboard.text.find("description = Include File\n"), std::string::npos) << clipboard.text;
  store.Kind().extension = "INX";
  EXPECT_EQ(form->Ok(), KindFormOk::kClose);
  form->Close();
  EXPECT_EQ(Kinds()[1], "4:INX:Includes (other station)");
}

// The form's kind is gone: a tick links nothing to it.
TEST_F(KindFormTest, ATickForAKindDeletedElsewhereLinksNothing) {
  const auto other = ActOnKind4Elsewhere(dir, [](store::Store& s) { return s.DeleteRecord(File::Kind); });
  ASSERT_TRUE(other->Started());
  ReadKind(4);
  auto form = Form(settings::kChangeRecord);
  ASSERT_EQ(form->Open(), KindFormStep::kShowWindow);
  ASSERT_TRUE(form->FillMacros());
  LetItAct(*other);

  form->SetMark(1, true);  // "Code/LOOP"
  EXPECT_FALSE(form->Rows()[1].marked);
  form->Close();
  EXPECT_THAT(LinksNow(), ::testing::ElementsAre("1:2", "3:2", "3:4"));
  ASSERT_EQ(box.shown.size(), 2u);
  EXPECT_EQ(box.shown[0].text.rfind("Marking Add Error 35: Record Not Found /kind.tps", 0), 0u) << box.shown[0].text;
}

}  // namespace
}  // namespace kwimp::editing::testing
