#include "editing/update_macro.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "editing/kinds/kind_placeholder.h"
#include "editing/kinds/link_marks.h"
#include "editing/record_form_kept.h"
#include "editing/update_macro_names.h"
#include "editing/update_macro_text_limit.h"
#include "platform/text.h"
#include "playback/stroke/expand_braces.h"
#include "settings/kwimp_ini.h"
#include "store/errors.h"
#include "store/field_registry.h"
#include "store/numbering.h"
#include "store/transactions.h"
#include "ui/qt_text.h"
#include "ui/window_frame.h"

namespace kwimp::editing {
namespace {

using store::File;
using store::Key;

// The numbers under which the tabs are remembered, in tab order.
constexpr int kFirstTabNumber = 21, kTabNumberStep = 2, kTabCount = 3;

constexpr std::size_t kNameWidth = 80, kFieldWidth = 80, kTextWidth = 2000;
constexpr File kFormFiles[] = {File::Kind, File::Macro, File::MacroKind};

// The designed window, in dialog units.
constexpr int kWidth = 320, kHeight = 236;
constexpr int kLeftColumn = 36, kDefaultColumn = 224, kDefaultWidth = 92, kFieldHeight = 12;
constexpr int kRowTop = 32, kRowStep = 14;
constexpr int kSheetTop = 92, kSheetHeight = 120, kButtonTop = 218, kButtonWidth = 50, kButtonHeight = 14;

// Shows a record's text unless the control already shows it, so the caret stays where it is.
void Show(QLineEdit* field, const std::string& value) {
  const QString shown = QString::fromStdString(std::string(text::TrimRight(value)));
  if (field->text() != shown) {
    const QSignalBlocker quiet(field);
    field->setText(shown);
  }
}

void Show(QPlainTextEdit* box, const std::string& value) {
  const QString shown = ui::ShownText(std::string(text::TrimRight(value)));
  if (box->toPlainText() != shown) {
    const QSignalBlocker quiet(box);
    box->setPlainText(shown);
  }
}

// A page of the sheet with a text box that holds no more than the record's field, and the count
// of what it holds under it.
QPlainTextEdit* TextOnPage(QTabWidget* sheet, const QString& tab, const QString& objectName, QLabel*& count) {
  auto* page = new QWidget(sheet);
  auto* box = new QPlainTextEdit(page);
  box->setObjectName(objectName);
  box->setFont(QFont("Courier New"));
  count = new QLabel(page);
  count->setAlignment(Qt::AlignRight);
  LimitToRecordWidth(box, count, kTextWidth);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(1);
  layout->addWidget(box);
  layout->addWidget(count);
  sheet->addTab(page, tab);
  return box;
}

}  // namespace

UpdateMacroWindow::UpdateMacroWindow(int request, UpdateMacroServices services, QWidget* parent)
    : QDialog(parent), request_(request), s_(std::move(services)) {
  setObjectName("UPDATEMACRO$WINDOW");
  setWindowTitle("Update the Macro File");
  setModal(true);
  frame_ = new ui::WindowFrame(this, settings::ini::kUpdateMacro);
  Build();
  BindFields();
}

UpdateMacroWindow::~UpdateMacroWindow() = default;

void UpdateMacroWindow::Build() {
  frame_->SetDesignedSize(kWidth, kHeight);
  const auto label = [this](const QString& t, int x, int y, int w) {
    auto* l = new QLabel(t, this);
    frame_->Place(l, x, y + 2, w, 10);
    return l;
  };
  const auto entry = [this](int x, int y, int w) {
    auto* e = new QLineEdit(this);
    e->setMaxLength(static_cast<int>(kFieldWidth));
    frame_->Place(e, x, y, w, kFieldHeight);
    return e;
  };
  // Created in tab order.
  QLabel* nameLabel = label(tr("&Name:"), 4, 6, 30);
  name_ = entry(kLeftColumn, 6, kDefaultColumn - kLeftColumn - 4);
  name_->setMaxLength(static_cast<int>(kNameWidth));
  nameLabel->setBuddy(name_);
  QLabel* defaultsLabel = label(tr("Defaults"), kDefaultColumn, 18, kDefaultWidth);
  showStrokes_ = new QCheckBox(tr("Show Strokes"), this);
  frame_->Place(showStrokes_, kDefaultColumn, 6, kDefaultWidth, kFieldHeight);
  std::array<QLabel*, 4> parmLabels{};
  for (int n = 0; n < 4; ++n) parmLabels[n] = label(QString("Parm%1").arg(n + 1), 4, kRowTop + n * kRowStep, 30);
  for (int n = 0; n < 4; ++n) labels_[n] = entry(kLeftColumn, kRowTop + n * kRowStep, kDefaultColumn - kLeftColumn - 4);
  for (int n = 0; n < 4; ++n) defaults_[n] = entry(kDefaultColumn, kRowTop + n * kRowStep, kDefaultWidth);
  const auto button = [this](const QString& t, int x) {
    auto* b = new QPushButton(t, this);
    b->setAutoDefault(false);
    frame_->Place(b, x, kButtonTop, kButtonWidth, kButtonHeight);
    return b;
  };
  ok_ = button(tr("OK"), kWidth - 3 * (kButtonWidth + 4));
  ok_->setDefault(true);
  cancel_ = button(tr("Cancel"), kWidth - 2 * (kButtonWidth + 4));
  test_ = button(tr("Test"), kWidth - (kButtonWidth + 4));
  sheet_ = new QTabWidget(this);
  frame_->Place(sheet_, 4, kSheetTop, kWidth - 8, kSheetHeight);
  desc_ = TextOnPage(sheet_, tr("Desc"), "desc", descCount_);
  strokes_ = TextOnPage(sheet_, tr("&Strokes"), "strokes", strokeCount_);
  strokes_->setToolTip(tr("Right click to insert a keycode"));
  strokes_->setContextMenuPolicy(Qt::NoContextMenu);
  strokes_->viewport()->installEventFilter(this);
  auto* kindPage = new QWidget(sheet_);
  // The tick is the link; the selection only says which row the keyboard is on, so typing a
  // letter or Ctrl+A moves or selects without linking anything.
  kinds_ = new QTreeWidget(kindPage);
  kinds_->setColumnCount(1);
  kinds_->setHeaderLabels({tr("Desc")});
  kinds_->setRootIsDecorated(false);
  kinds_->setUniformRowHeights(true);
  kinds_->setSelectionMode(QAbstractItemView::SingleSelection);
  kinds_->installEventFilter(this);
  auto* kindLayout = new QVBoxLayout(kindPage);
  kindLayout->setContentsMargins(2, 2, 2, 2);
  kindLayout->addWidget(kinds_);
  sheet_->addTab(kindPage, tr("Kind"));

  frame_->Anchor(name_, ui::kAnchorWidth);
  for (auto* l : labels_) frame_->Anchor(l, ui::kAnchorWidth);
  for (QWidget* w : {static_cast<QWidget*>(defaultsLabel), static_cast<QWidget*>(showStrokes_)})
    frame_->Anchor(w, ui::kAnchorLeft);
  for (auto* d : defaults_) frame_->Anchor(d, ui::kAnchorLeft);
  for (auto* b : {ok_, cancel_, test_}) frame_->Anchor(b, ui::kAnchorTop);
  // The texts and the list fill their pages, so they follow the sheet.
  frame_->Anchor(sheet_, ui::kAnchorWidth | ui::kAnchorHeight);
}

// The window's fields edit the Macro buffer in place; texts keep CR LF in the record.
void UpdateMacroWindow::BindFields() {
  store::MacroRecord& m = s_.session.store.Macro();
  connect(name_, &QLineEdit::textChanged, this, [&m](const QString& t) { m.name = text::Fit(t.toStdString(), kNameWidth); });
  connect(showStrokes_, &QCheckBox::clicked, this, [this, &m](bool on) {
    m.showStrokes = on ? 1 : 0;
    RefreshTest();
  });
  const std::array<std::string*, 4> parms{&m.parm1, &m.parm2, &m.parm3, &m.parm4};
  const std::array<std::string*, 4> defs{&m.default1, &m.default2, &m.default3, &m.default4};
  for (int n = 0; n < 4; ++n) {
    std::string* parm = parms[n];
    std::string* def = defs[n];
    connect(labels_[n], &QLineEdit::textChanged, this, [this, parm](const QString& t) {
      *parm = text::Fit(t.toStdString(), kFieldWidth);
      RefreshTest();
    });
    connect(defaults_[n], &QLineEdit::textChanged, this, [def](const QString& t) { *def = text::Fit(t.toStdString(), kFieldWidth); });
  }
  connect(desc_, &QPlainTextEdit::textChanged, this, [this, &m] { m.desc = text::Fit(ui::RecordText(desc_->toPlainText()), kTextWidth); });
  connect(strokes_, &QPlainTextEdit::textChanged, this,
          [this, &m] { m.strokes = text::Fit(ui::RecordText(strokes_->toPlainText()), kTextWidth); });
  connect(ok_, &QPushButton::clicked, this, &UpdateMacroWindow::Ok);
  connect(cancel_, &QPushButton::clicked, this, [this] {
    response_ = settings::kRequestCancelled;
    reject();
  });
  connect(test_, &QPushButton::clicked, this, &UpdateMacroWindow::RunTest);
  connect(sheet_, &QTabWidget::currentChanged, this, [this] { Display(); });
  connect(kinds_, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* item) { ToggleMark(kinds_->indexOfTopLevelItem(item)); });
  connect(kinds_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    if (item) ReadKindOfRow(kinds_->indexOfTopLevelItem(item));
  });
}

