/*
 * Keeps the process-wide pen settings source and temporary file maker as plain pointers. Setting
 * one replaces the last and takes no ownership, so a registered object must outlive its use here.
 */
#include "PageServices.h"

namespace {
const APenSettingsSource* gPenSettings = nullptr;
ATempFileMaker* gTempFiles = nullptr;
}  // namespace

namespace PageServices {

void SetPenSettingsSource(const APenSettingsSource* source) { gPenSettings = source; }

const APenSettingsSource* GetPenSettingsSource() { return gPenSettings; }

SPenSettings CurrentPenSettings() { return gPenSettings ? gPenSettings->GetPenSettings() : SPenSettings{}; }

void SetTempFileMaker(ATempFileMaker* maker) { gTempFiles = maker; }

ATempFileMaker* GetTempFileMaker() { return gTempFiles; }

}  // namespace PageServices
