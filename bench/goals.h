#pragma once
// Every benchmark's goal, in one place. Ratios are taken against a yardstick measured in the same
// run, since these machines are too noisy for absolute times to compare between runs.
namespace kwimp::bench {

inline constexpr double kPassVsPlainSelect = 2.0;     // name-order pass with link lookups: at most x a plain SELECT
inline constexpr double kNameExpandVsCopy = 10.0;     // a name with one {ME}: at most x copying it
inline constexpr double kPlaybackStepMicros = 50.0;   // a 2,000-character, 60-line text: under this
inline constexpr double kTreeRebuild100kMillis = 250.0;
inline constexpr double kTreeRebuild10kMillis = 30.0;
inline constexpr double kSearch10kMillis = 5.0;        // the palette's search over 10,000 macros, per keystroke
inline constexpr double kTypingVsXdotool = 5.0;       // the keyboard at least x xdotool's rate, nothing lost
inline constexpr double kTypingVsBurst = 0.8;         // the keyboard at least x a raw XTest burst, nothing lost
inline constexpr double kIdleCpuPercent = 0.5;        // of one core
inline constexpr double kRuleMatchMillis = 5.0;       // the editor rules over one window: 1% of a tracking tick

}  // namespace kwimp::bench