int UpdateMacroWindow::Run() {
  if (Opening()) {
    ShowWindow();
    if (closeAtOnce_) {
      QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    }
    exec();
  }
  Closing();
  return response_;
}

bool UpdateMacroWindow::Opening() {
  for (File f : kFormFiles) s_.session.files.Take(f);
  filesOpened_ = true;
  // The main window has the Macro and link fields bound to the same buffers already; the
  // form adds the Kind declaration's for the preview of "Test".
  for (auto& [name, getter] : store::FieldsOf(s_.session.store, File::Kind)) {
    s_.evaluator.BindVariable(name, getter);
    boundNames_.push_back(name);
  }
  snapshot_ = s_.session.store.Macro();
  if (request_ == settings::kDeleteRecord) {
    DeleteWithRetries();
    return false;
  }
  const bool show = request_ == settings::kInsertRecord ? NumberNewMacro() : true;
  macroPosition_ = s_.session.store.PositionOf(File::Macro);
  return show;
}

// The stored macro carries a placeholder name (see update_macro_names.h); the form goes on
// showing what the caller prepared, which OK stores over it.
bool UpdateMacroWindow::NumberNewMacro() {
  store::MacroRecord& m = s_.session.store.Macro();
  const store::MacroRecord prepared = m;
  const store::Numbering numbering =
      store::NumberNewRecord(s_.session, File::Macro, [&m] { m.name = PlaceholderName(m.id); });
  const std::int32_t id = m.id;
  m = prepared;
  switch (numbering) {
    case store::Numbering::kStored:
      m.id = id;
      stored_ = true;
      store::DeleteLinksOfNewRecord(s_.session, File::Macro);
      return true;
    case store::Numbering::kGaveUp:
      return false;
    case store::Numbering::kReadFailed:
      s_.session.warnings.StandardWarning(35, "Macro");
      closeAtOnce_ = true;
      return true;
  }
  return false;
}

