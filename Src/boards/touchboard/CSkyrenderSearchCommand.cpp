/*
 * Finds where in a window each of a board's light sensors lies, by painting black and white areas
 * through a callback and reading the light levels back. Each reply from the board enters
 * HandleResponse, which stores it and runs the current state. A small stack holds the states to go
 * on with after a reading or a calibration. The work runs from sensor positions and integration
 * time through black and white levels to a halving search, and ends with a check of the places
 * found. A failed stage starts the sequence again until the attempts run out.
 */
#include "CSkyrenderSearchCommand.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "CPhysicalBoard.h"
#include "CPort.h"
#include "CTouchBoardInputHandler.h"
#include "SensorReplies.h"
#include "Ticks.h"
#include "TouchBoardWire.h"

namespace {

// The kAwait states wait for the board. Those from kCheckSensitivity on are pushed on the stack
// and run when popped, with an empty reply. kCheckPositions must stay last, because HandleResponse
// rejects anything above it.
enum EState : SInt32 {
    kStart = 0,
    kAskPositions = 1,
    kAwaitPositionsStatus = 2,
    kAwaitPositions = 3,
    kAwaitPositionsEnd = 4,
    kAwaitIntegrationCommand = 5,
    kAwaitIntegration = 6,
    kAwaitReading = 7,
    kDead = 8,
    kCheckSensitivity = 9,
    kEvaluateBlack = 10,
    kEvaluateWhite = 11,
    kBeginSearch = 12,
    kContinueSearch = 13,
    kResolveAmbiguity = 14,
    kCheckPositions = 15,
};

constexpr double kFirstAttemptWait = 0.3;
constexpr double kSettleSeconds = 0.0833;
constexpr double kReplySeconds = 1.5;
constexpr SInt32 kHighSensitivityWhite = 999;
// A floor for the largest contrast, so that BeginSensorSearch never asks for less than 50 / 3 =
// 16, even when all sensors are nearly dark.
constexpr SInt32 kSmallestSpan = 50;
constexpr SInt32 kWhite = 0xFFFFFF;
constexpr SInt32 kGreen = 0x00FF00;
constexpr SInt32 kRed = 0xFF0000;
// With the start and end characters this makes 32; the buffer in SendCommand adds one more for the
// terminating zero.
constexpr int kLongestFramedText = 32 - 2;

// The searches alive now, so that a caller can take its callback back.
std::vector<CSkyrenderSearchCommand*>& LiveSearches() {
    static std::vector<CSkyrenderSearchCommand*> searches;
    return searches;
}

double Now() { return CFAbsoluteTimeGetCurrent(); }

}  // namespace

CSkyrenderSearchCommand::CSkyrenderSearchCommand(SensorSearchCallback callback, void* context)
    : mCallback(callback), mContext(context) {
    LiveSearches().push_back(this);
}

CSkyrenderSearchCommand::~CSkyrenderSearchCommand() {
    // Taken off the list before the callback runs, so that an Unregister made from inside it no
    // longer meets this object.
    std::erase(LiveSearches(), this);
    // Deleted unfinished: the board was stopped or went away.
    if (!mFinished) Call(kSensorSearchFailed);
}

// Ends every unfinished search of this context without telling its owner. Setting mFinished also
// keeps the destructor quiet, and later replies are swallowed by HandleResponse.
void CSkyrenderSearchCommand::Unregister(void* context) {
    for (CSkyrenderSearchCommand* search : LiveSearches()) {
        if (search->mContext != context) continue;
        search->mCallback = nullptr;
        if (search->mFinished) continue;
        // Until the first response arrives there is no board to send to, and alignment mode has
        // not been entered.
        const bool started = search->mStep != kStart || search->mBoard != nullptr;
        search->mFinished = true;
        search->mDone = true;
        search->mOK = false;
        search->mError = true;
        if (started) search->ExitAlignment();
    }
}

// kStart looks at no reply code, so the first response of whatever kind sets the search going.
void CSkyrenderSearchCommand::StartCommandSelf(CPort* port) {
    if (mFinished) return;
    if (port) {
        port->Write(char(TouchWire::kSOH));
        port->Write("Z");
        port->Write(char(TouchWire::kCR));
    }
}

// Entered both by real replies and by the search itself, which passes code 0 and no data to run a
// state that needs no answer. A finished search accepts late replies and ignores them.
bool CSkyrenderSearchCommand::HandleResponse(CPhysicalBoard* board, UInt16 code, unsigned char* data, int length) {
    if (mFinished) return true;
    mBoard = board;
    mReplyData = data;
    mReplyLength = length;
    mReplyCode = code;
    if (mStep == kDead || mStep > kCheckPositions) {
        mDone = true;
        mOK = false;
        mError = true;
        mFinished = true;
        return false;
    }
    RunState();
    return true;
}

