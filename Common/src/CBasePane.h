// A plain pane with the refresh flag and the two rectangle helpers of
// CBaseView.
#pragma once

#include "LPane.h"

class CBasePane : public LPane {
public:
    CBasePane() = default;
    explicit CBasePane(const SPaneInfo& inPaneInfo);
    explicit CBasePane(LStream* inStream);
    static CBasePane* CreateBasePaneStream(LStream* inStream);

    void Refresh() override;
    void Draw(RgnHandle inSuperDrawRgn) override;
    void LocalToPortRect(Rect& ioRect) const;
    void InvalLocalRect(Rect* inRect);

    bool mRefreshPending = false;
};