void UpdateMacroWindow::DeleteWithRetries() {
  if (s_.session.warnings.StandardWarning(32) != msgbox::kOk) return;
  for (;;) {
    response_ = settings::kRequestCancelled;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int result = store::DeleteMacroWithLinks(s_.session);
    QApplication::restoreOverrideCursor();
    if (result == 0) {
      response_ = settings::kRequestCompleted;
      return;
    }
    if (s_.session.warnings.StandardWarning(18) != msgbox::kYes) return;
  }
}

void UpdateMacroWindow::ShowWindow() {
  const int number = static_cast<int>(settings::ProfileNumber(settings::ReadIni(settings::ini::kUpdateMacro, settings::ini::kSelectedTab, "1")));
  const int tab = (number - kFirstTabNumber) / kTabNumberStep;
  const bool named = number >= kFirstTabNumber && (number - kFirstTabNumber) % kTabNumberStep == 0 && tab < kTabCount;
  {
    const QSignalBlocker quiet(sheet_);
    sheet_->setCurrentIndex(named ? tab : 0);
  }
  frame_->Open();
  windowShown_ = true;
  const store::MacroRecord& m = s_.session.store.Macro();
  if (request_ == settings::kInsertRecord) {
    setWindowTitle("Record Will Be Added  (New)");
  } else {
    setWindowTitle(QString::fromStdString("Record Will Be Changed  (" + std::string(text::TrimRight(m.name)) + ")"));
  }
  RefreshTest();
  FillKinds();
  Display();
  name_->setFocus();
  PlaceNameCaret();
  // Showing the dialog gives the name field a focus that selects its text; the caret is placed
  // again after that.
  caretPending_ = true;
  name_->installEventFilter(this);
}

