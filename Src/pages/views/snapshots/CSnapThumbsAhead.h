// Makes, in idle time, what the thumbnails a screen above and below what the
// snapshot list shows lack, a few at a time, so that a scroll finds them made:
// their thumbnails, and the pixels and drawn titles they keep. It draws offscreen
// only and idles only while such a thumbnail lacks them.
#pragma once

#include <vector>

#include "LPeriodical.h"
#include "PageImages.h"

class CSnapListView;
class CSnapPane;

class CSnapThumbsAhead : public LPeriodical {
public:
    explicit CSnapThumbsAhead(const CSnapListView& inList) : mList(inList) {}

    // After the list drew: idles while a thumbnail near the shown band lacks something.
    void ListDrew();
    void SpendTime(const EventRecord& inMacEvent) override;

    // The thumbnails within a screen of the shown band that lack their thumbnail or their kept
    // pixels, nearest first.
    std::vector<PageImages::ThumbRequest> MissingNearby() const;
    // The thumbnails within a screen of the shown band whose drawn titles are missing.
    std::vector<CSnapPane*> TitlesMissingNearby() const;

private:
    bool LacksAnythingNearby() const;

    const CSnapListView& mList;
};
