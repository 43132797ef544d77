#include "platform/user_home.h"

namespace kwimp::home {

// Linux keeps the places it always had: the profile directory and the current directory.
Places Current() { return {}; }

}  // namespace kwimp::home
