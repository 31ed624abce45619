// ASCII85 text of binary data, as the PDF ASCII85Decode filter reads it.
#pragma once

#include <iosfwd>

// Encodes everything that can be read from in and writes it to out, ending
// with the end marker "~>". Runs of non-zero groups break into lines of 100
// characters with a carriage return; an all-zero group is "z".
void ascii85s(std::istream& in, std::ostream& out);