// An insert's prefilled name gets the caret after it; a change starts at the beginning.
void UpdateMacroWindow::PlaceNameCaret() {
  name_->deselect();
  name_->setCursorPosition(request_ == settings::kInsertRecord ? static_cast<int>(name_->text().size()) : 0);
}

void UpdateMacroWindow::Display() {
  const store::MacroRecord& m = s_.session.store.Macro();
  Show(name_, m.name);
  {
    const QSignalBlocker quiet(showStrokes_);
    showStrokes_->setChecked(m.showStrokes == 1);
  }
  const std::array<const std::string*, 4> parms{&m.parm1, &m.parm2, &m.parm3, &m.parm4};
  const std::array<const std::string*, 4> defs{&m.default1, &m.default2, &m.default3, &m.default4};
  for (int n = 0; n < 4; ++n) {
    Show(labels_[n], *parms[n]);
    Show(defaults_[n], *defs[n]);
  }
  Show(desc_, m.desc);
  Show(strokes_, m.strokes);
  RefreshTest();
}

void UpdateMacroWindow::RefreshTest() {
  const store::MacroRecord& m = s_.session.store.Macro();
  bool labelled = false;
  for (const std::string* p : {&m.parm1, &m.parm2, &m.parm3, &m.parm4}) labelled = labelled || !text::TrimRight(*p).empty();
  test_->setEnabled(labelled && m.showStrokes == 1);
}

void UpdateMacroWindow::FillKinds() {
  store::Store& st = s_.session.store;
  std::string target(text::TrimRight(st.Kind().desc));
  kindsStale_ = false;
  rows_.clear();
  selectedRow_ = -1;
  store::ListView view(st, Key::KndDescKey);
  if (view.Open() != store::kNoError) {
    s_.session.warnings.StandardWarning(36);
  } else {
    for (;;) {
      const int code = view.ReadNext();
      if (code == store::kRecordNotAvailable) break;
      if (code != store::kNoError) {
        s_.session.warnings.StandardWarning(35, "Kind");
        closeAtOnce_ = true;
        ShowKinds();
        return;
      }
      const store::KindRecord& kind = st.Kind();
      const std::string desc(text::TrimRight(kind.desc));
      st.MacroKind() = {kind.id, st.Macro().id};
      const bool linked = st.GetByKey(Key::MacroKindKey) == store::kNoError;
      if (linked && target.empty()) target = desc;
      if (!linked && text::Equal(target, desc)) target.clear();
      rows_.push_back({desc, linked, view.Position()});
    }
  }
  if (rows_.empty()) {
    st.Kind().desc.clear();
  } else {
    st.Kind().desc = target;
    for (std::size_t r = 0; r < rows_.size() && !target.empty(); ++r) {
      if (text::Equal(rows_[r].desc, target)) {
        selectedRow_ = static_cast<int>(r);
        break;
      }
    }
  }
  ShowKinds();
}

