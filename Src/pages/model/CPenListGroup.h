// An ordered group of pages that streams itself: the flattened form of
// several pages on the clipboard. The group does not own its pages; whoever
// fills it decides, and DeleteObjects deletes them.
#pragma once

#include <vector>

#include "CStreamable.h"

class CPenList;

class CPenListGroup : public CStreamable {
public:
    CPenListGroup() = default;
    ~CPenListGroup() override = default;

    SInt32 CurrentVersion() override { return 4; }
    bool IsSupportedVersion(SInt32 version) override { return version == 4; }
    using CStreamable::StreamInSelf;
    using CStreamable::StreamOutSelf;
    // Reading appends behind the pages already in the group.
    void StreamInSelf(const CStreamData& data) override;
    void StreamOutSelf(const CStreamData& data) override;
    virtual void DeleteObjects();

    std::vector<CPenList*> mPenLists;
};
