#pragma once
// The registered window messages the Win32 stand-in IDE's frame answers, for the programs that
// drive it (RegisterWindowMessageW gives every process the same number for a name).
namespace kwimp::fakeide {

// Posted or sent: read the control file (retitle windows, replace the editor's text).
inline constexpr wchar_t kReloadMessage[] = L"KwimpStandInReload";
// Sent: handle every key that has arrived, write the dump file, then answer 1 (0 when it could
// not be written).
inline constexpr wchar_t kDumpMessage[] = L"KwimpStandInDump";

}  // namespace kwimp::fakeide
