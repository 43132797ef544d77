#pragma once
// The local date and time of day, read once so that date and time belong to the same moment.

namespace kwimp::pictures {

struct LocalMoment {
  long year, month, day;
  long hour, minute, second, hundredths;
};

LocalMoment LocalNow();

}  // namespace kwimp::pictures
