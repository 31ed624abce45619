/*
 * Holds one program-wide chooser function and forwards Choose to it; an empty one answers false.
 */
#include "ScreenChoice.h"

namespace {
ScreenChoice::Chooser gChooser;
}

void ScreenChoice::SetChooser(Chooser chooser) { gChooser = std::move(chooser); }

bool ScreenChoice::HasChooser() { return bool(gChooser); }

bool ScreenChoice::Choose(GDHandle& ioScreen, bool askAlways) { return gChooser && gChooser(ioScreen, askAlways); }
