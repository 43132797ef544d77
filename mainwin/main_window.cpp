#include "mainwin/main_window.h"

#include <QApplication>
#include <QScopedValueRollback>
#include <QCloseEvent>
#include <QDialog>
#include <QFontMetrics>
#include <QFrame>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>

#include "kwimp_version.h"
#include "mainwin/diagnostic_panel.h"
#include "mainwin/macro_tree_view.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "playback/parms_in/parms_in_model.h"
#include "playback/stroke/expand_braces.h"
#include "playback/stroke/playback_step.h"
#include "playback/stroke/stroke_names.h"
#include "playback/tracking/context_values.h"
#include "playback/tracking/store_kind_file.h"
#include "settings/kwimp_ini.h"
#include "settings/process_settings.h"
#include "store/errors.h"
#include "store/field_registry.h"
#include "ui/icons.h"
#include "ui/qt_text.h"
#include "ui/window_frame.h"

namespace kwimp::mainwin {
namespace {

using store::File;

constexpr int kDesignedWidth = 569, kDesignedHeight = 142;
constexpr int kPaletteWidth = 82;  // up to the first diagnostic list
constexpr File kMainFiles[] = {File::KeyStroke, File::Kind2, File::Macro, File::MacroKind};
constexpr const char* kSection = settings::ini::kMain;  // the palette's placement

QToolButton* IconButton(QWidget* parent, const char* icon, const char* tip, bool checkable = false) {
  auto* b = new QToolButton(parent);
  b->setIcon(ui::IconNamed(icon));
  b->setToolTip(QObject::tr(tip));
  b->setAutoRaise(false);
  b->setCheckable(checkable);
  b->setFocusPolicy(Qt::TabFocus);
  return b;
}

void SetIconAndTip(QToolButton* b, const char* icon, const char* tip) {
  b->setIcon(ui::IconNamed(icon));
  b->setToolTip(QObject::tr(tip));
}

// A message box shown by a macro's own MSG is no switch by the user: the IDE gets the focus
// back before typing goes on.
class RefocusingMessageBox final : public msgbox::MessageBox {
 public:
  RefocusingMessageBox(msgbox::MessageBox& box, std::function<void()> refocus)
      : box_(box), refocus_(std::move(refocus)) {}
  int Show(const msgbox::Request& request) override {
    const int answer = box_.Show(request);
    refocus_();
    return answer;
  }

