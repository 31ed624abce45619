// A bevel button with the desktop's help icon: a click opens the help page
// that its topic (a named help item, given in the view resource) names.
#pragma once

#include "LControl.h"
#include "LStr255.h"

class CCorvaneHelpButton : public LBevelButton {
public:
    static constexpr ClassIDT class_ID = FourCC("CvHB");
    static constexpr const char* kHelpIconName = "help-browser";

    // The bevel button's data, then the topic (a length-prefixed string).
    explicit CCorvaneHelpButton(LStream* inStream);

    void FinishCreateSelf() override;
    void SetHelpTopic(ConstStringPtr inTopic) { mHelpTopic = inTopic; }
    const LStr255& GetHelpTopic() const { return mHelpTopic; }

protected:
    void HotSpotResult(SInt16 inHotSpot) override;

private:
    LStr255 mHelpTopic;
};
