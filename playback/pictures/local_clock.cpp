#include "playback/pictures/local_clock.h"

#include <chrono>
#include <ctime>

namespace kwimp::pictures {
namespace {

std::optional<LocalMoment> fixedMoment;

}  // namespace

void FixLocalNow(std::optional<LocalMoment> moment) { fixedMoment = moment; }

LocalMoment LocalNow() {
  if (fixedMoment) return *fixedMoment;
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  const auto sub = duration_cast<milliseconds>(now - system_clock::from_time_t(seconds)).count();
  std::tm tm{};
  localtime_r(&seconds, &tm);
  // to_time_t may round up; keep the hundredths within 0..99.
  const long hundredths = sub < 0 ? 0 : sub > 999 ? 99 : static_cast<long>(sub / 10);
  return {tm.tm_year + 1900L, tm.tm_mon + 1L, static_cast<long>(tm.tm_mday),
          static_cast<long>(tm.tm_hour), static_cast<long>(tm.tm_min),
          tm.tm_sec > 59 ? 59L : static_cast<long>(tm.tm_sec), hundredths};
}

}  // namespace kwimp::pictures
