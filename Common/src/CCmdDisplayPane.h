// The key-letter label laid over a button while Command is held: a rounded
// dark blue (grey for a disabled control) patch with the Command symbol and
// the key.
#pragma once

#include "CStaticText.h"

class LControl;

class CCmdDisplayPane : public CStaticText {
public:
    CCmdDisplayPane(LView* inSuperView, LControl* inControl, unsigned char inKey, int inPlacement);
    void DrawSelf() override;
    bool mControlEnabled;
};

// Character 17 (the Command symbol of the system font) and the key, a small letter made capital.
void MakeTitle(unsigned char inKey, Str255 outTitle);
SPaneInfo MakePaneInfo(LView* inSuperView, LControl* inControl, int inPlacement);
RGBColor PercentRGBs(int inRed, int inGreen, int inBlue);
