// How deeply a property list's arrays, sets and dictionaries nest, found from
// its bytes before any parser sees them: libplist walks and writes lists by
// recursion, so a list nested thousands deep would exhaust its stack.
#pragma once

#include <cstddef>

namespace PListNesting {

// Whether no path from the root passes through more than inMost containers.
// XML is scanned for its array and dict elements; a binary list's object
// table is walked once. A binary list whose references loop, or that refers
// outside itself, answers false; other damage is left to the parser.
bool IsWithin(const char* inBytes, std::size_t inSize, int inMost);

}  // namespace PListNesting
