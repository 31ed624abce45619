// The window that shows every running firmware download, one status view
// each, stacked in its list pane 'Vews'.
#pragma once

#include <utility>
#include <vector>

#include "CWindow.h"
#include "LBroadcaster.h"

class CDownloadStatusView;
class CLaserDSPDownload;

class CDownloadWindow : public CWindow, public LBroadcaster {
public:
    static constexpr ClassIDT class_ID = FourCC("DLWn");
    static constexpr ResIDT kResourceID = 1012;
    static constexpr PaneIDT kList = FourCC("Vews");

    explicit CDownloadWindow(LStream* stream) : CWindow(stream) {}

    // Throws err_NilPointer when the status view cannot be made.
    void AddDownload(CLaserDSPDownload* download);
    // Whether any download is left.
    bool RemoveDownload(CLaserDSPDownload* download);
    void RearrangeList();
    int CountDownloads() const { return int(mViews.size()); }
    CDownloadStatusView* FindView(CLaserDSPDownload* download) const;

private:
    std::vector<std::pair<CLaserDSPDownload*, CDownloadStatusView*>> mViews;
    PaneIDT mNextID = 1;
};
