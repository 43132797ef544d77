#pragma once
// Main: the always-on-top palette of icon buttons around the macro tree. It follows the IDE,
// minimizes itself when no IDE editor is in front, and sends macros or the clipboard into it.
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "mainwin/macro_loader.h"
#include "mainwin/main_services.h"
#include "platform/conversation.h"
#include "playback/queue/playback_queue.h"
#include "playback/tracking/ide_tracking.h"

class QAbstractButton;
class QFrame;
class QPlainTextEdit;
class QToolButton;

namespace kwimp::ui {
class WindowFrame;
}

namespace kwimp::mainwin {

class DiagnosticPanel;
class MacroTreeView;

struct MainOptions {
  std::string programPath;
  bool optionsOnly = false;  // "/O"
};

class Main final : public QWidget,
                   public playback::TrackedWindow,
                   public playback::PlaybackHost,
                   public playback::PlaybackTimer {
  Q_OBJECT
 public:
  Main(MainServices services, MainOptions options);
  ~Main() override;

  // The opening steps up to the event loop; false when "/O" showed only the Options window.
  bool Open();
  // Opens the window and runs it until it closes; returns the response code.
  int Run();

  // For tests and the demo: the controls by role.
  MacroTreeView* Tree() const { return tree_; }
  QToolButton* SendButton() const { return send_; }
  QToolButton* ClipboardButton() const { return clipboardButton_; }
  QToolButton* InsertButton() const { return insert_; }
  QToolButton* ChangeButton() const { return change_; }
  QToolButton* DeleteButton() const { return delete_; }
  QToolButton* FullListToggle() const { return fullList_; }
  QToolButton* ExpandAllToggle() const { return expandAll_; }
  QToolButton* QuietToggle() const { return quiet_; }
  QToolButton* StopButton() const { return stop_; }
  QToolButton* KindsButton() const { return kinds_; }
  QPlainTextEdit* Description() const { return description_; }
  const MacroTreeState& TreeState() const { return treeState_; }
  playback::IdeContext& Context() { return context_; }
  playback::PlaybackQueue& Queue() { return *queue_; }
  void TimerTick();

  // TrackedWindow
  window_system::WindowHandle Handle() const override;
  bool IsMinimized() const override { return isMinimized(); }
  bool DiagnosticsShown() const override;
  window_system::Rect Geometry() const override;
  void MoveAndSize(const window_system::Rect& r) override;
  void SetTitle(const std::string& title) override;
  void SetIcon(const std::string& name) override;
  void Minimize() override { showMinimized(); }
  void Restore() override;
  void SetClipboardButtonEnabled(bool enabled) override;
  void RebuildTree() override;
  void RunOptions() override;
  bool ModalWindowOpen() const override;

  // PlaybackHost
  void PostPlaybackNotice() override;
  void PostTimerTick() override;
  void SetStopEnabled(bool enabled) override;
  void SetTreeEnabled(bool enabled) override;
  void Beep() override;
  void PlaySound() override;
  void MakeForeground(window_system::WindowHandle window) override;

  // PlaybackTimer
  void SetInterval(int hundredths) override;

 public slots:
  void BringToFront();

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void BindNames();
  void OpenFiles();
  void CloseFiles();
  void Opened();
  void FirstScan();
  void ShowTree(std::optional<std::size_t> selected);
  // The second half of a rebuild: branches, depths and colours, then the remembered row.
  void BuildAndReselect();
  void LoadRows();
  bool IsMacroRow(std::optional<std::size_t> row) const;
  // Send, "Change" and "Delete" are for a highlighted macro row only; false otherwise.
  bool EnableForSelection(std::optional<std::size_t> row);
  void OnRowChosen(bool rightButton);
  void OnTreeFocus();
  // The highlighted macro row's record into the buffer; false when it could not be read.
  bool ReadHighlightedRow();
  void SendSelectedMacro();
  void SendClipboard();
  // Both sends scan the foreground first and then read the target it leaves.
  playback::TargetLookup Targeting();
  void InsertChangeDelete(int request);
  void ToggleFullList();
  void ToggleExpandAll();
  void ToggleQuiet();
  void ShowOptionsMenu();
  void RereadCurrentKind();
  void ShowAbout();
  void UpdateTrackedGeometry();
  bool RunParmsIn();
  bool SendUnderWay() const;
  // Our own window that closed during a send (the parameter prompt, a macro's message box), and
  // the palette's own return from the minimized state, give the foreground to the palette, with
  // some window managers only a moment after the IDE got it: until the settling time is over,
  // the palette passes such an activation on to the IDE.
  void ReturnForegroundAfterOwnWindow();
  void Unminimize();
  // A first start's width: the whole title and every name of the tree as it opens.
  void FitDefaultWidth();
  void PassActivationToTarget();
  // Meanwhile the palette does not take the focus at all, where the system allows that: a
  // window manager's offer then leaves the focus in the IDE.
  void HoldOffActivation(std::chrono::milliseconds settling);
  std::string Expand(std::string_view text);

  MainServices s_;
  MainOptions options_;
  ui::WindowFrame* frame_ = nullptr;
  QTimer timer_;
  QTimer activationHold_;
  std::chrono::steady_clock::time_point returnForegroundUntil_{};
  bool sending_ = false;  // a macro send is under way, its prompt perhaps open
  playback::IdeContext context_;
  std::unique_ptr<playback::KindFile> kindFile_;
  std::unique_ptr<playback::IdeTracker> tracker_;
  std::unique_ptr<msgbox::MessageBox> macroMessageBox_;
  std::unique_ptr<playback::PlaybackQueue> queue_;
  MacroTreeState treeState_;
  std::unique_ptr<conversation::Service> instanceService_;
  int localRequest_ = 0;
  int localResponse_ = 2;
  bool filesOpened_ = false;
  bool windowShown_ = false;
  bool closing_ = false;
  bool treeBuilt_ = false;
  QEventLoop* closedLoop_ = nullptr;
  // Names the tree registers for expressions; they stay blank and 0.
  std::string branchName_, qualifies_ = "0", isBranch_ = "0";

  MacroTreeView* tree_ = nullptr;
  QToolButton* send_ = nullptr;
  QToolButton* expandAll_ = nullptr;
  QToolButton* clipboardButton_ = nullptr;
  QToolButton* insert_ = nullptr;
  QToolButton* change_ = nullptr;
  QToolButton* delete_ = nullptr;
  QToolButton* fullList_ = nullptr;
  QToolButton* kinds_ = nullptr;
  QToolButton* quiet_ = nullptr;
  QToolButton* optionsButton_ = nullptr;
  QToolButton* stop_ = nullptr;
  QToolButton* exit_ = nullptr;
  QFrame* box_ = nullptr;
  QPlainTextEdit* description_ = nullptr;
  DiagnosticPanel* diagnostics_ = nullptr;
};

// The end of the desktop session: every modal window of ours is cancelled first (their own
// event loops would keep the program running), then `window` closes the way Exit closes it.
void EndSession(QWidget& window);

// The program's main window step: runs Main with the process's services until it closes, and
// closes it the normal way when the desktop session ends.
int RunMain(MainServices services, const MainOptions& options);

}  // namespace kwimp::mainwin
