// The key-letter label laid over a button while Command (Ctrl) is held: a
// rounded dark blue (grey for a disabled control) patch with "Ctrl+" and the
// key in white.
#pragma once

#include "CStaticText.h"

class LControl;

class CCmdDisplayPane : public CStaticText {
public:
    CCmdDisplayPane(LView* inSuperView, LControl* inControl, unsigned char inKey, int inPlacement);
    void DrawSelf() override;
    bool mControlEnabled;
};

// "Ctrl+" and the key, a small letter made capital: fonts here have no Command symbol.
void MakeTitle(unsigned char inKey, Str255 outTitle);
SPaneInfo MakePaneInfo(LView* inSuperView, LControl* inControl, int inPlacement);
RGBColor PercentRGBs(int inRed, int inGreen, int inBlue);
