// The board's page keys while another program is in front: each press becomes
// that program's own next-page or previous-page keystrokes. Page down and page
// up unless the program's defaults map other keys for that program, as
// "PreviousNextMappings/<program>/Next" and ".../Previous", each a list of Mac
// key codes separated by ";" posted one press and release after the other.
// Main thread.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "EventPoster.h"

class APreviousNextHandler {
public:
    static constexpr const char* kDefaultNext = "121";      // page down
    static constexpr const char* kDefaultPrevious = "116";  // page up

    // The handler is made on the first request and kept for the rest of the run; the mappings are read
    // then. Making it throws when no events can be posted in this session.
    static void HandleNext();
    static void HandlePrevious();
    // Drops the handler, so the next request makes one afresh (tests change the defaults and the poster).
    static void Forget();

    ~APreviousNextHandler();
    APreviousNextHandler(const APreviousNextHandler&) = delete;
    APreviousNextHandler& operator=(const APreviousNextHandler&) = delete;

private:
    struct SMapping {
        std::string next;
        std::string previous;
    };

    APreviousNextHandler();
    static APreviousNextHandler& Instance();
    void Send(bool next);
    void SendKeystrokes(const std::string& codes);

    std::unique_ptr<AEventPoster> mPoster;
    std::map<std::string, SMapping> mMappings;  // by program name
};
