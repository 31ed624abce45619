#include "CSnapThumbsAhead.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "CPenList.h"
#include "CSnapListView.h"
#include "CSnapPane.h"
#include "ParallelTasks.h"

void CSnapThumbsAhead::ListDrew() {
    if (!IsIdling() && LacksAnythingNearby()) StartIdling();
}

void CSnapThumbsAhead::SpendTime(const EventRecord& /*inMacEvent*/) {
    std::vector<PageImages::ThumbRequest> missing = MissingNearby();
    if (missing.empty()) {
        // A title takes a small part of a thumbnail's time: a pass draws those of a screen or so.
        constexpr size_t kTitlesAPass = 24;
        std::vector<CSnapPane*> titles = TitlesMissingNearby();
        if (titles.size() > kTitlesAPass) titles.resize(kTitlesAPass);
        for (CSnapPane* pane : titles) pane->KeepTitleImage();
        // Titles that could not be drawn stay missing until the next draw of the list, as pages do.
        if (std::all_of(titles.begin(), titles.end(), [](const CSnapPane* pane) { return pane->MissesTitleImage(); }))
            StopIdling();
        return;
    }
    // One page a thread: a pass takes about the time of one thumbnail, and events wait no longer.
    missing.resize(std::min(missing.size(), ParallelTasks::DefaultThreads()));
    PageImages::MakeThumbImages(missing);
    // Pages that cannot be drawn stay missing: rather than trying them again on every pass, the
    // next draw of the list tries again.
    if (std::none_of(missing.begin(), missing.end(), PageImages::IsMet)) StopIdling();
}

std::vector<PageImages::ThumbRequest> CSnapThumbsAhead::MissingNearby() const {
    Rect shown;
    if (!mList.IsVisible() || !mList.CalcPortRevealedRect(shown)) return {};
    std::vector<std::pair<SInt32, PageImages::ThumbRequest>> found;  // distance from the shown band, request
    for (CSnapPane* pane : mList.GetSnapPanesNearShown()) {
        const PageImages::ThumbRequest request = pane->GetThumbRequest();
        if (PageImages::IsMet(request)) continue;
        SPoint32 at;
        pane->GetFrameLocation(at);
        SDimension16 size;
        pane->GetFrameSize(size);
        const SInt32 distance = std::max<SInt32>({shown.top - (at.v + size.height), at.v - shown.bottom, 0});
        found.emplace_back(distance, request);
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<PageImages::ThumbRequest> requests;
    requests.reserve(found.size());
    for (const auto& entry : found) requests.push_back(entry.second);
    return requests;
}

// Asked after every draw of the list: one pass that stops at the first thumbnail lacking something.
bool CSnapThumbsAhead::LacksAnythingNearby() const {
    const std::vector<CSnapPane*> near = mList.GetSnapPanesNearShown();
    return std::any_of(near.begin(), near.end(), [](CSnapPane* pane) {
        return !PageImages::IsMet(pane->GetThumbRequest()) || pane->MissesTitleImage();
    });
}

std::vector<CSnapPane*> CSnapThumbsAhead::TitlesMissingNearby() const {
    std::vector<CSnapPane*> panes = mList.GetSnapPanesNearShown();
    std::erase_if(panes, [](const CSnapPane* pane) { return !pane->MissesTitleImage(); });
    return panes;
}