void CSkyrenderSearchCommand::RunState() {
    const bool success = mReplyCode == TouchWire::kReplySuccess;
    switch (mStep) {
        case kStart:
            mAttempt = 0;
            mStateStackDepth = 0;
            mLongestWhiteRead = 0;
            RetryCommand();
            break;
        case kAskPositions:
            if (++mAttempt > kMaxAttempts) {
                Fail();
            } else {
                ReadSensorPositionsOnBoard();
            }
            break;
        case kAwaitPositionsStatus:
            // Any other code leaves the state as it is, and the search goes on waiting until the
            // timeout.
            if (mReplyCode == 'A') mStep = kAwaitPositions;
            break;
        case kAwaitPositions:
            HandleSensorPositionsOnBoardData();
            break;
        case kAwaitPositionsEnd:
            if (success) SetHighIntegration();
            break;
        case kAwaitIntegrationCommand:
            if (success) {
                char parameter[16];
                std::snprintf(parameter, sizeof parameter, "%08x", unsigned(kIntegrationTime));
                // Goes out through Send because the parameter must not get the start and end
                // characters that SendCommand adds.
                Send(parameter, 0);
                mStep = kAwaitIntegration;
            }
            break;
        case kAwaitIntegration:
            if (success) {
                // Pushed before the calibration pushes kCheckSensitivity, so it lies beneath it:
                // the levels are checked first, and the next pop begins the search.
                PushState(kBeginSearch);
                EnterAlignment();
                BeginBlackWhiteCalibration();
            }
            break;
        case kAwaitReading:
            if (success && mReplyData != nullptr && mReplyLength > 0) HandleLightSensorData();
            break;
        case kCheckSensitivity:
            CheckSensitivityAfterBlackWhiteCalibration();
            break;
        case kEvaluateBlack:
            EvaluateBlack();
            break;
        case kEvaluateWhite:
            EvaluateWhite();
            break;
        case kBeginSearch:
            // No sensor with enough contrast is a final failure, not a reason for another attempt.
            if (!BeginSensorSearch()) {
                Fail();
            } else {
                RunSensorSearch(true);
            }
            break;
        case kContinueSearch:
            RunSensorSearch(true);
            break;
        case kResolveAmbiguity:
            ResolveAmbiguousSensors();
            break;
        case kCheckPositions:
            CheckSensorPositions();
            break;
        default:
            break;
    }
}

// Counts 60 ticks to the second, so the 1.5 seconds allowed for a reply become 90. The timeout is
// set even when there is no port to write to.
void CSkyrenderSearchCommand::Send(const char* text, double seconds) {
    CPort* port = mBoard != nullptr ? mBoard->GetPort() : nullptr;
    if (port) port->Write(text);
    SetTimeoutTicks(int(seconds * 60));
}

// The precision in the format cuts longer text to 30 characters, so the end character always fits.
void CSkyrenderSearchCommand::SendCommand(const char* text, double seconds) {
    char framed[kLongestFramedText + 3];
    std::snprintf(framed, sizeof framed, "%c%.*s%c", char(TouchWire::kSOH), kLongestFramedText, text,
                  char(TouchWire::kCR));
    Send(framed, seconds);
    ResetTimeout();
}

void CSkyrenderSearchCommand::PushState(int state) {
    if (mStateStackDepth < kStateStackSize) mStateStack[std::size_t(mStateStackDepth++)] = state;
}

// An empty stack gives kDead, which HandleResponse turns into an error, instead of a leftover
// state being run again.
void CSkyrenderSearchCommand::PopState() {
    mStep = mStateStackDepth > 0 ? mStateStack[std::size_t(--mStateStackDepth)] : SInt32(kDead);
}

void CSkyrenderSearchCommand::PopStateAndRun() {
    PopState();
    HandleResponse(mBoard, 0, nullptr, 0);
}

// Starts over from the sensor positions. The attempt is counted in kAskPositions, which is also
// where the limit ends the search.
void CSkyrenderSearchCommand::RetryCommand() {
    mStep = kAskPositions;
    HandleResponse(mBoard, 0, nullptr, 0);
}

void CSkyrenderSearchCommand::Call(int code, void* data) {
    if (mCallback) mCallback(mContext, code, data);
}

