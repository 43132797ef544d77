#pragma once
// Properties of the stand-in's windows as the IDE's windows carry them, and focus requests.
#include <X11/Xlib.h>

#include <string>

namespace kwimp::fakeide {

void SetTitle(Display* d, Window w, const std::string& title);
void SetClass(Display* d, Window w, const std::string& className);
// What a toolkit sets on every window of its own and the tool reads to tell one program's
// windows from another's: _NET_WM_PID and WM_CLIENT_MACHINE.
void SetOwnerProcess(Display* d, Window w);
// Asks the window manager to bring a window of ours to the front, as a program does for its
// own dialog; the focus follows when it is mapped.
void RequestActive(Display* d, Window w, Window current);

}  // namespace kwimp::fakeide
