/*
 * Keeps the one identity in a function-local static, so it is built empty on first use.
 */
#include "ProductIdentity.h"

namespace {

SProductIdentity& TheIdentity() {
    static SProductIdentity identity;
    return identity;
}

}  // namespace

namespace ProductIdentity {

void Set(const SProductIdentity& identity) { TheIdentity() = identity; }

const SProductIdentity& Get() { return TheIdentity(); }

}  // namespace ProductIdentity
