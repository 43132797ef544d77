#include "bench/xtest_burst.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <vector>

#include "platform/x11/key_mapping.h"
#include "platform/x11/x_display.h"

namespace kwimp::bench {

struct XTestBurst::Impl {
  x11::DisplayPtr display;
  x11::KeyboardMapping mapping;
  std::vector<x11::Keysym> keysyms;
  std::vector<int> remapped;
};

XTestBurst::XTestBurst(const std::string& display, const std::string& utf8) : impl_(std::make_unique<Impl>()) {
  impl_->display = x11::Connect(display);
  ::Display* d = impl_->display.get();
  if (!d) return;
  impl_->keysyms = x11::KeysymsForText(utf8);
  int first = 0, last = 0, per = 0;
  XDisplayKeycodes(d, &first, &last);
  impl_->mapping = x11::KeyboardMapping{first, 0, {}};
  if (KeySym* syms = XGetKeyboardMapping(d, static_cast<KeyCode>(first), last - first + 1, &per)) {
    impl_->mapping.symsPerKeycode = per;
    impl_->mapping.syms.assign(syms, syms + static_cast<std::ptrdiff_t>(last - first + 1) * per);
    XFree(syms);
  }
  std::vector<int> spares = x11::SpareKeycodes(impl_->mapping);
  for (const auto keysym : impl_->keysyms) {
    if (x11::ChooseKey(impl_->mapping, keysym, false) || spares.empty()) continue;
    const int keycode = spares.back();
    spares.pop_back();
    KeySym both[2] = {keysym, keysym};
    XChangeKeyboardMapping(d, keycode, 2, both, 1);
    impl_->mapping.Set(keycode, keysym);
    impl_->remapped.push_back(keycode);
  }
  XSync(d, False);
}

XTestBurst::~XTestBurst() {
  ::Display* d = impl_->display.get();
  if (!d) return;
  XSync(d, False);
  for (const int keycode : impl_->remapped) {
    KeySym none = NoSymbol;
    XChangeKeyboardMapping(d, keycode, 1, &none, 1);
  }
  XSync(d, False);
}

bool XTestBurst::Ready() const { return impl_->display != nullptr; }

void XTestBurst::Type() {
  ::Display* d = impl_->display.get();
  if (!d) return;
  const unsigned shift = XKeysymToKeycode(d, XK_Shift_L);
  for (const auto keysym : impl_->keysyms) {
    const auto choice = x11::ChooseKey(impl_->mapping, keysym, false);
    if (!choice) continue;
    const auto keycode = static_cast<unsigned>(choice->keycode);
    if (choice->shift) XTestFakeKeyEvent(d, shift, True, CurrentTime);
    XTestFakeKeyEvent(d, keycode, True, CurrentTime);
    XTestFakeKeyEvent(d, keycode, False, CurrentTime);
    if (choice->shift) XTestFakeKeyEvent(d, shift, False, CurrentTime);
  }
  XFlush(d);
}

}  // namespace kwimp::bench
