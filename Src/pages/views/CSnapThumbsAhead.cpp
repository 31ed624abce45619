#include "CSnapThumbsAhead.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "CPenList.h"
#include "CSnapListView.h"
#include "CSnapPane.h"
#include "PageImages.h"
#include "ParallelTasks.h"

void CSnapThumbsAhead::ListDrew() {
    if (!IsIdling() && !MissingNearby().empty()) StartIdling();
}

void CSnapThumbsAhead::SpendTime(const EventRecord& /*inMacEvent*/) {
    std::vector<CPenList*> missing = MissingNearby();
    if (missing.empty()) {
        StopIdling();
        return;
    }
    // One page a thread: a pass takes about the time of one thumbnail, and events wait no longer.
    missing.resize(std::min(missing.size(), ParallelTasks::DefaultThreads()));
    PageImages::MakeThumbImages(missing);
    // Pages that cannot be drawn stay missing: rather than trying them again on every pass, the
    // next draw of the list tries again.
    const bool madeAny = std::any_of(missing.begin(), missing.end(),
                                     [](const CPenList* page) { return page->GetThumbnail()->IsInMemory(); });
    if (!madeAny) StopIdling();
}

std::vector<CPenList*> CSnapThumbsAhead::MissingNearby() const {
    Rect shown;
    if (!mList.IsVisible() || !mList.CalcPortRevealedRect(shown)) return {};
    const SInt32 screen = shown.bottom - shown.top;
    const SInt32 top = shown.top - screen;
    const SInt32 bottom = shown.bottom + screen;
    std::vector<std::pair<SInt32, CPenList*>> found;  // distance from the shown band, page
    for (CSnapPane* pane : mList.GetSnapPanesWithin(top, bottom)) {
        CPenList* page = pane->GetPenList();
        if (page == nullptr || page->GetThumbnail()->IsInMemory()) continue;
        SPoint32 at;
        pane->GetFrameLocation(at);
        SDimension16 size;
        pane->GetFrameSize(size);
        const SInt32 distance = std::max<SInt32>({shown.top - (at.v + size.height), at.v - shown.bottom, 0});
        found.emplace_back(distance, page);
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<CPenList*> pages;
    pages.reserve(found.size());
    for (const auto& entry : found) pages.push_back(entry.second);
    return pages;
}
