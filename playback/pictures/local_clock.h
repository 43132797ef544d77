#pragma once
// The local date and time of day, read once so that date and time belong to the same moment.
#include <optional>

namespace kwimp::pictures {

struct LocalMoment {
  long year, month, day;
  long hour, minute, second, hundredths;
};

LocalMoment LocalNow();

// From now on LocalNow answers `moment` instead of the system clock (nullopt: the system clock
// again), so that a dry run can show what a macro types on a given day. Call it before any
// evaluation starts, from one thread.
void FixLocalNow(std::optional<LocalMoment> moment);

}  // namespace kwimp::pictures
