// The desktop's handler for URLs (pages, folders) as the program hands them
// over, recorded in place of the desktop's while it lives.
#pragma once

#include <string>
#include <vector>

#include "CCorvaneHelp.h"

namespace AppTest {

struct RecordingViewer : AHelpViewer {
    RecordingViewer() : mPrevious(CCorvaneHelp::SetViewer(this)) {}
    ~RecordingViewer() override { CCorvaneHelp::SetViewer(mPrevious); }
    RecordingViewer(const RecordingViewer&) = delete;
    RecordingViewer& operator=(const RecordingViewer&) = delete;
    bool OpenURL(const std::string& url) override {
        mOpened.push_back(url);
        return true;
    }
    std::vector<std::string> mOpened;
    AHelpViewer* mPrevious;
};

}  // namespace AppTest