// mFinished is set before the callback, so an Unregister from inside it only takes the callback
// away. The result is a member of this command; a receiver that needs it longer must copy it.
void CSkyrenderSearchCommand::Succeed() {
    mFinished = true;
    Call(kSensorSearchDone, &mResult);
    ExitAlignment();
    mDone = true;
    mOK = true;
}

// The callback comes last, after the state is final and the board has been told to leave alignment
// mode.
void CSkyrenderSearchCommand::Fail() {
    mFinished = true;
    mDone = true;
    mOK = false;
    ExitAlignment();
    Call(kSensorSearchFailed);
}

// Returns false even when time has run out: Fail has by then marked the command done and reported
// the failure, so the caller gets no second signal.
bool CSkyrenderSearchCommand::TimedOut() {
    if (mFinished || !CBoardCommand::TimedOut()) return false;
    mError = true;
    Fail();
    return false;
}

void CSkyrenderSearchCommand::EnterAlignment() { SendCommand("AL1", 0); }
void CSkyrenderSearchCommand::ExitAlignment() { SendCommand("AL0", 0); }

void CSkyrenderSearchCommand::ReadSensorPositionsOnBoard() {
    SendCommand("GX6", kReplySeconds);
    mStep = kAwaitPositionsStatus;
}

void CSkyrenderSearchCommand::HandleSensorPositionsOnBoardData() {
    SensorReplies::SPosition positions[kNumSensors];
    // A positions reply the board garbled is another attempt's business.
    if (!SensorReplies::ReadPositions(mReplyData, mReplyLength, positions)) {
        RetryCommand();
        return;
    }
    // Position i and level i of a later reading are taken as the same sensor; CheckSensorPositions
    // relies on this when it pairs window and board coordinates.
    for (int i = 0; i < kNumSensors; ++i) {
        mSensors[std::size_t(i)].boardX = positions[i].x;
        mSensors[std::size_t(i)].boardY = positions[i].y;
    }
    mStep = kAwaitPositionsEnd;
}

// Calls RunState directly, so mReplyCode still holds the success that closed the positions reply,
// and kAwaitIntegrationCommand sends the parameter without waiting.
void CSkyrenderSearchCommand::SetHighIntegration() {
    SendCommand("AI", kReplySeconds);
    mStep = kAwaitIntegrationCommand;
    // The parameter follows the command at once; the board answers both with one "0".
    RunState();
}

// A fresh reading starts the clock and keeps the old levels for ResolveAmbiguousSensors. A repeat
// leaves both alone, so the wait still counts from the first request.
void CSkyrenderSearchCommand::ReadLightSensors(bool again) {
    if (!again) {
        mReadStart = Now();
        for (SSensor& sensor : mSensors) sensor.previous = sensor.reading;
    }
    // The input handler must know the length of the raw reply before the command goes out. Any
    // other kind of handler is left as it is.
    CPort* port = mBoard != nullptr ? mBoard->GetPort() : nullptr;
    if (port) {
        if (auto* handler = dynamic_cast<CTouchBoardInputHandler*>(port->GetInputHandler()))
            handler->SetExpectedRawLength(SensorReplies::kReadingBytes);
    }
    SendCommand("RO", kReplySeconds);
    mStep = kAwaitReading;
}

void CSkyrenderSearchCommand::ReadSensorsFor(int state) {
    PushState(state);
    ReadLightSensors(false);
}

// Later attempts use the time measured on white screens: if the longest was 0.4 seconds, the
// second attempt waits 0.4 and further ones 0.6.
double CSkyrenderSearchCommand::RequiredWait() const {
    if (mAttempt <= 1) return kFirstAttemptWait;
    if (mAttempt == 2) return mLongestWhiteRead;
    return 1.5 * mLongestWhiteRead;
}

void CSkyrenderSearchCommand::HandleLightSensorData() {
    // A reading that comes too soon may still show the previous picture, so it is dropped and
    // asked for again.
    if (Now() - mReadStart < RequiredWait()) {
        ReadLightSensors(true);
        return;
    }
    SInt32 levels[kNumSensors];
    // Each level takes two bytes. A reply with the wrong number of sensors costs an attempt.
    mNumSensors = mReplyLength / 2;
    if (mNumSensors != kNumSensors || !SensorReplies::ReadLevels(mReplyData, mReplyLength, levels)) {
        RetryCommand();
        return;
    }
    for (int i = 0; i < kNumSensors; ++i) mSensors[std::size_t(i)].reading = levels[i];
    PopStateAndRun();
}

void CSkyrenderSearchCommand::BeginBlackWhiteCalibration() {
    SendCommand("AS0", 0);
    PushState(kCheckSensitivity);
    ReadBlack();
}

