#pragma once
// The program's command-line words in UTF-8. On Windows main()'s argv is in the ANSI code page,
// which cannot hold every character; the wide command line can.
#include <string>
#include <vector>

namespace kwimp::arguments {

// The words after the program's name.
std::vector<std::string> Utf8Arguments(int argc, char** argv);

}  // namespace kwimp::arguments
