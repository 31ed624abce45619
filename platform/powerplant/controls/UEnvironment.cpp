#include "UEnvironment.h"

namespace {
// Qt's style draws every control natively, as the Appearance Manager did.
UInt32 sFeatures = env_HasAppearance;
}  // namespace

bool UEnvironment::HasFeature(UInt32 inFeature) { return (sFeatures & inFeature) == inFeature; }

void UEnvironment::SetFeature(UInt32 inFeature, bool inHasIt) {
    sFeatures = inHasIt ? (sFeatures | inFeature) : (sFeatures & ~inFeature);
}
