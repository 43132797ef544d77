// Local conversations through DDEML: a service name with an empty topic and short execute
// commands, as Windows programs have offered them since the first versions of Windows. DDEML
// lets any number of servers register one name, so a name is claimed first through a named
// mutex of the session: whoever makes it owns the name while the handle lives.
#include <windows.h>
#include <ddeml.h>

#include <algorithm>
#include <functional>
#include <future>
#include <optional>
#include <thread>

#include "platform/conversation.h"
#include "platform/text.h"
#include "platform/win32/utf16.h"

namespace kwimp::conversation {
namespace {

// A DDEML instance for one thread, uninitialized with it.
class DdeInstance {
 public:
  DdeInstance(PFNCALLBACK callback, DWORD flags) {
    if (DdeInitializeW(&id_, callback, flags, 0) != DMLERR_NO_ERROR) id_ = 0;
  }
  ~DdeInstance() {
    if (id_) DdeUninitialize(id_);
  }
  DdeInstance(const DdeInstance&) = delete;
  DdeInstance& operator=(const DdeInstance&) = delete;

  DWORD id() const { return id_; }
  // A string handle, freed with the instance's end or by FreeString; 0 for the empty text.
  HSZ String(std::string_view utf8) const {
    const std::wstring wide = win32::Widen(utf8);
    return DdeCreateStringHandleW(id_, wide.c_str(), CP_WINUNICODE);
  }
  void FreeString(HSZ hsz) const {
    if (hsz) DdeFreeStringHandle(id_, hsz);
  }
  std::wstring Text(HSZ hsz) const {
    if (!hsz) return {};
    wchar_t buffer[256] = {};
    const DWORD length = DdeQueryStringW(id_, hsz, buffer, 256, CP_WINUNICODE);
    return std::wstring(buffer, std::min<DWORD>(length, 255));
  }

 private:
  DWORD id_ = 0;
};

HDDEDATA CALLBACK ClientCallback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) { return nullptr; }

// A conversation with `name` on the empty topic, for the length of one call.
class Conversation {
 public:
  explicit Conversation(std::string_view name)
      : dde_(ClientCallback, APPCMD_CLIENTONLY | CBF_SKIP_ALLNOTIFICATIONS) {
    if (!dde_.id()) return;
    service_ = dde_.String(name);
    if (service_) conversation_ = DdeConnect(dde_.id(), service_, nullptr, nullptr);
  }
  ~Conversation() {
    if (conversation_) DdeDisconnect(conversation_);
    dde_.FreeString(service_);
  }
  Conversation(const Conversation&) = delete;
  Conversation& operator=(const Conversation&) = delete;

  bool Open() const { return conversation_ != nullptr; }

  // True when the service acknowledged the command within `timeoutMs`.
  bool Execute(std::string_view command, DWORD timeoutMs) const {
    std::wstring wide = win32::Widen(command);
    DWORD result = 0;
    return DdeClientTransaction(reinterpret_cast<LPBYTE>(wide.data()),
                                static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t)), conversation_, nullptr, 0,
                                XTYP_EXECUTE, timeoutMs, &result) != nullptr;
  }

 private:
  DdeInstance dde_;
  HSZ service_ = nullptr;
  HCONV conversation_ = nullptr;
};

// Runs a client's conversation on a thread of its own, so that the caller's thread is left with
// no DDEML window: a connect asks every top-level window of the system and waits for each
// thread's answer, and a thread that keeps such a window and then waits for something else
// without handling messages would hold up every later connect. The caller meanwhile answers
// messages sent to its own windows (the connect asks those too), and nothing else.
bool OnThreadOfItsOwn(const std::function<bool()>& call) {
  const HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!done) return call();
  bool result = false;
  std::thread worker([&] {
    result = call();
    SetEvent(done);
  });
  while (MsgWaitForMultipleObjects(1, &done, FALSE, INFINITE, QS_SENDMESSAGE) == WAIT_OBJECT_0 + 1) {
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
  worker.join();
  CloseHandle(done);
  return result;
}

