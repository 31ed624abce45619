// Where a document's window stood, kept with the document's file in the
// extended attribute that stands for its 'wLoc' 1001 resource. Every failure
// is silent: a file system without attributes simply keeps no place.
#pragma once

#include <vector>

#include "Files.h"

namespace DocumentWindowPlace {

bool Put(const FSSpec& inFile, const std::vector<UInt8>& inPlace);
bool Get(const FSSpec& inFile, std::vector<UInt8>& outPlace);

}  // namespace DocumentWindowPlace
