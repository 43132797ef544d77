// The kind form's rules without its window: opening per request, the placeholder an insert
// stores, OK and its messages, marks written at once, the clean-up of a given-up insert.
#include "editing/kinds/kind_form_model.h"

#include <gmock/gmock.h>

#include <limits>

#include "editing/kinds/kind_placeholder.h"
#include "kinds_fixture.h"
#include "settings/process_settings.h"
#include "tests/editing/kinds/kind_form_fixture.h"

namespace kwimp::editing::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

store::KindRecord KindWithId(std::int32_t id) {
  store::KindRecord k;
  k.id = id;
  return k;
}


TEST_F(KindFormTest, AnInsertStoresAPlaceholderAtOnceThatOkReplacesWithTheUsersValues) {
  auto form = Insert();
  EXPECT_EQ(form->Title(), "Record Will Be Added  (New)");
  EXPECT_EQ(store.Kind().id, 7);
  EXPECT_EQ(store.Kind().extension, "");  // the form shows what the user types, not the placeholder
  EXPECT_EQ(store.Kind().desc, "");
  const auto stored = Kinds();
  ASSERT_EQ(stored.size(), 4u);
  store::KindRecord placeholder = KindWithId(7);
  StampPlaceholder(placeholder);
  EXPECT_EQ(stored.back(), "7:" + placeholder.extension + ":" + placeholder.desc);

  ASSERT_TRUE(form->FillMacros());
  form->SetMark(0, true);  // "Code/CASE"
  store.Kind().extension = "Prj";
  store.Kind().desc = "Project";
  EXPECT_EQ(form->Ok(), KindFormOk::kClose);
  EXPECT_EQ(form->Close(), settings::kRequestCompleted);
  EXPECT_EQ(Kinds().back(), "7:Prj:Project");
  EXPECT_THAT(LinksNow(), ElementsAre("1:2", "2:7", "3:2", "3:4"));
  EXPECT_THAT(box.shown, IsEmpty());
  EXPECT_EQ(session.files.UseCount(File::Kind), 0);
  EXPECT_EQ(session.files.UseCount(File::Macro), 0);
  EXPECT_EQ(session.files.UseCount(File::MacroKind), 0);
}

TEST_F(KindFormTest, AGivenUpInsertLeavesNeitherKindNorLinksAndTheNextReusesTheIdentifier) {
  const auto before = Kinds();
  {
    auto form = Insert();
    ASSERT_TRUE(form->FillMacros());
    form->SetMark(2, true);  // "Other"
    store.Kind().desc = "Typed but cancelled";
    EXPECT_EQ(form->Close(), settings::kRequestCancelled);
  }
  EXPECT_EQ(Kinds(), before);
  EXPECT_THAT(LinksNow(), ElementsAre("1:2", "3:2", "3:4"));
  EXPECT_EQ(store.Kind().desc, "Typed but cancelled");  // the browse's locate text: no placeholder
  auto again = Insert();
  EXPECT_EQ(store.Kind().id, 7);
}

// A blank kind left in the library (by a crash of a form that stored it blank, another
// process's form, or a kind saved blank) and a placeholder left by a crash block no insert; a
// link left for the next identifier (by an earlier version) does not tick its macro.
class LeftoverKindTest : public KindFormTest {
  void Extra(store::Store& s) override {
    ASSERT_EQ(AddKind(s, 8, "", ""), store::kNoError);
    store::KindRecord crashed = KindWithId(9);
    StampPlaceholder(crashed);
    ASSERT_EQ(AddKind(s, 9, crashed.extension, crashed.desc), store::kNoError);
    ASSERT_EQ(AddLink(s, 1, 10), store::kNoError);
  }
};

TEST_F(LeftoverKindTest, TheUserStillAddsAKind) {
  auto form = Insert();
  EXPECT_EQ(store.Kind().id, 10);
  ASSERT_TRUE(form->FillMacros());
  EXPECT_FALSE(form->Rows()[1].marked);  // "Code/LOOP"
  EXPECT_THAT(LinksNow(), ElementsAre("1:2", "3:2", "3:4"));
  store.Kind().extension = "EQU";
  store.Kind().desc = "Equates";
  EXPECT_EQ(form->Ok(), KindFormOk::kClose);
  form->Close();
  EXPECT_EQ(Kinds().back(), "10:EQU:Equates");
  EXPECT_THAT(box.shown, IsEmpty());
  // The blank one is still a value of both keys: saving another blank kind names the key.
  auto blank = Insert();
  EXPECT_EQ(blank->Ok(), KindFormOk::kStayOpen);
  EXPECT_THAT(Texts(), ElementsAre("Adding this record creates a duplicate entry for the key:KND:DescKey"));
}

