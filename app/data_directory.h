#pragma once
// The data directory on a user's first start: which one it is when the command line names
// none, and the supplied library laid out in it when it holds none yet, so that a new account,
// or a user who removed the folder, starts with the library the program came with.
#include <filesystem>
#include <optional>
#include <string>

namespace kwimp::app {

// The supplied library's folder beside the program: the record files the installer ships.
inline constexpr char kSuppliedLibraryFolder[] = "library";

// The user's own data directory (or a portable copy's) when the command line names none; none
// where the current directory is the data directory (Linux).
std::optional<std::string> DefaultDataDirectory();

// Makes `data` and copies the files of `supplied` into it when it holds none of the library's
// record files; nothing that is there is replaced. Without a `supplied` folder nothing is done.
// Empty unless something failed; then what failed, naming the directory or the file.
std::string LayOutSuppliedLibrary(const std::filesystem::path& data, const std::filesystem::path& supplied);

}  // namespace kwimp::app
