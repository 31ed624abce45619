// Percent-encoding of paths for URLs: letters, digits, "-", ".", "_", "~"
// and "/" stay, every other byte becomes "%" and two upper-case hexadecimal
// digits, so no character of a name can end a path, start a query or name
// another host.
#pragma once

#include <string>
#include <string_view>

std::string PercentEncodePath(std::string_view path);
