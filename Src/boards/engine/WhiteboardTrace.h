// The trace lines of the board manager, the board engine, the port scan and
// the shared-memory status: always on, on standard error, each beginning with
// a newline, as the panel link's are.
#pragma once

#include <iostream>
#include <string_view>

inline void WhiteboardTrace(std::string_view line) { std::cerr << '\n' << line << std::flush; }
