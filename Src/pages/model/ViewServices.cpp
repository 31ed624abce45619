#include "ViewServices.h"

#include "FloatToInt.h"
#include "LException.h"

namespace {

struct Registry {
    AViewSettingsSource* settings = nullptr;
    AProjectorState* projector = nullptr;
    ABoardManager* boardManager = nullptr;
    SAppCapabilities capabilities;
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

void SetProjectorState(AProjectorState* projector) { TheRegistry().projector = projector; }
AProjectorState* GetProjectorState() { return TheRegistry().projector; }

void SetBoardManager(ABoardManager* manager) { TheRegistry().boardManager = manager; }
ABoardManager* GetBoardManager() { return TheRegistry().boardManager; }
ABoardManager& RequireBoardManager() {
    ABoardManager* manager = TheRegistry().boardManager;
    ThrowIfNil_(manager);
    return *manager;
}

AViewDocument* FindOwnerDoc(LPane* pane) { return dynamic_cast<AViewDocument*>(SnapServices::FindOwnerDoc(pane)); }

void SetCapabilities(const SAppCapabilities& capabilities) { TheRegistry().capabilities = capabilities; }
SAppCapabilities GetCapabilities() { return TheRegistry().capabilities; }

Rect GetExportBounds(double aspect, const Rect* base) {
    Rect r{0, 0, 0, 0};
    if (base != nullptr) {
        r = *base;
    } else {
        const SViewSettings settings = CurrentSettings();
        r.right = settings.mExportWidth;
        r.bottom = settings.mExportHeight;
    }
    if (aspect <= 1.0)
        r.right = TruncateToInt16(r.bottom * aspect);
    else
        r.bottom = TruncateToInt16(r.right / aspect);
    return r;
}

}  // namespace ViewServices
