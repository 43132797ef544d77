#pragma once
// A small library for the kinds browse and form: three kinds, three macros and their links,
// written by a store that is gone again, so the windows open the files themselves.
#include <string>
#include <vector>

#include "store/errors.h"
#include "tests/store/store_fixture.h"

namespace kwimp::editing::testing {

using store::File;
using store::Key;

class KindsTest : public store::testing::StoreTest {
 protected:
  void SetUp() override {
    CreateLibrary();
    store::Store setup(dir.path());
    for (File f : {File::Kind, File::Macro, File::MacroKind}) ASSERT_EQ(setup.OpenFile(f), store::kNoError);
    ASSERT_EQ(AddKind(setup, 2, "CLW", "Clarion Source"), store::kNoError);
    ASSERT_EQ(AddKind(setup, 4, "INC", "Include File"), store::kNoError);
    ASSERT_EQ(AddKind(setup, 6, "TPW", "Template Wizard"), store::kNoError);
    ASSERT_EQ(AddMacro(setup, 1, "Code/LOOP"), store::kNoError);
    ASSERT_EQ(AddMacro(setup, 2, "Code/CASE"), store::kNoError);
    ASSERT_EQ(AddMacro(setup, 3, "Other"), store::kNoError);
    for (auto [m, k] : {std::pair{1, 2}, {3, 2}, {3, 4}}) ASSERT_EQ(AddLink(setup, m, k), store::kNoError);
    Extra(setup);
  }
  // More records for one test's library.
  virtual void Extra(store::Store&) {}

  // What the files hold now, read through the use protocol: "id:EXT:desc" in identifier order.
  std::vector<std::string> Kinds() {
    std::vector<std::string> out;
    session.files.Take(File::Kind);
    const store::KindRecord keep = store.Kind();
    store.SetToKey(Key::KndIdKey);
    while (store.ReadNext(File::Kind) == store::kNoError)
      out.push_back(std::to_string(store.Kind().id) + ":" + store.Kind().extension + ":" + store.Kind().desc);
    store.Kind() = keep;
    session.files.Give(File::Kind);
    return out;
  }
  std::vector<std::string> LinksNow() {
    session.files.Take(File::MacroKind);
    auto links = Links(store);
    session.files.Give(File::MacroKind);
    return links;
  }
  // Reads kind `id` into the Kind buffer, holding the file as the browse does while its form runs.
  void ReadKind(int id) {
    if (!holdingKind_) holdingKind_ = session.files.Take(File::Kind);
    store.Kind().id = id;
    ASSERT_EQ(store.GetByKey(Key::KndIdKey), store::kNoError);
  }
  void TearDown() override {
    if (holdingKind_) session.files.Give(File::Kind);
  }

 private:
  bool holdingKind_ = false;

 protected:
  std::vector<std::string> Texts() {
    std::vector<std::string> out;
    for (const auto& r : box.shown) out.push_back(r.text);
    return out;
  }
};

}  // namespace kwimp::editing::testing
