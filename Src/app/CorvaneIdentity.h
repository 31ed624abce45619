// Corvane's names as the platform uses them: its preferences and temporary
// folders, file attributes, clipboard types and stored secrets are named
// after them, and its page stream travels as application/x-corvane-tvox.
// main hands them in before anything else runs.
#pragma once

#include "ProductCodes.h"
#include "ProductIdentity.h"

inline const SProductIdentity kCorvaneIdentity{
    "Corvane", "corvane", "org.corvane.Corvane", {{kCorvanePagesFlavor, "tvox"}}};