 private:
  msgbox::MessageBox& box_;
  std::function<void()> refocus_;
};

}  // namespace

Main::Main(MainServices services, MainOptions options) : s_(services), options_(std::move(options)) {
  setWindowTitle("Kwimp !");
  setWindowIcon(ui::IconNamed("MARK2.ICO"));
  frame_ = new ui::WindowFrame(this, kSection);
  localRequest_ = settings::Settings().requestCode;
  localResponse_ = settings::kRequestCancelled;
  settings::Settings().requestCode = settings::kNoRequest;
  settings::Settings().responseCode = settings::kNoResponse;
  store::MacroRecord& m = s_.session.store.Macro();
  queue_ = std::make_unique<playback::PlaybackQueue>(
      *this, *this, s_.keyboard,
      [this](stroke::PlaybackPiece& piece) {
        return stroke::PlaybackStep(
            piece, [this](std::string_view e) { return s_.evaluator.Evaluate(e); }, s_.keys, s_.keyboard);
      },
      playback::ParameterFields{&m.parm1, &m.parm2, &m.parm3, &m.parm4});
  kindFile_ = std::make_unique<playback::StoreKindFile>(s_.session.store);
  macroMessageBox_ = std::make_unique<RefocusingMessageBox>(s_.messageBox, [this] {
    if (!queue_->Empty() && context_.TargetWindow != window_system::kNoWindow)
      s_.windows.Activate(context_.TargetWindow);
    ReturnForegroundAfterOwnWindow();
  });
  tracker_ = std::make_unique<playback::IdeTracker>(
      context_, playback::TrackingServices{s_.windows, s_.clipboard, *this, *kindFile_, s_.session.store.Kind2(),
                                           s_.ideServiceOffered});
  connect(&timer_, &QTimer::timeout, this, &Main::TimerTick);
  activationHold_.setSingleShot(true);
  connect(&activationHold_, &QTimer::timeout, this, [this] { s_.windows.SetActivatable(Handle(), true); });
  BindNames();
  OpenFiles();
  BuildControls();
}

// The tree's model points at rows that die before the widgets: the header's closing layout
// would read them.
Main::~Main() { tree_->ShowRows(nullptr); }

void Main::BindNames() {
  store::MacroRecord& m = s_.session.store.Macro();
  const auto field = [](const std::string& f) { return [&f] { return f; }; };
  stroke::StrokeValues values;
  values.parm1 = field(m.parm1);
  values.parm2 = field(m.parm2);
  values.parm3 = field(m.parm3);
  values.parm4 = field(m.parm4);
  playback::BindContextValues(values, context_);
  values.me = field(settings::Settings().me);
  stroke::BindStrokeNames(
      s_.evaluator, values,
      {s_.clipboard, *macroMessageBox_, [this] { return s_.windows.Title(s_.windows.Foreground()); },
       [this] { showMinimized(); }});
}

void Main::OpenFiles() {
  for (File f : kMainFiles) {
    s_.session.files.Take(f);
    for (auto& [name, getter] : store::FieldsOf(s_.session.store, f)) s_.evaluator.BindVariable(name, getter);
  }
  filesOpened_ = true;
}

void Main::CloseFiles() {
  if (!filesOpened_) return;
  for (File f : kMainFiles) s_.session.files.Give(f);
  filesOpened_ = false;
}

void Main::BuildControls() {
  frame_->SetDesignedSize(kDesignedWidth, kDesignedHeight);
  // The icon buttons and toggles, in dialog units.
  struct ButtonSpec {
    QToolButton* Main::*button;
    const char* icon;
    const char* tip;
    int x, y, width, height;
    bool toggle;
  };
  static constexpr ButtonSpec kButtons[] = {
      {&Main::send_, "MARK2.ICO", "Kwimp selected macro", 2, 2, 16, 54, false},
      {&Main::expandAll_, "EXPAND.ICO", "Expand All", 66, 2, 16, 54, true},
      {&Main::clipboardButton_, "FIND.ICO", "Kwimp the Clipboard", 2, 56, 16, 12, false},
      {&Main::insert_, "INSERT.ICO", "Insert", 18, 56, 16, 12, false},
      {&Main::change_, "EDIT.ICO", "Change", 34, 56, 16, 12, false},
      {&Main::delete_, "DELETE.ICO", "Delete", 50, 56, 16, 12, false},
      {&Main::fullList_, "FULLMAC.ICO", "Show Full List of Macros", 66, 56, 16, 12, true},
      {&Main::kinds_, "KIND.ICO", "Maintain Kinds of Kwimps", 2, 68, 16, 12, false},
      {&Main::quiet_, "MUTE.ICO", "Kwimp quietly!", 18, 68, 16, 12, true},
      {&Main::optionsButton_, "BLUEB.ICO", "Options/About Kwimp!", 34, 68, 16, 12, false},
      {&Main::stop_, "EXIT2.ICO", "Stop Macro", 50, 68, 16, 12, false},
      {&Main::exit_, "EXIT.ICO", "Exit", 66, 68, 16, 12, false},
  };
  for (const auto& b : kButtons) {
    this->*b.button = IconButton(this, b.icon, b.tip, b.toggle);
    frame_->Place(this->*b.button, b.x, b.y, b.width, b.height);
  }
  tree_ = new MacroTreeView(this);
  tree_->setToolTip(tr("Right Button to Kwimp"));
  frame_->Place(tree_, 18, 2, 48, 54);
  quiet_->setChecked(settings::Settings().mute != 0);
  box_ = new QFrame(this);
  box_->setFrameShape(QFrame::StyledPanel);
  frame_->Place(box_, 2, 81, 80, 60);
  description_ = new QPlainTextEdit(this);
  description_->setReadOnly(true);
  description_->setFrameShape(QFrame::NoFrame);
  frame_->Place(description_, 5, 83, 73, 54);
  diagnostics_ = new DiagnosticPanel(
      this, s_.windows, [this](window_system::WindowHandle w) { context_.TargetWindow = w; },
      [this](const window_system::Rect& r) { MoveAndSize(r); });
  frame_->Place(diagnostics_->TopLevelList(), 82, 2, 156, 138);
  frame_->Place(diagnostics_->ChildList(), 242, 2, 154, 138);
  frame_->Place(diagnostics_->RelationList(), 402, 2, 154, 138);

  send_->setEnabled(false);
  clipboardButton_->setEnabled(false);
  stop_->setEnabled(false);

  connect(send_, &QToolButton::clicked, this, &Main::SendSelectedMacro);
  connect(clipboardButton_, &QToolButton::clicked, this, &Main::SendClipboard);
  connect(insert_, &QToolButton::clicked, this, [this] { InsertChangeDelete(settings::kInsertRecord); });
  connect(change_, &QToolButton::clicked, this, [this] { InsertChangeDelete(settings::kChangeRecord); });
  connect(delete_, &QToolButton::clicked, this, [this] { InsertChangeDelete(settings::kDeleteRecord); });
  connect(fullList_, &QToolButton::clicked, this, &Main::ToggleFullList);
  connect(expandAll_, &QToolButton::clicked, this, &Main::ToggleExpandAll);
  connect(quiet_, &QToolButton::clicked, this, &Main::ToggleQuiet);
  connect(kinds_, &QToolButton::clicked, this, [this] {
    if (s_.seams.browseKinds) s_.seams.browseKinds();
    RereadCurrentKind();
    settings::Settings().requestCode = localRequest_;
  });
  connect(optionsButton_, &QToolButton::clicked, this, &Main::ShowOptionsMenu);
  connect(stop_, &QToolButton::clicked, this, [this] { queue_->Stop(); });
  connect(exit_, &QToolButton::clicked, this, [this] {
    localResponse_ = settings::kRequestCancelled;
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
  });
  connect(tree_, &MacroTreeView::rowChosen, this, &Main::OnRowChosen);
  connect(tree_, &MacroTreeView::rowDoubleClicked, this, [this] {
    if (tree_->SelectedRow() && change_->isEnabled()) InsertChangeDelete(settings::kChangeRecord);
  });
  connect(tree_, &MacroTreeView::rowExpandedChanged, this, [this](std::size_t row, bool expanded) {
    SetBranchState(treeState_.rows, row, expanded, treeState_.memory);
  });
  tree_->installEventFilter(this);
  // Ctrl and the right mouse button anywhere on the window toggle the diagnostic panel.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

bool Main::Open() {
  if (options_.optionsOnly) {
    RunOptions();
    CloseFiles();
    return false;
  }
  diagnostics_->SetShown(false);
  resize(frame_->Units().ToPixelsX(kPaletteWidth), height());
  frame_->Anchor(send_, ui::kAnchorHeight);
  for (QWidget* w : {clipboardButton_, insert_, change_, delete_, fullList_}) frame_->Anchor(w, ui::kAnchorTop);
  frame_->Anchor(expandAll_, ui::kAnchorLeft | ui::kAnchorHeight);
  for (QWidget* w : {kinds_, quiet_, optionsButton_, exit_, stop_}) frame_->Anchor(w, ui::kAnchorLeft | ui::kAnchorTop);
  frame_->Anchor(box_, ui::kAnchorTop | ui::kAnchorWidth);
  frame_->Anchor(description_, ui::kAnchorTop | ui::kAnchorWidth);
  frame_->Anchor(tree_, ui::kAnchorWidth | ui::kAnchorHeight);
  frame_->Anchor(diagnostics_->TopLevelList(), ui::kAnchorLeft | ui::kAnchorHeight);
  frame_->Anchor(diagnostics_->ChildList(), ui::kAnchorLeft | ui::kAnchorHeight);
  frame_->Anchor(diagnostics_->RelationList(), ui::kAnchorHeight);
  frame_->Open();
  setWindowTitle("Kwimp !");
  setWindowIcon(ui::IconNamed("MARK2.ICO"));
  // Before the first scan, which may build the tree: names with {ME} in them need it.
  settings::LoadMe(settings::Settings(), "user", "Me");
  FirstScan();
  FitDefaultWidth();
  // Shown once placed: a window manager reads the maximized state when the window is mapped, and
  // a change in between may be lost.
  show();
  windowShown_ = true;
  s_.sound.PlayFile("kwimp.wav");  // the start-up sound ignores the quiet toggle
  if (s_.seams.offerInstanceService) {
    instanceService_ = s_.seams.offerInstanceService(options_.programPath, [this] {
      QMetaObject::invokeMethod(this, &Main::BringToFront, Qt::QueuedConnection);
    });
  }
  QMetaObject::invokeMethod(this, &Main::Opened, Qt::QueuedConnection);
  SetInterval(queue_->SaveTimer());
  return true;
}

int Main::Run() {
  if (Open()) {
    QEventLoop loop;
    closedLoop_ = &loop;
    loop.exec();
    closedLoop_ = nullptr;
  }
  return settings::Settings().responseCode;
}

void Main::Opened() {
  // A first scan that found a kind has built the tree for it already.
  if (!treeBuilt_) LoadRows();
  send_->setFocus();
  if (!treeBuilt_) BuildAndReselect();
  if (s_.seams.importKeyCodes) s_.seams.importKeyCodes();
  s_.windows.SetTopmost(Handle(), true);
  TimerTick();  // minimized at once when no IDE editor is in front, not half a second later
}

// The first scan runs before the window is shown: the IDE editor the palette was started from is
// still in front (a shown palette may have the focus already, and the scan passes over our own
// windows), and the first frame has the kind's title, tree and place. Without an IDE editor the
// palette says on the terminal why it goes out of sight.
void Main::FirstScan() {
  s_.evaluator.BindVariable("BranchName", &branchName_);
  s_.evaluator.BindVariable("Qualifies", &qualifies_);
  s_.evaluator.BindVariable("isBranch", &isBranch_);
  tracker_->ScanForeground(queue_->Empty());
  if (context_.TargetWindow == window_system::kNoWindow)
    std::fputs("Kwimp waits for a Clarion IDE editor to come to the front; until then the palette stays minimized.\n",
               stderr);
}

std::string Main::Expand(std::string_view text) {
  return stroke::ExpandBraces(text, [this](std::string_view e) { return s_.evaluator.Evaluate(e); });
}

void Main::LoadRows() {
  change_->setEnabled(false);
  delete_->setEnabled(false);
  tree_->SelectRow(std::nullopt);
  if (LoadMacroRows(s_.session, treeState_, context_.CurrentKindId, [this](std::string_view t) { return Expand(t); }) ==
      LoadOutcome::kCloseWindow)
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void Main::ShowTree(std::optional<std::size_t> selected) {
  tree_->ShowRows(&treeState_.rows);
  if (selected) tree_->SelectRow(selected);
}

void Main::BuildAndReselect() {
  BuildTree(treeState_.rows, treeState_.memory);
  ShowTree(FindRemembered(treeState_.rows, treeState_.RememberedName));
  treeBuilt_ = true;
}

void Main::RebuildTree() {
  LoadRows();
  BuildAndReselect();
}

bool Main::IsMacroRow(std::optional<std::size_t> row) const {
  return row && *row < treeState_.rows.size() && !treeState_.rows[*row].isBranchMacro;
}

// With nothing highlighted the record buffer holds whatever the last pass read: the three act
// on the highlighted macro only.
bool Main::EnableForSelection(std::optional<std::size_t> row) {
  const bool macro = IsMacroRow(row);
  for (auto* b : {send_, change_, delete_}) b->setEnabled(macro);
  return macro;
}

void Main::OnRowChosen(bool rightButton) {
  if (SendUnderWay()) return;
  const auto row = tree_->SelectedRow();
  if (!EnableForSelection(row) || !ReadHighlightedRow()) return;
  if (rightButton) {
    queue_->PrepareRightButtonSend();
    send_->setEnabled(true);
    QMetaObject::invokeMethod(this, &Main::SendSelectedMacro, Qt::QueuedConnection);
  }
  description_->setPlainText(ui::ShownText(s_.session.store.Macro().desc));
}

void Main::OnTreeFocus() {
  const auto row = tree_->SelectedRow();
  if (EnableForSelection(row) && !SendUnderWay()) ReadHighlightedRow();
}

bool Main::ReadHighlightedRow() {
  if (SyncSelection(s_.session, treeState_, tree_->SelectedRow())) return true;
  // The row's record is gone (another copy of Kwimp deleted it): the tree is read again, with
  // nothing highlighted, so that the next focus does not ask for the same row again.
  s_.session.store.Macro().name.clear();
  RebuildTree();
  EnableForSelection(std::nullopt);
  return false;
}

// A send reads the macro into the record and its prompt fills the values in: until it is queued,
// neither a row chosen nor the focus the tree gets back as the prompt closes reads it again. A
// queued entry keeps its own values, so a row chosen while the clipboard is typed is read.
bool Main::SendUnderWay() const { return sending_; }

bool Main::RunParmsIn() {
  if (!s_.seams.parmsIn) return false;
  const bool accepted = s_.seams.parmsIn(playback::ParameterFieldsOf(s_.session.store.Macro()),
                                         [this](std::string_view t) { return Expand(t); }, this);
  ReturnForegroundAfterOwnWindow();
  return accepted;
}

void Main::ReturnForegroundAfterOwnWindow() {
  // A window manager hands the focus back within a few tens of milliseconds, and only once; a
  // user's own click on the palette comes later and keeps its meaning. Under Wine a restored
  // palette is offered the focus twice (by Wine, then by the window manager): refusing it for
  // that time keeps the window manager's focus where the user clicked.
  constexpr auto kSettling = std::chrono::milliseconds(500);
  returnForegroundUntil_ = std::chrono::steady_clock::now() + kSettling;
  HoldOffActivation(kSettling);
}

void Main::HoldOffActivation(std::chrono::milliseconds settling) {
  if (s_.windows.SetActivatable(Handle(), false)) activationHold_.start(settling);
}

void Main::PassActivationToTarget() {
  if (std::chrono::steady_clock::now() >= returnForegroundUntil_ || ModalWindowOpen()) return;
  returnForegroundUntil_ = {};
  if (context_.TargetWindow != window_system::kNoWindow) s_.windows.Activate(context_.TargetWindow);
}

void Main::SendSelectedMacro() {
  returnForegroundUntil_ = {};
  // What is highlighted is what is sent, however the row came to be highlighted. A row that
  // cannot be read is gone after this, and the send below beeps.
  if (IsMacroRow(tree_->SelectedRow())) ReadHighlightedRow();
  const QScopedValueRollback<bool> sending(sending_, true);
  store::Store& st = s_.session.store;
  playback::MacroSendSteps steps;
  steps.selectedIsQualifyingMacro = [this] {
    const auto row = tree_->SelectedRow();
    return row && treeState_.rows[*row].IsSendable();
  };
  steps.readSelectedMacro = [&st] { return st.GetByKey(store::Key::McrKeyName) == store::kNoError; };
  steps.hasParameters = [&st] {
    const auto& m = st.Macro();
    return !(text::TrimRight(m.parm1).empty() && text::TrimRight(m.parm2).empty() &&
             text::TrimRight(m.parm3).empty() && text::TrimRight(m.parm4).empty());
  };
  steps.runParmsIn = [this] { return RunParmsIn(); };
  steps.strokes = [&st] { return st.Macro().strokes; };
  const settings::ProcessSettings& set = settings::Settings();
  queue_->SendSelectedMacro(Targeting(), steps, {set.prefix, set.suffix, set.mute != 0});
}

playback::TargetLookup Main::Targeting() {
  return {[this] { tracker_->ScanForeground(queue_->Empty()); }, [this] { return context_.TargetWindow; }};
}

void Main::SendClipboard() { queue_->SendClipboard(Targeting(), s_.clipboard.Text(), settings::Settings().mute != 0); }

void Main::InsertChangeDelete(int request) {
  const bool insert = request == settings::kInsertRecord;
  if (!insert && !IsMacroRow(tree_->SelectedRow())) return;
  // A new macro needs nothing of a row that has gone: it starts with a blank name then.
  if (!ReadHighlightedRow() && !insert) return;
  store::MacroRecord& m = s_.session.store.Macro();
  if (insert) {
    const std::string prefill = InsertPrefill(treeState_.rows, tree_->SelectedRow());
    s_.session.store.ClearRecord(File::Macro);
    m.name = prefill;
  }
  settings::Settings().requestCode = request;
  if (s_.seams.updateMacro) s_.seams.updateMacro(this);
  localResponse_ = settings::Settings().responseCode;
  change_->setEnabled(false);
  delete_->setEnabled(false);
  if (insert) {
    treeState_.RememberedName = m.name;
  } else {
    m.name = treeState_.RememberedName;
  }
  LoadRows();
  tree_->setFocus();
  settings::Settings().requestCode = localRequest_;
  localResponse_ = settings::kRequestCancelled;
  BuildAndReselect();
}

void Main::ToggleFullList() {
  treeState_.ShowFullList = fullList_->isChecked();
  RebuildTree();
  if (treeState_.ShowFullList) {
    SetIconAndTip(fullList_, "QualMac.ico", "Qualifying Macros Only");
  } else {
    SetIconAndTip(fullList_, "FullMac.ico", "Full List of Macros");
  }
}

void Main::ToggleExpandAll() {
  treeState_.ExpandAll = expandAll_->isChecked();
  ApplyExpandAll(treeState_.rows, treeState_.ExpandAll, treeState_.memory);
  const auto selected = tree_->SelectedRow();
  ShowTree(selected);
  if (treeState_.ExpandAll) {
    SetIconAndTip(expandAll_, "Contract.ico", "Contract all");
  } else {
    SetIconAndTip(expandAll_, "Expand.ico", "Expand all");
  }
}

void Main::ToggleQuiet() {
  settings::Settings().mute = quiet_->isChecked() ? 1 : 0;
  settings::WriteIni(settings::ini::kSounds, settings::ini::kMute, settings::Settings().mute ? "1" : "0",
                     settings::Telling::kEveryTime);
}

void Main::ShowOptionsMenu() {
  QMenu menu(this);
  QAction* options = menu.addAction(tr("Options"));
  QAction* about = menu.addAction(tr("About Kwimp"));
  QAction* chosen = menu.exec(QCursor::pos());
  if (chosen == options) {
    RunOptions();
    RereadCurrentKind();
    RebuildTree();
  } else if (chosen == about) {
    ShowAbout();
  }
}

// The kinds may have changed under the current kind: it is read again, through its extension
// or, when the user changed that, through its identifier, so that the next switch of kind does
// not write the old values back over the user's. A kind that is gone stays as the buffer holds it.
void Main::RereadCurrentKind() {
  store::KindRecord& kind = s_.session.store.Kind2();
  const store::KindRecord before = kind;
  if (kindFile_->ReadByExtension(kind)) return;
  kind = before;
  if (kind.id != 0 && s_.session.store.GetByKey(store::Key::Knd2IdKey) != store::kNoError) kind = before;
}

void Main::ShowAbout() {
  s_.sound.Information();
  msgbox::Request about;
  about.caption = "About Kwimp !";
  about.icon = msgbox::Icon::kInformation;
  about.text = std::string("Kwimp types your keystroke macros into the Clarion IDE.|Version ") + kVersion +
               "|Written by the Kwimp developers.";
  s_.messageBox.Show(about);
}

void Main::RunOptions() {
  if (!s_.seams.options) return;
  // The Options window takes the palette's place while it is open, also when it opens with no
  // window of ours active (a second start, no IDE running), where it finds nothing to hide itself.
  const bool shown = isVisible();
  if (shown) hide();
  const bool exitChosen = s_.seams.options();
  if (shown) show();
  // "Exit" in the Options window ends the program the way our own "Exit" does.
  if (exitChosen) {
    localResponse_ = settings::kRequestCancelled;
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
  }
}

void Main::Restore() {
  // Without the focus where the system allows it: the IDE the user turned to keeps the keyboard
  // (in Wine's own desktop a restore would take it), and stays below the palette.
  if (!s_.windows.RestoreWithoutActivating(Handle())) Unminimize();
  // The tracking gives the IDE the front next; a window manager may give the focus to the
  // palette only after that.
  ReturnForegroundAfterOwnWindow();
}

void Main::FitDefaultWidth() {
  if (ui::HasStoredSize(profile::kSettingsFile, kSection)) return;
  // The caption holds the icon and three buttons beside the title, each about as wide as the
  // caption is high, and one more for the frame's edges and the caption's margins.
  const QFontMetrics caption(QApplication::font("QMdiSubWindowTitleBar"));
  const int captionHeight = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
  const int title = caption.horizontalAdvance(windowTitle()) + 5 * captionHeight;
  const int names = width() - tree_->viewport()->width() + tree_->NamesWidth();
  const int wanted = std::max({width(), title, names});
  if (wanted == width()) return;
  // Not narrower than that in this run either, as a window is never narrower than it opened.
  setMinimumWidth(wanted);
  resize(wanted, height());
}

void Main::Unminimize() {
  // Back from the minimized state only: a maximized palette stays maximized.
  setWindowState(windowState() & ~Qt::WindowMinimized);
}

bool Main::ModalWindowOpen() const { return QApplication::activeModalWidget() != nullptr; }

void Main::BringToFront() {
  // A second start while a form, a prompt, a message box or the Options window of ours is open:
  // that window comes forward as it is. Opening Options over it would end it as Cancel, and the
  // user's unaccepted work with it.
  if (QWidget* modal = QApplication::activeModalWidget()) {
    modal->raise();
    modal->activateWindow();
    return;
  }
  RunOptions();
  Unminimize();
  raise();
  activateWindow();
}

void Main::TimerTick() {
  tracker_->Tick([this] { return queue_->Empty(); });
  queue_->Tick(context_.TargetWindow);
  // An unfinished pass holds a read lock; other processes must be able to write between ticks.
  s_.session.store.ReleaseCursors();
}

window_system::WindowHandle Main::Handle() const { return static_cast<window_system::WindowHandle>(winId()); }

bool Main::DiagnosticsShown() const { return diagnostics_->Shown(); }

// The window's own area, as the placement in kwimp.ini has it: the window manager's frame is
// not known before the window is mapped.
window_system::Rect Main::Geometry() const {
  const QRect g = geometry();
  return {g.x(), g.y(), g.width(), g.height()};
}

void Main::MoveAndSize(const window_system::Rect& r) {
  setGeometry(r.x, r.y, std::max(r.width, minimumWidth()), std::max(r.height, minimumHeight()));
}

void Main::SetTitle(const std::string& title) { setWindowTitle(QString::fromStdString(title)); }

void Main::SetIcon(const std::string& name) {
  // An empty icon name leaves the window's own icon: the platform draws minimized windows itself.
  if (!name.empty()) setWindowIcon(ui::IconNamed(name));
}

void Main::SetClipboardButtonEnabled(bool enabled) { clipboardButton_->setEnabled(enabled); }

void Main::PostPlaybackNotice() {
  QMetaObject::invokeMethod(this, [this] { queue_->HandlePlaybackNotice(context_.TargetWindow); }, Qt::QueuedConnection);
}

void Main::PostTimerTick() { QMetaObject::invokeMethod(this, &Main::TimerTick, Qt::QueuedConnection); }

void Main::SetStopEnabled(bool enabled) { stop_->setEnabled(enabled); }

void Main::SetTreeEnabled(bool enabled) { tree_->setEnabled(enabled); }

void Main::Beep() { s_.sound.Beep(); }

void Main::PlaySound() { s_.sound.PlayFile("kwimp.wav"); }

void Main::MakeForeground(window_system::WindowHandle window) { s_.windows.Activate(window); }

void Main::SetInterval(int hundredths) {
  if (hundredths <= 0) {
    timer_.stop();
    return;
  }
  timer_.start(hundredths * 10);
}

void Main::UpdateTrackedGeometry() {
  if (diagnostics_->Shown() || width() <= 0 || height() <= 0) return;
  context_.TrackedGeometry = Geometry();
}

void Main::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  UpdateTrackedGeometry();
}

void Main::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  UpdateTrackedGeometry();
}

void Main::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange) {
    const auto old = static_cast<QWindowStateChangeEvent*>(event)->oldState();
    // A closing window has given back its files: nothing may read them again.
    if ((old & Qt::WindowMinimized) && !isMinimized() && !closing_) tracker_->HandleRestored();
  } else if (event->type() == QEvent::ActivationChange) {
    if (isActiveWindow()) {
      diagnostics_->FillTopLevel();
      PassActivationToTarget();
    } else {
      s_.windows.SetTopmost(Handle(), true);
    }
  }
}

