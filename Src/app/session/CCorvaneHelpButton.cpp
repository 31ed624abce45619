/*
 * A bevel button that reads its help topic from the view stream, shows the help icon and passes
 * the topic to CCorvaneHelp::InvokeHelp when clicked.
 */
#include "CCorvaneHelpButton.h"

#include "CCorvaneHelp.h"
#include "LStream.h"

CCorvaneHelpButton::CCorvaneHelpButton(LStream* inStream) : LBevelButton(inStream) {
    Str255 topic;
    inStream->ReadPString(topic);
    mHelpTopic = topic;
}

void CCorvaneHelpButton::FinishCreateSelf() {
    LBevelButton::FinishCreateSelf();
    SetContentIcon(kHelpIconName);
}

void CCorvaneHelpButton::HotSpotResult(SInt16) {
    const LStr255 topic(mHelpTopic);
    CCorvaneHelp::InvokeHelp(topic);
}
