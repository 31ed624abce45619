// A plain pane with the refresh flag of CBaseView (the rectangle helpers
// LocalToPortRect and InvalLocalRect come with every pane).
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

    bool mRefreshPending = false;
};
