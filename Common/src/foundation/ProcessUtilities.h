// Finding a running application by its creator code.
#pragma once

#include "Processes.h"

// The first running process whose signature is creator (whatever its type);
// false at the end of the list, leaving out unchanged.
bool FindProcessByCreator(ProcessSerialNumber* out, OSType creator);