// The mutex's name stands for the service's: bounded, and free of the backslash that would name a
// namespace.
std::wstring MutexName(std::string_view name) {
  return L"Local\\Kwimp conversation " + win32::Widen(text::Fingerprint(name));
}

class MutexClaim final : public Claim {
 public:
  MutexClaim(HANDLE mutex, std::string name) : mutex_(mutex), name_(std::move(name)) {}
  ~MutexClaim() override { CloseHandle(mutex_); }
  MutexClaim(const MutexClaim&) = delete;
  MutexClaim& operator=(const MutexClaim&) = delete;

  const std::string& Name() const { return name_; }

 private:
  HANDLE mutex_;
  std::string name_;
};

class DdeService;

// The DDEML callback has no context of its own; it runs on the thread that initialized the
// instance, inside that thread's message loop, so each service's thread knows its service.
thread_local DdeService* threadService = nullptr;

HDDEDATA CALLBACK ServerCallback(UINT type, UINT, HCONV, HSZ hsz1, HSZ hsz2, HDDEDATA data, ULONG_PTR,
                                 ULONG_PTR);

class DdeService final : public Service {
 public:
  DdeService(std::unique_ptr<MutexClaim> claim, std::vector<std::string> accepted, CommandHandler onCommand)
      : claim_(std::move(claim)), name_(claim_->Name()), accepted_(std::move(accepted)),
        onCommand_(std::move(onCommand)) {}

  bool Start() {
    std::promise<bool> started;
    auto ready = started.get_future();
    thread_ = std::thread([this, &started] { Serve(started); });
    if (ready.get()) return true;
    thread_.join();
    return false;
  }

  ~DdeService() override {
    if (!thread_.joinable()) return;
    PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
    thread_.join();
  }

  HDDEDATA Handle(UINT type, HSZ hsz1, HSZ hsz2, HDDEDATA data) {
    switch (type) {
      case XTYP_CONNECT:
        return reinterpret_cast<HDDEDATA>(
            static_cast<ULONG_PTR>(!hsz1 || DdeCmpStringHandles(hsz1, topic_) == 0 || dde_->Text(hsz1).empty()));
      case XTYP_WILDCONNECT:
        return WildConnect(hsz1, hsz2);
      case XTYP_EXECUTE:
        return reinterpret_cast<HDDEDATA>(static_cast<ULONG_PTR>(Execute(data) ? DDE_FACK : DDE_FNOTPROCESSED));
      default:
        return nullptr;
    }
  }

