/*
 * Pairs each added download with a status view in mViews, whose order is also the order on screen.
 * AddDownload connects the view to its download and RemoveDownload undoes this; both then restack
 * the list.
 */
#include "CDownloadWindow.h"

#include <algorithm>

#include "CDownloadStatusView.h"
#include "CLaserDSPDownload.h"
#include "LException.h"
#include "UReanimator.h"

void CDownloadWindow::AddDownload(CLaserDSPDownload* download) {
    auto* list = dynamic_cast<LView*>(FindPaneByID(kList));
    CDownloadStatusView* view =
        list ? UReanimator::CreateView<CDownloadStatusView>(CDownloadStatusView::kResourceID, list, this) : nullptr;
    if (!view) Throw_(err_NilPointer);
    download->AddListener(view);
    view->SetPaneID(mNextID++);
    mViews.emplace_back(download, view);
    RearrangeList();
}

CDownloadStatusView* CDownloadWindow::FindView(CLaserDSPDownload* download) const {
    auto it = std::find_if(mViews.begin(), mViews.end(), [download](auto& entry) { return entry.first == download; });
    return it == mViews.end() ? nullptr : it->second;
}

bool CDownloadWindow::RemoveDownload(CLaserDSPDownload* download) {
    for (auto it = mViews.begin(); it != mViews.end();) {
        if (it->first != download) {
            ++it;
            continue;
        }
        // The download must forget the view before the view is deleted, or its next message would
        // go to a dead listener.
        download->RemoveListener(it->second);
        delete it->second;
        // The loop goes on after a match, so a download that was added twice loses both views.
        it = mViews.erase(it);
    }
    RearrangeList();
    return !mViews.empty();
}

void CDownloadWindow::RearrangeList() {
    SInt32 top = 0;
    for (auto& [download, view] : mViews) {
        SPoint32 at{}, listAt{};
        view->GetFrameLocation(at);
        if (LView* list = view->GetSuperView()) list->GetFrameLocation(listAt);
        // The horizontal offset within the list is kept; views 40 high are stacked at 0, 40 and
        // 80.
        view->PlaceInSuperFrameAt(at.h - listAt.h, top, true);
        SDimension16 size{};
        view->GetFrameSize(size);
        top += size.height;
    }
}
