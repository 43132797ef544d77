#include "platform/win32/session_end.h"

#include <windows.h>

#include "platform/win32/running_mark.h"

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

#include "platform/win32/window_class.h"

namespace kwimp::win32 {
namespace {

constexpr wchar_t kClassName[] = L"KwimpSessionEnd";
// The longest the answer to WM_ENDSESSION waits for the program to close; the system gives a
// program that does not answer a few seconds and then ends it anyway.
constexpr std::chrono::seconds kCloseWait{10};

class Watch;
LRESULT CALLBACK SessionWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

bool RegisterWindowClass() { return RegisterOwnWindowClass(kClassName, SessionWindowProc); }

class Watch final : public SessionEndWatch {
 public:
  explicit Watch(std::function<void()> onEnd) : onEnd_(std::move(onEnd)) {}

  bool Start() {
    std::promise<HWND> made;
    auto window = made.get_future();
    thread_ = std::thread([this, &made] { Serve(made); });
    window_ = window.get();
    if (!window_) thread_.join();
    return window_ != nullptr;
  }

  ~Watch() override {
    if (!window_) return;
    {
      std::lock_guard lock(mutex_);
      released_ = true;
    }
    releasedChanged_.notify_all();
    PostMessageW(window_, WM_CLOSE, 0, 0);
    thread_.join();
  }

  // The system ends the process as soon as WM_ENDSESSION is answered: the answer waits until the
  // program, which closes its main window the normal way and saves what it keeps, is done with
  // this watch.
  void SessionEnds() {
    CloseRequested();
    std::unique_lock lock(mutex_);
    releasedChanged_.wait_for(lock, kCloseWait, [this] { return released_; });
  }

  // The installer's request: it waits for the process to end by itself.
  void CloseRequested() {
    if (onEnd_) onEnd_();
  }

 private:
  void Serve(std::promise<HWND>& made) {
    // A top-level window, not a message-only one: only those are asked about the session. Its
    // title is the program's running name, by which the installer finds it.
    const HWND window = RegisterWindowClass()
                            ? CreateWindowExW(WS_EX_TOOLWINDOW, kClassName, ThisProgramsRunningName().c_str(), WS_POPUP,
                                              0, 0, 0, 0, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr)
                            : nullptr;
    if (window) SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    made.set_value(window);
    if (!window) return;
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
      if (message.hwnd == window && message.message == WM_CLOSE) {
        DestroyWindow(window);
        break;
      }
      DispatchMessageW(&message);
    }
  }

  std::function<void()> onEnd_;
  HWND window_ = nullptr;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable releasedChanged_;
  bool released_ = false;  // the program is done with the watch
};

LRESULT CALLBACK SessionWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  static const UINT closeRequest = RegisterWindowMessageW(kCloseRequestMessage);
  auto* watch = reinterpret_cast<Watch*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (message == closeRequest && closeRequest != 0) {
    if (watch) watch->CloseRequested();
    return 0;
  }
  switch (message) {
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_ENDSESSION:
      if (watch && wParam) watch->SessionEnds();
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

std::unique_ptr<SessionEndWatch> WatchSessionEnd(std::function<void()> onEnd) {
  auto watch = std::make_unique<Watch>(std::move(onEnd));
  if (!watch->Start()) return nullptr;
  return watch;
}

}  // namespace kwimp::win32