 private:
  void Serve(std::promise<bool>& started) {
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);  // the queue that WM_QUIT is posted to
    threadId_ = GetCurrentThreadId();
    dde_.emplace(ServerCallback, APPCLASS_STANDARD | CBF_FAIL_ADVISES | CBF_FAIL_POKES | CBF_FAIL_REQUESTS |
                                     CBF_SKIP_ALLNOTIFICATIONS);
    threadService = this;
    service_ = dde_->id() ? dde_->String(name_) : nullptr;
    topic_ = service_;
    const bool offered = service_ && DdeNameService(dde_->id(), service_, nullptr, DNS_REGISTER);
    started.set_value(offered);
    if (offered) {
      while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
      }
      DdeNameService(dde_->id(), service_, nullptr, DNS_UNREGISTER);
    }
    dde_->FreeString(service_);
    dde_.reset();
    threadService = nullptr;
  }

  // A client that asks for the empty topic names none (the empty text has no string handle), so
  // it is answered as one asking for any topic. The answer must name one: the service's name.
  HDDEDATA WildConnect(HSZ topic, HSZ service) {
    if (topic && DdeCmpStringHandles(topic, topic_) != 0) return nullptr;
    if (service && DdeCmpStringHandles(service, service_) != 0) return nullptr;
    HSZPAIR pairs[2] = {{service_, topic_}, {nullptr, nullptr}};
    return DdeCreateDataHandle(dde_->id(), reinterpret_cast<LPBYTE>(pairs), sizeof pairs, 0, nullptr, 0, 0);
  }

  bool Execute(HDDEDATA data) {
    const DWORD size = DdeGetData(data, nullptr, 0, 0);
    if (size == 0 || size > (kMaxCommand + 1) * sizeof(wchar_t)) return false;
    std::wstring wide(size / sizeof(wchar_t), L'\0');
    DdeGetData(data, reinterpret_cast<LPBYTE>(wide.data()), static_cast<DWORD>(wide.size() * sizeof(wchar_t)), 0);
    if (!wide.empty() && wide.back() == L'\0') wide.pop_back();
    const std::string command = win32::Narrow(wide);
    if (std::find(accepted_.begin(), accepted_.end(), command) == accepted_.end()) return false;
    onCommand_(command);
    return true;
  }

  std::unique_ptr<MutexClaim> claim_;  // given up after the name is unregistered
  std::string name_;
  std::vector<std::string> accepted_;
  CommandHandler onCommand_;
  std::optional<DdeInstance> dde_;  // on the service's thread only
  HSZ service_ = nullptr;
  HSZ topic_ = nullptr;  // the one topic, offered to clients that ask for the empty one
  DWORD threadId_ = 0;
  std::thread thread_;
};

HDDEDATA CALLBACK ServerCallback(UINT type, UINT, HCONV, HSZ hsz1, HSZ hsz2, HDDEDATA data, ULONG_PTR,
                                 ULONG_PTR) {
  return threadService ? threadService->Handle(type, hsz1, hsz2, data) : nullptr;
}

}  // namespace

Claimed ClaimName(std::string_view name) {
  if (name.empty()) return {};
  const HANDLE mutex = CreateMutexW(nullptr, FALSE, MutexName(name).c_str());
  if (!mutex) return {};
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(mutex);
    return {nullptr, true};
  }
  return {std::make_unique<MutexClaim>(mutex, std::string(name)), false};
}

std::unique_ptr<Service> Offer(std::unique_ptr<Claim> claim, std::vector<std::string> accepted,
                               CommandHandler onCommand) {
  if (!claim) return nullptr;
  std::unique_ptr<MutexClaim> held(static_cast<MutexClaim*>(claim.release()));
  auto service = std::make_unique<DdeService>(std::move(held), std::move(accepted), std::move(onCommand));
  if (!service->Start()) return nullptr;
  return service;
}

std::unique_ptr<Service> Offer(std::string_view name, std::vector<std::string> accepted,
                               CommandHandler onCommand) {
  return Offer(ClaimName(name).claim, std::move(accepted), std::move(onCommand));
}

Delivery Send(std::string_view name, std::string_view command, std::chrono::milliseconds wait) {
  Delivery delivery = Delivery::kNoService;
  OnThreadOfItsOwn([&] {
    const Conversation conversation(name);
    if (conversation.Open())
      delivery = conversation.Execute(command, static_cast<DWORD>(wait.count())) ? Delivery::kAcknowledged
                                                                                 : Delivery::kNotAcknowledged;
    return true;
  });
  return delivery;
}

bool IsOffered(std::string_view name) {
  return OnThreadOfItsOwn([&] { return Conversation(name).Open(); });
}

// DDE reaches the top-level windows of one desktop, and a session has its own.
std::string DesktopScope() {
  DWORD session = 0;
  ProcessIdToSessionId(GetCurrentProcessId(), &session);
  wchar_t user[257] = {};
  DWORD length = 257;
  if (!GetUserNameW(user, &length)) user[0] = L'\0';
  return "session " + std::to_string(session) + " user " + win32::Narrow(user);
}

}  // namespace kwimp::conversation
