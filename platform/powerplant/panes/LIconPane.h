// A pane that shows one icon family centred in its frame.
#pragma once

#include "LPane.h"

class LIconPane : public LPane {
public:
    explicit LIconPane(LStream* inStream);  // pane data, then the icon's resource id
    SInt16 GetIconID() const { return mIconID; }
    void SetIconID(SInt16 inIconID);
    void DrawSelf() override;

private:
    SInt16 mIconID = 0;
};
