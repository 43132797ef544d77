#pragma once
// The macro form over a small library in a temporary directory, run with a script acting as
// the user while its window is up.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "editing/parms_in.h"
#include "editing/update_macro.h"
#include "platform/fake/memory_clipboard.h"
#include "platform/fake/scripted_message_box.h"
#include "platform/profile.h"
#include "store/errors.h"
#include "tests/support/temp_dir.h"

namespace kwimp::editing::testing {

using store::File;
using store::Key;
using Links = std::set<std::pair<int, int>>;  // (kind, macro)

inline constexpr char kDuplicateName[] = "Adding this record creates a duplicate entry for the key:MCR:KeyName";

// The scripted box, with a look at each request before it is answered.
class WatchedBox final : public msgbox::MessageBox {
 public:
  explicit WatchedBox(fake::ScriptedMessageBox& box) : box_(box) {}
  int Show(const msgbox::Request& request) override {
    if (onShow) onShow(request);
    return box_.Show(request);
  }
  std::function<void(const msgbox::Request&)> onShow;

 private:
  fake::ScriptedMessageBox& box_;
};

class MacroForm : public ::testing::Test {
 protected:
  MacroForm() {
    dir.UseAsProfileDirectory();
    for (File f : {File::Kind, File::Macro, File::MacroKind}) EXPECT_EQ(store.CreateLibraryFile(f), store::kNoError);
    Open();
    AddKind(1, "CLW", "Clarion Source");
    AddKind(2, "TXT", "Text");
    AddMacro(1, "Code/LOOP", "LOOP\r\nEND");
    AddMacro(2, "Code/CASE", "");
    store.MacroKind() = {1, 1};
    store.AddRecord(File::MacroKind);
    Close();
    Hold();
  }

  // The main window holds the files while its forms run.
  void Open() {
    for (File f : {File::Kind, File::Macro, File::MacroKind}) store.OpenFile(f);
  }
  void Close() {
    for (File f : {File::Kind, File::Macro, File::MacroKind}) store.CloseFile(f);
  }
  void Hold() {
    for (File f : {File::Kind, File::Macro, File::MacroKind}) session.files.Take(f);
  }
  ~MacroForm() override {
    for (File f : {File::Kind, File::Macro, File::MacroKind}) session.files.Give(f);
  }

  void AddKind(int id, const char* ext, const char* desc) {
    store.ClearRecord(File::Kind);
    store.Kind() = {};
    store.Kind().id = id;
    store.Kind().extension = ext;
    store.Kind().desc = desc;
    ASSERT_EQ(store.AddRecord(File::Kind), store::kNoError);
  }
  void AddMacro(int id, const char* name, const char* strokes) {
    store.ClearRecord(File::Macro);
    store.Macro().id = id;
    store.Macro().name = name;
    store.Macro().strokes = strokes;
    ASSERT_EQ(store.AddRecord(File::Macro), store::kNoError);
  }

  // The stored macros by identifier, and the links, as another connection reads them.
  std::map<int, store::MacroRecord> Macros() {
    store::Store probe(dir.path());
    probe.OpenFile(File::Macro);
    std::map<int, store::MacroRecord> all;
    probe.SetToFile(File::Macro);
    while (probe.ReadNext(File::Macro) == store::kNoError) all[probe.Macro().id] = probe.Macro();
    probe.CloseFile(File::Macro);
    return all;
  }
  Links StoredLinks() {
    store::Store probe(dir.path());
    probe.OpenFile(File::MacroKind);
    Links all;
    probe.SetToFile(File::MacroKind);
    while (probe.ReadNext(File::MacroKind) == store::kNoError) all.insert({probe.MacroKind().kindId, probe.MacroKind().macroId});
    probe.CloseFile(File::MacroKind);
    return all;
  }

  // The Macro buffer as the main window leaves it before a change or a delete.
  void Select(const char* name) {
    store.Macro().name = name;
    ASSERT_EQ(store.GetByKey(Key::McrKeyName), store::kNoError);
  }
  void Prefill(const char* name) {
    store.ClearRecord(File::Macro);
    store.Macro().name = name;
  }

  UpdateMacroServices Services() {
    return {session, watched, evaluator, clipboard, AskParameters,
            [this](QWidget*) { return pickedKey; }};
  }

  // Runs the form with `script` acting as the user while its window is up; returns the response.
  int Run(int request, const std::function<void(UpdateMacroWindow&)>& script) {
    UpdateMacroWindow form(request, Services());
    shown = false;
    QTimer::singleShot(0, &form, [&] {
      shown = true;
      script(form);
    });
    return form.Run();
  }

  std::vector<std::string> Texts() const {
    std::vector<std::string> t;
    for (const auto& r : box.shown) t.push_back(r.text);
    return t;
  }
  static bool Ticked(UpdateMacroWindow& form, int row) {
    return form.KindsList()->topLevelItem(row)->checkState(0) == Qt::Checked;
  }
  // Clicks the kind's row when its tick is not as wanted.
  static void Mark(UpdateMacroWindow& form, int row, bool marked) {
    if (Ticked(form, row) == marked) return;
    form.Sheet()->setCurrentIndex(2);
    QTreeWidget* list = form.KindsList();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(row)).center());
  }
  static void Type(QLineEdit* field, const char* text) {
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
  }
  std::string SavedTab() { return profile::Read("UpdateMacro", "?Sheet1", "", profile::kSettingsFile); }

  kwimp::testing::TempDir dir;
  store::Store store{dir.path()};
  fake::ScriptedMessageBox box;
  WatchedBox watched{box};
  expr::Evaluator evaluator;
  fake::MemoryClipboard clipboard;
  store::Session session{store, watched, [](int) {}};
  std::optional<std::string> pickedKey;
  bool shown = false;
};

}  // namespace kwimp::editing::testing
