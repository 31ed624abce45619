// Makes, in idle time, the thumbnails of the pages a screen above and below what
// the snapshot list shows, a few at a time, so that a scroll finds them made. It
// draws offscreen only and idles only while such a thumbnail is missing.
#pragma once

#include <vector>

#include "LPeriodical.h"

class CPenList;
class CSnapListView;

class CSnapThumbsAhead : public LPeriodical {
public:
    explicit CSnapThumbsAhead(const CSnapListView& inList) : mList(inList) {}

    // After the list drew: idles while a page near the shown band has no thumbnail.
    void ListDrew();
    void SpendTime(const EventRecord& inMacEvent) override;

    // The pages within a screen of the shown band that have no thumbnail, nearest first.
    std::vector<CPenList*> MissingNearby() const;

private:
    const CSnapListView& mList;
};