void UpdateMacroWindow::ShowKinds() {
  const QSignalBlocker quiet(kinds_);
  kinds_->clear();
  for (const KindRow& row : rows_) {
    auto* item = new QTreeWidgetItem(kinds_, {QString::fromStdString(ShownDescription(row.desc))});
    item->setCheckState(0, row.marked ? Qt::Checked : Qt::Unchecked);
    // Ticked by the form itself (a click on the row, or Space), not by the view.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  }
  if (selectedRow_ >= 0) kinds_->setCurrentItem(kinds_->topLevelItem(selectedRow_));
}

bool UpdateMacroWindow::ReadKindOfRow(int row) {
  store::Store& st = s_.session.store;
  if (kindsStale_ || row < 0 || row >= static_cast<int>(rows_.size())) return false;
  if (st.ReadAtPosition(File::Kind, rows_[row].position) == store::kNoError) return true;
  // The row's kind is gone (another process deleted it): one box, then the list is read again
  // without it once the event that led here is done with; until then the rows are not read.
  kindsStale_ = true;
  s_.session.warnings.Stop(st.Error());
  QMetaObject::invokeMethod(this, &UpdateMacroWindow::FillKinds, Qt::QueuedConnection);
  return false;
}

int UpdateMacroWindow::CurrentKindRow() const { return kinds_->indexOfTopLevelItem(kinds_->currentItem()); }

void UpdateMacroWindow::ToggleMark(int row) {
  if (!ReadKindOfRow(row)) return;
  rows_[row].marked = WriteLinkMark(s_.session, s_.messageBox, !rows_[row].marked, rows_[row].position, macroPosition_);
  kinds_->topLevelItem(row)->setCheckState(0, rows_[row].marked ? Qt::Checked : Qt::Unchecked);
  ReadKindOfRow(row);
}

// Only a record that is about to be written is held to the naming rules.
bool UpdateMacroWindow::NameRefused() {
  const store::MacroRecord& m = s_.session.store.Macro();
  if (request_ != settings::kInsertRecord && m == snapshot_) return false;
  const std::string problem = NameProblem(m.name);
  if (problem.empty()) return false;
  s_.messageBox.Show({problem, "Invalid Name", msgbox::Icon::kExclamation, msgbox::kOk, msgbox::kOk});
  name_->setFocus();
  name_->deselect();
  name_->end(false);
  return true;
}

void UpdateMacroWindow::Ok() {
  if (NameRefused()) return;
  if (request_ == settings::kInsertRecord) {
    SaveInsert();
  } else {
    SaveChange();
  }
}

void UpdateMacroWindow::SaveInsert() {
  store::Store& st = s_.session.store;
  const int code = st.PutRecord(File::Macro);
  if (code == store::kNoError) {
    response_ = settings::kRequestCompleted;
    accept();
    return;
  }
  if (code == store::kDuplicateKey) {
    for (const auto& [key, name] : {std::pair{Key::McrKeyName, "MCR:KeyName"}, std::pair{Key::McrIdKey, "MCR:IdKey"},
                                    std::pair{Key::McrHotKey, "MCR:HotKey"}}) {
      if (st.IsDuplicate(key)) {
        s_.session.warnings.StandardWarning(24, name);
        break;
      }
    }
  } else {
    s_.session.warnings.StandardWarning(14);
  }
  name_->setFocus();
}

void UpdateMacroWindow::SaveChange() {
  for (;;) {
    response_ = settings::kRequestCancelled;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool changed = !(s_.session.store.Macro() == snapshot_);
    const auto keepMine = [this] { return KeepOnClipboard(s_.clipboard, s_.session.store.Macro()); };
    const int result = changed ? store::SaveMacroChange(s_.session, keepMine) : 0;
    QApplication::restoreOverrideCursor();
    if (result == 0) {
      response_ = settings::kRequestCompleted;
      accept();
      return;
    }
    if (result == 1) {
      const int answer = s_.session.warnings.StandardWarning(16);
      if (answer == msgbox::kYes) continue;
      if (answer == msgbox::kNo) {
        reject();
        return;
      }
    }
    // Cancelled, or another process changed the record: the buffer is shown as it now stands
    // (the user's version then is on the clipboard).
    Display();
    name_->setFocus();
    return;
  }
}

void UpdateMacroWindow::RunTest() {
  store::MacroRecord& m = s_.session.store.Macro();
  const store::MacroRecord testCopy = m;
  if (s_.parmsIn) s_.parmsIn(playback::ParameterFieldsOf(m), [this](std::string_view t) { return Expand(t); }, this);
  m = testCopy;
  // The form may have been shown again while the prompt's values were in the buffer.
  Display();
}

void UpdateMacroWindow::PickKeycode() {
  if (!s_.getKeycode) return;
  const std::optional<std::string> name = s_.getKeycode(this);
  if (!name) return;
  strokes_->setFocus();
  strokes_->textCursor().insertText(QString::fromStdString("{" + *name + "}"));
}

bool UpdateMacroWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == strokes_->viewport() && event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
    // After the press is done with: the picker is a modal window of its own.
    QMetaObject::invokeMethod(this, &UpdateMacroWindow::PickKeycode, Qt::QueuedConnection);
    return true;
  }
  if (watched == name_ && event->type() == QEvent::FocusIn && caretPending_) {
    caretPending_ = false;
    name_->event(event);
    PlaceNameCaret();
    return true;
  }
  if (watched == kinds_ && event->type() == QEvent::FocusIn) ReadKindOfRow(CurrentKindRow());
  if (watched == kinds_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
      ToggleMark(CurrentKindRow());
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// The user asked for the form: it takes the keyboard, even where the window manager would leave
// the focus with the window that had it before the palette's button was pressed.
void UpdateMacroWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  QMetaObject::invokeMethod(this, [this] {
    raise();
    activateWindow();
  }, Qt::QueuedConnection);
}

