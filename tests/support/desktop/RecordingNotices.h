// The desktop's notices as the program posts them, recorded in place of the
// notification service while it lives.
#pragma once

#include <utility>
#include <vector>

#include "Notifications.h"

namespace AppTest {

struct RecordingNotices : ANotificationSink {
    RecordingNotices() : mPrevious(SetNotificationSink(this)) {}
    ~RecordingNotices() override { SetNotificationSink(mPrevious); }
    RecordingNotices(const RecordingNotices&) = delete;
    RecordingNotices& operator=(const RecordingNotices&) = delete;

    void Post(NMRec* inRec, const SNotice& inNotice) override { mPosted.emplace_back(inRec, inNotice); }
    void Withdraw(NMRec*) override {}

    ANotificationSink* mPrevious;
    std::vector<std::pair<NMRec*, SNotice>> mPosted;
};

}  // namespace AppTest