void Main::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton && (event->modifiers() & Qt::ControlModifier)) {
    // The anchors rest while the panel is shown and are back before the palette's own size is.
    const bool show = !diagnostics_->Shown();
    frame_->SetAnchorsActive(!show);
    diagnostics_->SetShown(show);
    return;
  }
  QWidget::mousePressEvent(event);
}

bool Main::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::RightButton && (mouse->modifiers() & Qt::ControlModifier)) {
      mousePressEvent(mouse);
      return true;
    }
  }
  if (watched == tree_ && event->type() == QEvent::FocusIn) OnTreeFocus();
  return QWidget::eventFilter(watched, event);
}

void Main::closeEvent(QCloseEvent* event) {
  if (closing_) return QWidget::closeEvent(event);
  closing_ = true;
  timer_.stop();
  instanceService_.reset();
  CloseFiles();
  if (windowShown_) frame_->Close();
  settings::Settings().responseCode = localResponse_ != 0 ? localResponse_ : settings::kRequestCancelled;
  treeState_ = MacroTreeState{};
  tree_->ShowRows(nullptr);
  QWidget::closeEvent(event);
  if (closedLoop_) closedLoop_->quit();
}

void EndSession(QWidget& window) {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isVisible() || !w->isModal()) continue;
    if (auto* dialog = qobject_cast<QDialog*>(w))
      dialog->reject();
    else
      w->close();
  }
  QMetaObject::invokeMethod(&window, &QWidget::close, Qt::QueuedConnection);
}

namespace {

// Gives the desktop the session-end work while the main window lives, and takes it back before
// the window goes.
class SessionEndWatch {
 public:
  using Hand = std::function<void(std::function<void()>)>;
  SessionEndWatch(Hand hand, std::function<void()> onEnd) : hand_(std::move(hand)) {
    if (hand_) hand_(std::move(onEnd));
  }
  ~SessionEndWatch() {
    if (hand_) hand_(nullptr);
  }
  SessionEndWatch(const SessionEndWatch&) = delete;
  SessionEndWatch& operator=(const SessionEndWatch&) = delete;

 private:
  Hand hand_;
};

}  // namespace

int RunMain(MainServices services, const MainOptions& options) {
  Main window(services, options);
  const auto closeDown = [&window] { EndSession(window); };
  QObject::connect(qApp, &QGuiApplication::commitDataRequest, &window, closeDown);
  const SessionEndWatch watch(services.seams.onSessionEnd, [&window, closeDown] {
    QMetaObject::invokeMethod(&window, closeDown, Qt::QueuedConnection);
  });
  return window.Run();
}

}  // namespace kwimp::mainwin