TEST(KindPlaceholder, IsUniquePerIdentifierRecognisedAndShownAsUnsaved) {
  store::KindRecord a = KindWithId(1), b = KindWithId(4097), top = KindWithId(std::numeric_limits<std::int32_t>::max());
  for (auto* k : {&a, &b, &top}) StampPlaceholder(*k);
  EXPECT_NE(a.extension, b.extension);
  EXPECT_NE(a.desc, b.desc);
  EXPECT_EQ(text::CharCount(top.extension), 3u);
  EXPECT_LE(text::CharCount(top.desc), 40u);
  EXPECT_TRUE(IsPlaceholder(top));
  EXPECT_FALSE(IsPlaceholder(store::KindRecord{1, "CLW", "unsaved new kind 1"}));
  EXPECT_EQ(ShownDescription(b), "(unsaved new kind 4097)");
  EXPECT_EQ(ShownDescription(store::KindRecord{1, "CLW", "Clarion Source"}), "Clarion Source");
}

// With the highest identifier taken, every add fails: three attempts, then warning 25.
class NumberingFailsTest : public KindFormTest {
  void Extra(store::Store& s) override {
    ASSERT_EQ(AddKind(s, std::numeric_limits<std::int32_t>::max(), "TOP", "Top"), store::kNoError);
  }
};

TEST_F(NumberingFailsTest, RetryStartsThreeMoreAttemptsAndCancelClosesWithNothingStored) {
  const auto before = Kinds();
  box.answers = {msgbox::kRetry, msgbox::kCancel};
  store.ClearRecord(File::Kind);
  auto form = Form(settings::kInsertRecord);
  EXPECT_EQ(form->Open(), KindFormStep::kClosed);
  ASSERT_EQ(box.shown.size(), 2u);
  EXPECT_EQ(box.shown[0].caption, "Auto Increment Error");
  EXPECT_EQ(box.shown[0].text, "Attempts to automatically number this record have failed.  Error: Creates Duplicate Key (40).");
  EXPECT_EQ(form->Close(), settings::kRequestCancelled);
  EXPECT_EQ(Kinds(), before);
}

struct DuplicateCase {
  const char* extension;
  const char* desc;
  const char* message;
};

class DuplicateTest : public KindFormTest, public ::testing::WithParamInterface<DuplicateCase> {};

TEST_P(DuplicateTest, OkNamesTheKeyStaysOpenAndSavesOnceRenamed) {
  const DuplicateCase& c = GetParam();
  auto form = Insert();
  store.Kind().extension = c.extension;
  store.Kind().desc = c.desc;
  EXPECT_EQ(form->Ok(), KindFormOk::kStayOpen);
  ASSERT_EQ(box.shown.size(), 1u);
  EXPECT_EQ(box.shown[0].caption, "Duplicate Key Error");
  EXPECT_EQ(box.shown[0].text, c.message);
  store.Kind().extension = "NEW";
  store.Kind().desc = "Brand New";
  EXPECT_EQ(form->Ok(), KindFormOk::kClose);
  EXPECT_EQ(form->Close(), settings::kRequestCompleted);
  EXPECT_EQ(Kinds().back(), "7:NEW:Brand New");
}

INSTANTIATE_TEST_SUITE_P(
    Keys, DuplicateTest,
    ::testing::Values(
        DuplicateCase{"clw", "Something else", "Adding this record creates a duplicate entry for the key:KND:ExtKey"},
        DuplicateCase{"XYZ", "include file", "Adding this record creates a duplicate entry for the key:KND:DescKey"},
        // Both taken: the description's key is tested first.
        DuplicateCase{"INC", "Clarion Source", "Adding this record creates a duplicate entry for the key:KND:DescKey"}));

struct DeleteCase {
  int answer;
  int response;
  std::vector<std::string> kinds;
  std::vector<std::string> links;
};

