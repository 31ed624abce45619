// The alert of a document that another program asked to open and that would
// not open. Requests keep coming while it waits for its click, and many may be
// waiting their turn when it comes (a program may send hundreds): those whose
// files are no documents are gathered into it, as a count and their names,
// and not opened again, so a flood of them costs one alert.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "AlertSink.h"

class COpenFailureAlert : public AlertSink {
public:
    // inOpens tells whether the file at a path would open, without asking the user anything.
    explicit COpenFailureAlert(std::function<bool(const std::string&)> inOpens);

    // A file asked for, to be opened in its turn; while the alert waits, one that would not open is named in it.
    void Request(const std::string& inPath);
    // The request's turn: false when the alert took it.
    bool TakeRequest(const std::string& inPath);
    // Runs the opening of a requested document with its alerts shown through this.
    void RunOpening(const std::function<void()>& inOpen);

    SInt16 ShowAlert(const AlertRequest& inRequest) override;

private:
    struct SRequest {
        std::string path;
        bool checked = false;  // found to open, as far as the check can tell
    };

    void GatherWaiting();

    std::function<bool(const std::string&)> mOpens;
    std::deque<SRequest> mWaiting;
    AlertSink* mShownThrough = nullptr;
    bool mShown = false;
    std::vector<std::string> mGathered;
};
