#include "CCommanderView.h"

CCommanderView::CCommanderView(LStream* inStream) : CBaseView(inStream), LCommander() {}

CCommanderView::CCommanderView(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo)
    : CBaseView(inPaneInfo, inViewInfo), LCommander() {}
