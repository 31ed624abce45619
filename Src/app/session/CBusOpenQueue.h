// The files other programs ask to open over the session bus, opened one at a
// time. Corvane keeps one document open, so each opening first asks whether
// to save the one open; a burst of hundreds would otherwise open each inside
// the question of the one before, stacking their windows and questions.
// Here each waits until the one before is done. When the user keeps the
// document open (Cancel), the files still waiting are not opened either, and
// past a number waiting more are refused; one notice tells how many were not
// opened, counting on until it is answered.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>

#include "Notifications.h"
#include "ToolboxTypes.h"

class CBusOpenQueue : public std::enable_shared_from_this<CBusOpenQueue> {
public:
    // Far more than a presenter asks for at once; what waits costs a file's name.
    static constexpr std::size_t kMostWaiting = 500;

    // The opening of one file: false when the user kept the document open instead.
    using Opening = std::function<bool()>;

    CBusOpenQueue() = default;
    ~CBusOpenQueue();
    CBusOpenQueue(const CBusOpenQueue&) = delete;
    CBusOpenQueue& operator=(const CBusOpenQueue&) = delete;

    // Queues the opening, to run in a framework step of its own once those before it are done; false (and
    // counted in the notice) when kMostWaiting already wait.
    bool Add(Opening inOpening);

private:
    static void Answered(NMRec* inRec);
    void PostTurn();
    void RunTurn();
    void NotOpened(std::size_t inCount);
    void ShowNotice();

    std::deque<Opening> mWaiting;
    bool mTurnPosted = false;
    bool mOpening = false;
    std::size_t mNotOpened = 0;  // since the notice was last answered
    bool mNoticeDue = false;
    NMRec mRec;
    Str255 mText{};
};