void UpdateMacroWindow::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && windowShown_) Display();
}

void UpdateMacroWindow::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (windowShown_) Display();
}

std::string UpdateMacroWindow::Expand(std::string_view text) {
  return stroke::ExpandBraces(text, [this](std::string_view e) { return s_.evaluator.Evaluate(e); });
}

int UpdateMacroWindow::SelectedTabNumber() const {
  return kFirstTabNumber + kTabNumberStep * (windowShown_ ? sheet_->currentIndex() : 0);
}

void UpdateMacroWindow::Closing() {
  if (request_ == settings::kInsertRecord && stored_ && windowShown_ && response_ == settings::kRequestCancelled) {
    // The user's values stay in the buffer; the placeholder the delete reads back does not.
    const store::MacroRecord edited = s_.session.store.Macro();
    store::DeleteMacroWithLinks(s_.session);
    s_.session.store.Macro() = edited;
  }
  if (filesOpened_) {
    for (File f : kFormFiles) s_.session.files.Give(f);
    filesOpened_ = false;
  }
  settings::WriteIni(settings::ini::kUpdateMacro, settings::ini::kSelectedTab, std::to_string(SelectedTabNumber()));
  if (windowShown_) frame_->Close();
  if (response_ == settings::kNoResponse) response_ = settings::kRequestCancelled;
  for (const std::string& name : boundNames_) s_.evaluator.Unbind(name);
  boundNames_.clear();
}

FormResponse<store::MacroRecord> UpdateMacro(const FormRequest<store::MacroRecord>& request,
                                             const UpdateMacroServices& services, QWidget* parent) {
  store::MacroRecord& buffer = services.session.store.Macro();
  buffer = request.record;
  UpdateMacroWindow form(request.request, services, parent);
  const int response = form.Run();
  return {response, buffer};
}

void RunUpdateMacro(const UpdateMacroServices& services, QWidget* parent) {
  RunRecordForm([&](const FormRequest<store::MacroRecord>& r) { return UpdateMacro(r, services, parent); },
                services.session.store.Macro());
  settings::Settings().requestCode = settings::kNoRequest;
}

}  // namespace kwimp::editing
