/*
 * Registers the control classes with the registrar under four-character ids. LEditText,
 * LStaticText and LTextGroupBox each go under two ids, so both ids lead to the same class.
 */
#include "UControlRegistry.h"

#include "LControl.h"
#include "LEditText.h"
#include "LMoreControls.h"
#include "LProgressBar.h"
#include "LStaticText.h"
#include "URegistrar.h"

void UControlRegistry::RegisterAMClasses() {
    TRegistrar<LPushButton>::Register(FourCC("pbut"));
    TRegistrar<LCheckBox>::Register(FourCC("cbox"));
    TRegistrar<LRadioButton>::Register(FourCC("rdbt"));
    TRegistrar<LBevelButton>::Register(FourCC("bbut"));
    TRegistrar<LPictureButton>::Register(FourCC("picb"));
    // No id is passed here; the class declares its own as class_ID.
    TRegistrar<LProgressBar>::Register();
    TRegistrar<LPopupButton>::Register(FourCC("popb"));
    TRegistrar<LEditText>::Register(FourCC("etxt"));
    TRegistrar<LEditText>::Register(FourCC("ietx"));
    TRegistrar<LStaticText>::Register(FourCC("stxt"));
    TRegistrar<LStaticText>::Register(FourCC("istx"));
    TRegistrar<LTextGroupBox>::Register(FourCC("tgbx"));
    TRegistrar<LTextGroupBox>::Register(FourCC("itgb"));
}
