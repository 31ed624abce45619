// The panel of the document window that combines the main board view, the
// snapshot panel and the small board view with two splitter bars between
// them; it keeps the four panes adjacent as the bars move and keeps the bars'
// places with the window's place.
#pragma once

#include "CCommanderView.h"
#include "LListener.h"

class LStream;

class CBoardComboView : public CCommanderView, public LListener {
public:
    static constexpr ClassIDT class_ID = FourCC("CmbV");
    // The snapshot panel, whose size the window keeps to a minimum.
    static constexpr PaneIDT kSnapPanelID = FourCC("Thmb");
    explicit CBoardComboView(LStream* inStream) : CCommanderView(inStream) {}
    CBoardComboView(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo)
        : CCommanderView(inPaneInfo, inViewInfo) {}

    // The place record: the locations of 'Hspl' and then 'Vspl', each h then v, big-endian 32-bit.
    virtual void SavePlace(LStream* outPlace);
    virtual void RestorePlace(LStream* inPlace);
    void FinishCreateSelf() override;
    void ListenToMessage(MessageT inMessage, void* ioParam) override;

private:
    void MoveBarInside(LPane* inBar, SInt32 inH, SInt32 inV);
};
