// Hands Corvane's names to the platform before a test or benchmark runs, as main does.
#include "CorvaneIdentity.h"

namespace {

[[maybe_unused]] const bool kIdentitySet = [] {
    ProductIdentity::Set(kCorvaneIdentity);
    return true;
}();

}  // namespace
