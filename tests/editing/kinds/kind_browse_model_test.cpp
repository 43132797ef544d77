// The kinds browse without its window: rows in description order, the locate text's row, and
// what Insert, Change and Delete hand the form and take back from it.
#include "editing/kinds/kind_browse_model.h"

#include <gmock/gmock.h>

#include "kinds_fixture.h"

namespace kwimp::editing::testing {
namespace {

using ::testing::ElementsAre;

class KindBrowseTest : public KindsTest {
 protected:
  // The form as a script: it notes each request and does what `act` says to the Kind buffer.
  std::vector<int> requests;
  std::function<int(store::KindRecord&)> act = [](store::KindRecord&) { return settings::kRequestCancelled; };
  KindBrowseModel browse{session, [this](FormRequest<store::KindRecord> r) {
                           requests.push_back(r.request);
                           FormResponse<store::KindRecord> answer{settings::kRequestCancelled, r.record};
                           answer.response = act(answer.record);
                           return answer;
                         }};

  std::vector<std::string> Shown() {
    std::vector<std::string> out;
    for (const auto& r : browse.Rows()) out.push_back(r.desc + "|" + r.extension + (r.disabled ? "|off" : ""));
    return out;
  }
};

TEST_F(KindBrowseTest, ListsTheKindsByDescriptionAndSelectsTheLocateTextsRow) {
  ASSERT_TRUE(browse.Open());
  struct Case {
    const char* locate;
    int selected;
  };
  for (const Case& c : {Case{"", kNoRow}, Case{"Include File", 1}, Case{"Nothing like it", 3}}) {
    store.Kind().desc = c.locate;
    ASSERT_TRUE(browse.Fill());
    EXPECT_THAT(Shown(), ElementsAre("Clarion Source|CLW", "Include File|INC", "Template Wizard|TPW"));
    EXPECT_EQ(browse.Selected(), c.selected) << c.locate;
    EXPECT_FALSE(browse.HasChosenRow());
  }
}

TEST_F(KindBrowseTest, AChangedDescriptionMatchesNoRowAfterTheRefill) {
  ASSERT_TRUE(browse.Open());
  ASSERT_TRUE(browse.Fill());
  ASSERT_TRUE(browse.Choose(2));
  EXPECT_EQ(store.Kind().id, 6);
  act = [this](store::KindRecord& k) {
    store.Kind() = k;
    store.Kind().desc = "Wizards";
    store.Kind().disabled = 1;
    EXPECT_EQ(store.PutRecord(File::Kind), store::kNoError);
    k = store.Kind();
    return settings::kRequestCompleted;
  };
  ASSERT_TRUE(browse.Change());
  EXPECT_THAT(requests, ElementsAre(settings::kChangeRecord));
  EXPECT_THAT(Shown(), ElementsAre("Clarion Source|CLW", "Include File|INC", "Wizards|TPW|off"));
  EXPECT_EQ(browse.Selected(), 3);  // one past the last row
  EXPECT_FALSE(browse.HasChosenRow());
}

TEST_F(KindBrowseTest, InsertHandsTheFormABlankKindAndSelectsTheNewOne) {
  ASSERT_TRUE(browse.Open());
  store.Kind().desc = "Include File";
  ASSERT_TRUE(browse.Fill());
  act = [this](store::KindRecord& k) {
    EXPECT_EQ(k.id, 0);
    EXPECT_EQ(k.desc, "");
    store.Kind() = {7, "EQU", "Equates"};
    EXPECT_EQ(store.AddRecord(File::Kind), store::kNoError);
    k = store.Kind();
    return settings::kRequestCompleted;
  };
  ASSERT_TRUE(browse.Insert());
  EXPECT_THAT(requests, ElementsAre(settings::kInsertRecord));
  EXPECT_EQ(browse.Rows()[browse.Selected()].desc, "Equates");
  EXPECT_EQ(settings::Settings().responseCode, settings::kRequestCompleted);
}

TEST_F(KindBrowseTest, DeleteAsksTheFormForTheChosenRowAndKeepsItsDescriptionToLocate) {
  ASSERT_TRUE(browse.Open());
  ASSERT_TRUE(browse.Fill());
  ASSERT_TRUE(browse.Choose(1));
  ASSERT_TRUE(browse.Delete());  // the script cancels: the row stays and is found again
  EXPECT_THAT(requests, ElementsAre(settings::kDeleteRecord));
  EXPECT_EQ(browse.Selected(), 1);
  EXPECT_EQ(settings::Settings().responseCode, settings::kRequestCancelled);
}

}  // namespace
}  // namespace kwimp::editing::testing
