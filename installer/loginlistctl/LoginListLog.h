// loginlistctl's diagnostics: dated lines on standard error, each naming the
// program and its process, as the installers' logs expect them.
#pragma once

#include <string>

namespace LoginListLog {
void Line(const std::string& text);
}