void CSkyrenderSearchCommand::ReadBlack() {
    Call(kSensorSearchPaintAllBlack);
    // mStep is kEvaluateBlack only when a round is repeated. A new calibration starts from the
    // highest value, so the first readings replace it, while a repeat keeps the lowest level so
    // far.
    if (mStep != kEvaluateBlack)
        for (SSensor& sensor : mSensors) sensor.black = 32767;
    ReadSensorsFor(kEvaluateBlack);
}

void CSkyrenderSearchCommand::ReadWhite() {
    mWhiteStart = Now();
    Call(kSensorSearchPaintAllWhite);
    // The counterpart of ReadBlack: 0 at the start, then the highest level is kept across repeats.
    if (mStep != kEvaluateWhite)
        for (SSensor& sensor : mSensors) sensor.white = 0;
    ReadSensorsFor(kEvaluateWhite);
}

void CSkyrenderSearchCommand::EvaluateBlack() {
    // A round settles only if enough time has passed and no sensor has fallen further. Levels of
    // 120, 90 and 90 take three rounds: the first two lower the stored value, the third confirms
    // it.
    bool settled = Now() - mReadStart >= kSettleSeconds;
    for (SSensor& sensor : mSensors) {
        if (sensor.reading < sensor.black) {
            sensor.black = sensor.reading;
            settled = false;
        }
    }
    if (settled) {
        ReadWhite();
    } else {
        ReadBlack();
    }
}

void CSkyrenderSearchCommand::EvaluateWhite() {
    bool settled = Now() - mReadStart >= kSettleSeconds;
    for (SSensor& sensor : mSensors) {
        if (sensor.reading > sensor.white) {
            sensor.white = sensor.reading;
            settled = false;
        }
    }
    if (!settled) {
        ReadWhite();
        return;
    }
    mLongestWhiteRead = std::max(mLongestWhiteRead, Now() - mWhiteStart);
    // Returns to kCheckSensitivity after the first calibration. After the repeat at high
    // sensitivity that entry is already used up, so kBeginSearch comes next and the check cannot
    // loop.
    PopState();
    HandleResponse(mBoard, 0, nullptr, 0);
}

void CSkyrenderSearchCommand::CheckSensitivityAfterBlackWhiteCalibration() {
    // One sensor above 999 on white is enough to keep the present sensitivity.
    const bool bright = std::any_of(mSensors.begin(), mSensors.end(),
                                    [](const SSensor& sensor) { return sensor.white > kHighSensitivityWhite; });
    if (bright) {
        PopStateAndRun();
        return;
    }
    // Measured once more at high sensitivity; the search goes on whatever the levels then.
    SendCommand("AS1", kReplySeconds);
    ReadBlack();
}

bool CSkyrenderSearchCommand::BeginSensorSearch() {
    // Stays 0 by 0 if the callback does not fill it in; RunSensorSearch then drops every sensor
    // for its empty area.
    SInt32 size[2] = {0, 0};
    Call(kSensorSearchGetWindowSize, size);
    mWindowWidth = std::max<SInt32>(size[0], 0);
    mWindowHeight = std::max<SInt32>(size[1], 0);
    SInt32 largest = kSmallestSpan;
    for (const SSensor& sensor : mSensors) largest = std::max(largest, sensor.white - sensor.black);
    // Sensors with a third or less of the best contrast are left out. With spans of 900, 600 and
    // 200 the limit is 300, and the third sensor takes no part.
    const SInt32 minimum = largest / 3;
    const CSearchRect whole{0, 0, mWindowWidth, mWindowHeight};
    bool any = false;
    for (SSensor& sensor : mSensors) {
        const SInt32 span = sensor.white - sensor.black;
        sensor.margin = span / 4;
        // Both halves start as the whole window, so the first choice in RunSensorSearch loses
        // nothing, whichever way it falls.
        sensor.current = sensor.a = sensor.b = whole;
        sensor.found = false;
        sensor.unused = false;
        sensor.ambiguous = false;
        // The reading still comes from the last white screen, so this keeps only sensors that see
        // the window light up.
        sensor.active = sensor.reading > sensor.black + sensor.margin && span > minimum;
        any = any || sensor.active;
    }
    return any;
}