class DeleteTest : public KindFormTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteTest, AsksFirstAndTakesTheKindWithAllItsLinks) {
  const DeleteCase& c = GetParam();
  ReadKind(2);
  box.answers = {c.answer};
  auto form = Form(settings::kDeleteRecord);
  EXPECT_EQ(form->Open(), KindFormStep::kClosed);
  ASSERT_EQ(box.shown.size(), 1u);
  EXPECT_EQ(box.shown[0].caption, "Confirm Delete");
  EXPECT_EQ(form->Close(), c.response);
  EXPECT_EQ(Kinds(), c.kinds);
  EXPECT_EQ(LinksNow(), c.links);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, DeleteTest,
    ::testing::Values(DeleteCase{msgbox::kOk, settings::kRequestCompleted,
                                 {"4:INC:Include File", "6:TPW:Template Wizard"}, {"3:4"}},
                      DeleteCase{msgbox::kCancel, settings::kRequestCancelled,
                                 {"2:CLW:Clarion Source", "4:INC:Include File", "6:TPW:Template Wizard"},
                                 {"1:2", "3:2", "3:4"}}));

TEST_F(KindFormTest, AChangeWithoutEditsWritesNothingAndAnEditIsSaved) {
  ReadKind(4);
  auto form = Form(settings::kChangeRecord);
  EXPECT_EQ(form->Open(), KindFormStep::kShowWindow);
  EXPECT_EQ(form->Title(), "Record Will Be Changed  (Include File)");
  store.Kind().disabled = 1;
  EXPECT_EQ(form->Ok(), KindFormOk::kClose);
  EXPECT_EQ(form->Close(), settings::kRequestCompleted);
  session.files.Take(File::Kind);
  store.Kind().id = 4;
  ASSERT_EQ(store.GetByKey(Key::KndIdKey), store::kNoError);
  EXPECT_EQ(store.Kind().disabled, 1);
  session.files.Give(File::Kind);
}

TEST_F(KindFormTest, TheMacroListMarksTheKindsLinksAndLocatesTheMacroLastWorkedWith) {
  struct Case {
    int kind;
    const char* lastMacro;
    int selected;
    const char* locate;
  };
  // Rows in name order: Code/CASE, Code/LOOP, Other.
  for (const Case& c : {Case{2, "", 1, "Code/LOOP"}, Case{2, "Other", 2, "Other"},
                        Case{2, "Code/CASE", 1, "Code/LOOP"}, Case{6, "Zzz", 3, "Zzz"},
                        Case{6, "", kNoRow, ""}}) {
    ReadKind(c.kind);
    store.Macro().name = c.lastMacro;
    auto form = Form(settings::kChangeRecord);
    ASSERT_EQ(form->Open(), KindFormStep::kShowWindow);
    ASSERT_TRUE(form->FillMacros());
    std::vector<bool> marks;
    for (const auto& r : form->Rows()) marks.push_back(r.marked);
    EXPECT_EQ(marks, (std::vector<bool>{false, c.kind == 2, c.kind == 2})) << c.kind;
    EXPECT_EQ(form->Selected(), c.selected) << c.lastMacro;
    EXPECT_EQ(store.Macro().name, c.locate) << c.lastMacro;
  }
}

TEST_F(KindFormTest, AMarkIsWrittenAtOnceAndAFailedUnmarkShowsTheTwoBoxes) {
  ReadKind(4);
  auto form = Form(settings::kChangeRecord);
  ASSERT_EQ(form->Open(), KindFormStep::kShowWindow);
  ASSERT_TRUE(form->FillMacros());
  form->SetMark(1, true);  // Code/LOOP
  EXPECT_THAT(LinksNow(), ElementsAre("1:2", "1:4", "3:2", "3:4"));
  form->SetMark(2, false);  // Other
  EXPECT_THAT(LinksNow(), ElementsAre("1:2", "1:4", "3:2"));
  EXPECT_THAT(box.shown, IsEmpty());
  form->SetMark(0, false);  // Code/CASE was never linked to this kind
  ASSERT_EQ(box.shown.size(), 2u);
  EXPECT_EQ(box.shown[0].caption, "Error");
  EXPECT_EQ(box.shown[0].icon, msgbox::Icon::kError);
  EXPECT_EQ(box.shown[0].text, "Unmarking Not Found Error 35: Record Not Found /MACROKIND /0 - ");
  EXPECT_EQ(box.shown[1].caption, "");
  EXPECT_EQ(box.shown[1].icon, msgbox::Icon::kNone);
  EXPECT_EQ(box.shown[1].text, "Kind id:4  Macro Id:2");
  // Cancel keeps the links of a change.
  EXPECT_EQ(form->Close(), settings::kRequestCancelled);
  EXPECT_THAT(LinksNow(), ElementsAre("1:2", "1:4", "3:2"));
}

}  // namespace
}  // namespace kwimp::editing::testing
