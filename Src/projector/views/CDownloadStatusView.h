// One running firmware download in the download window: a progress bar
// ('Prog') that stays busy until the download is past its start, and the
// caption of its stage ('Mess').
#pragma once

#include "CBaseView.h"
#include "LListener.h"
#include "StockPaneIDs.h"

class CDownloadStatusView : public CBaseView, public LListener {
public:
    static constexpr ClassIDT class_ID = FourCC("DLvw");
    static constexpr ResIDT kResourceID = 1013;
    static constexpr PaneIDT kProgressBar = FourCC("Prog");
    static constexpr PaneIDT kCaption = kPaneID_MessageText;

    explicit CDownloadStatusView(LStream* stream) : CBaseView(stream) {}

    void FinishCreateSelf() override;
    void ListenToMessage(MessageT message, void* parameter) override;
};