// One round of the search. Half b was painted white and half a black, so a bright sensor lies in
// b; that half is split again and painted for the next reading. When nothing is left to split, the
// places found are marked for the final check.
void CSkyrenderSearchCommand::RunSensorSearch(bool afterReading) {
    auto searching = [](const SSensor& sensor) { return sensor.active && !sensor.found; };
    if (afterReading) {
        bool anyAmbiguous = false;
        for (SSensor& sensor : mSensors) {
            sensor.ambiguous = false;
            if (!searching(sensor)) continue;
            // With black 100 and white 900 the margin is 200, and a level between 300 and 700
            // decides nothing, as when a sensor sits on the dividing line.
            sensor.ambiguous =
                sensor.reading > sensor.black + sensor.margin && sensor.reading < sensor.white - sensor.margin;
            if (!sensor.ambiguous) continue;
            anyAmbiguous = true;
            // Paints only this sensor's halves the other way round. One more reading then shows
            // which of them lights it more.
            Call(kSensorSearchPaintRectBlack, &sensor.b);
            Call(kSensorSearchPaintRectWhite, &sensor.a);
        }
        if (anyAmbiguous) {
            ReadSensorsFor(kResolveAmbiguity);
            return;
        }
    }
    bool split = false;
    for (SSensor& sensor : mSensors) {
        if (!searching(sensor)) continue;
        // A level that ResolveAmbiguousSensors has set to pure black or white falls clearly on one
        // side here.
        sensor.current = sensor.reading >= sensor.black + sensor.margin ? sensor.b : sensor.a;
        sensor.a = sensor.b = sensor.current;
        const SInt32 w = sensor.current.right - sensor.current.left;
        const SInt32 h = sensor.current.bottom - sensor.current.top;
        if (w <= 0 || h <= 0) {
            sensor.active = false;
        } else if (w < h) {
            // The longer side is halved: 1024 by 768 splits at x = 512, and the remaining 512 by
            // 768 splits at y = 384. This goes on until the area is one unit each way.
            const SInt32 mid = sensor.current.top + h / 2;
            sensor.a.bottom = mid;
            sensor.b.top = mid;
        } else if (w > 1) {
            const SInt32 mid = sensor.current.left + w / 2;
            sensor.a.right = mid;
            sensor.b.left = mid;
        } else if (sensor.current.left == 0 || sensor.current.top == 0) {
            // A sensor that reads dark every time always moves to the left or upper half and ends
            // here, so a place on these edges does not count as found.
            sensor.active = false;
        } else {
            sensor.found = true;
        }
        if (!searching(sensor)) continue;
        split = true;
        Call(kSensorSearchPaintRectWhite, &sensor.b);
        Call(kSensorSearchPaintRectBlack, &sensor.a);
    }
    if (split) {
        ReadSensorsFor(kContinueSearch);
        return;
    }
    // On a black window with only the marks lit, a sensor reads bright only if its mark is in the
    // right place.
    Call(kSensorSearchPaintAllBlack);
    for (const SSensor& sensor : mSensors) {
        if (!sensor.active) continue;
        SInt32 mark[4] = {sensor.current.left, sensor.current.top, 2, kWhite};
        Call(kSensorSearchMarkSensor, mark);
    }
    ReadSensorsFor(kCheckPositions);
}

void CSkyrenderSearchCommand::ResolveAmbiguousSensors() {
    for (SSensor& sensor : mSensors) {
        if (!sensor.ambiguous) continue;
        // With the pattern reversed, a sensor in A sees more light than before.
        sensor.reading = sensor.reading > sensor.previous ? sensor.black : sensor.white;
        sensor.ambiguous = false;
    }
    // Passing false skips the ambiguity test, so a sensor is not questioned twice about the same
    // split.
    RunSensorSearch(false);
}

void CSkyrenderSearchCommand::CheckSensorPositions() {
    // An earlier attempt may have left records here.
    mResult.count = 0;
    int active = 0;
    for (const SSensor& sensor : mSensors) {
        if (!sensor.active) continue;
        ++active;
        // Half the search margin is enough at this point: black 100 and margin 200 ask for 200,
        // not 300.
        const bool good = sensor.reading >= sensor.black + sensor.margin / 2;
        if (good) {
            mResult.records[mResult.count++] = {sensor.current.left, sensor.current.top, sensor.boardX, sensor.boardY};
        }
        SInt32 mark[4] = {sensor.current.left, sensor.current.top, 4, good ? kGreen : kRed};
        Call(kSensorSearchMarkSensor, mark);
    }
    const int good = mResult.count;
    // At least four good sensors are needed. The first attempt also wants four fifths of the
    // active ones, so 10 active need 8; later attempts settle for the four.
    const bool enough = good > 3 && (mAttempt > 1 || good * 5 >= active * 4);
    if (enough) {
        Succeed();
    } else {
        RetryCommand();
    }
}
