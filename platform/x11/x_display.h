#pragma once
// One X connection per user of it, opened with an error handler that tolerates windows
// vanishing between two calls (the default handler would end the program).
#include <memory>
#include <string>

struct _XDisplay;

namespace kwimp::x11 {

struct DisplayCloser {
  void operator()(_XDisplay* display) const;
};
using DisplayPtr = std::unique_ptr<_XDisplay, DisplayCloser>;

// Connects to `name` ($DISPLAY when empty); null when no X server answers.
DisplayPtr Connect(const std::string& name);

}  // namespace kwimp::x11
