/*
 * Reads the board settings through one atomic pointer to the registered source.
 */
#include "BoardSettings.h"

#include <atomic>

namespace {
std::atomic<const ABoardSettingsSource*> gSource{nullptr};
}

namespace BoardSettings {

void SetSource(const ABoardSettingsSource* source) { gSource.store(source); }
const ABoardSettingsSource* GetSource() { return gSource.load(); }

SBoardSettings Current() {
    // One load, so the pointer tested is the pointer called.
    const ABoardSettingsSource* source = gSource.load();
    return source ? source->GetBoardSettings() : SBoardSettings{};
}

}  // namespace BoardSettings
