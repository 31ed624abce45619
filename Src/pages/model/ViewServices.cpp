/*
 * Keeps one process-wide pointer to a settings source it does not own, and sizes export rectangles
 * from it, using the SViewSettings defaults while no source is set.
 */
#include "ViewServices.h"

#include "FloatToInt.h"

namespace {

struct Registry {
    AViewSettingsSource* settings = nullptr;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

namespace ViewServices {

void SetSettingsSource(AViewSettingsSource* source) { TheRegistry().settings = source; }
AViewSettingsSource* GetSettingsSource() { return TheRegistry().settings; }
SViewSettings CurrentSettings() {
    AViewSettingsSource* source = TheRegistry().settings;
    return source != nullptr ? source->GetViewSettings() : SViewSettings{};
}

Rect GetExportBounds(double aspect, const Rect* base) {
    Rect r{0, 0, 0, 0};
    if (base != nullptr) {
        r = *base;
    } else {
        const SViewSettings settings = CurrentSettings();
        r.right = settings.mExportWidth;
        r.bottom = settings.mExportHeight;
    }
    // An aspect up to 1 keeps the height, a wider one keeps the width: 1024 x 768 becomes 384 x
    // 768 for 0.5 and 1024 x 512 for 2.
    if (aspect <= 1.0)
        r.right = TruncateToInt16(r.bottom * aspect);
    else
        r.bottom = TruncateToInt16(r.right / aspect);
    return r;
}

}  // namespace ViewServices
