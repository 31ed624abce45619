/*
 * Drives a laser board by turning the engine's requests into coded commands on the queue and the
 * board's replies into state. The input handler passes pen samples and replies on to the board,
 * and a sample is checked against the soft-key map before it can count as ink. HandleBoardInfo
 * makes the board ready once raw origin, metrics and key map are in place. Sleep begins with the
 * standby reply and ends when recording is started again; a signal on a modem line can ask for
 * either. A change of preferences rebuilds the key map.
 */
#include "CLaserBoard.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "BoardKinds.h"
#include "BoardMessages.h"
#include "BoardRequestMessages.h"
#include "BoardSettings.h"
#include "CBoardHost.h"
#include "CCarbonSerialPort.h"
#include "CLaserBoardCommand.h"
#include "CPort.h"
#include "CSoftKeys.h"
#include "LBroadcaster.h"
#include "Ticks.h"
#include "WhiteboardTrace.h"

using namespace LaserWire;

namespace {

// At 60 ticks a second these time-outs are 9 seconds for arming and 3 seconds for starting the
// alignment.
constexpr int kArmRecordingTicks = 540;
constexpr int kStartAlignmentTicks = 180;
// Five 16-bit words: two corners as x and y, then the physical width in hundredths. The heights
// below are four such words.
constexpr int kBoardInfoLength = 10;
constexpr int kHeightsLength = 8;

// Low byte first, and the cast brings back the sign: the bytes FE FF give 65534, which becomes -2.
// The caller checks the length.
SInt16 SignedWord(const unsigned char* data, int at) { return SInt16(data[at] | (data[at + 1] << 8)); }

}  // namespace

// ---- Input handler ----

CLaserBoardInputHandler::CLaserBoardInputHandler(CPort* port, CLaserBoardParser::EDialect dialect)
    : CPortInputHandler(port, true), mParser(*this, dialect) {}

// Stops the input here, while mParser still exists; the base destructor runs only after this
// class's members are gone.
CLaserBoardInputHandler::~CLaserBoardInputHandler() { Stop(); }

void CLaserBoardInputHandler::ColorPen_Interrupt(bool down, int penKind, int x, int y) {
    // Without a board the sample is dropped. This covers the time between the base constructor
    // giving the handler to the port and the call of SetBoard.
    if (CLaserBoard* board = mBoard.load(std::memory_order_acquire)) board->ColorPen_Interrupt(down, penKind, x, y);
}

void CLaserBoardInputHandler::Response_Interrupt(UInt16 id, const UInt8* data, int length) {
    if (CLaserBoard* board = mBoard.load(std::memory_order_acquire)) board->Response_Interrupt(id, data, length);
}

// ---- Construction ----

CLaserBoard::CLaserBoard(CPort* port) : CLaserBoard(port, new CLaserBoardInputHandler(port)) {}

CLaserBoard::CLaserBoard(CPort* port, CLaserBoardInputHandler* handler) : CPhysicalBoard(port, handler) {
    handler->SetBoard(this);
    Initialize();
}

CLaserBoard::~CLaserBoard() {
    // The input thread calls into this board: end it before any of it goes.
    GetPort()->SetInputHandler(nullptr);
}

void CLaserBoard::Initialize() {
    // Both the settings source and its broadcaster may be absent; the board then works without
    // hearing of later changes.
    if (const ABoardSettingsSource* source = BoardSettings::GetSource())
        if (LBroadcaster* prefs = source->GetPreferencesBroadcaster()) prefs->AddListener(this);
    // The quiet time is counted from construction, as if the pen had just been used.
    mLastPenTicks = TickCount();
    ReadTwiddlingRules();
}

// The modem lines are used only behind serial adapters known to pass them.
void CLaserBoard::ReadTwiddlingRules() {
    mAllowTwiddling = false;
    mWaitForPenQuiet = false;
    CCarbonSerialPort* serial = SerialPort();
    if (!serial) return;
    std::string id = serial->GetDriverIdentifier().GetString();
    // The names are compared in capitals. Taking the character as unsigned keeps toupper within
    // its valid range for bytes above 127.
    std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    auto has = [&id](const char* part) { return id.find(part) != std::string::npos; };
    // The identifier needs one of the two names and one of the four numbers. "usa19qw" passes and
    // must also wait for a quiet pen; "key49" passes without the wait; "key50" leaves the modem
    // lines alone.
    mAllowTwiddling = (has("KEY") || has("USA")) && (has("19") || has("29") || has("39") || has("49"));
    mWaitForPenQuiet = has("19QW");
}

// Null when the port is not of this serial kind, so callers check it before they touch a modem
// line.
CCarbonSerialPort* CLaserBoard::SerialPort() { return dynamic_cast<CCarbonSerialPort*>(GetPort()); }

CBoardIdentifier CLaserBoard::GetBoardIdentifier() { return CBoardIdentifier(kBoardKindLaser, mModel); }

// ---- Commands ----

CLaserBoardCommand* CLaserBoard::CreateLaserCommand(int code, int timeoutTicks) {
    return new CLaserBoardCommand(code, timeoutTicks);
}

void CLaserBoard::Post(int code, int timeoutTicks, std::vector<UInt8> data) {
    CLaserBoardCommand* command = CreateLaserCommand(code, timeoutTicks);
    command->SetData(std::move(data));
    PostCommand(command);
}

void CLaserBoard::AskDiscover() {
    // The line is raised before the first command is queued. Recording is then stopped before the
    // model is asked for.
    EnableResetButton(true);
    Post(kStopRecording);
    Post(kModel);
}

void CLaserBoard::AskBoardInfo() { Post(kBoardInfo); }

// Starts the model query at once instead of posting it: the queue may hold other commands, and the
// stalled one waits for this query to finish.
void CLaserBoard::AskReconnect() { StartCommand(CreateLaserCommand(kModel, 0)); }

void CLaserBoard::ResetBoard() {
    // After AskDiscover, a start with reset thus queues the ideal heights, the laser time-out if
    // it changed, the three recording commands and, from AskBoardInfo, the geometry.
    SendQueryIdealHeights();
    SetLaserTimeout(BoardSettings::Current().mLaserTimeout);
    SendStartRecording();
}

void CLaserBoard::SendStartRecording() {
    Post(kStartRecording);
    Post(kArmRecording, kArmRecordingTicks);
    // The board counts as awake as soon as the commands are queued, not when they are answered, so
    // another WakeUp in the meantime does not queue them again.
    if (mAsleep) {
        mAsleep = false;
        BroadcastMessage(msg_PhysicalBoardStatus, StatusPayload(kRecordWorking));
    }
    Post(kRecordingOn);
    SetGreenLED(true);
}

void CLaserBoard::SendStopRecording() { Post(kStopRecording); }

void CLaserBoard::SendFinalCommands() {
    // These are only queued here; TryFinalCommandSequence runs them while the port is still open
    // and gives up at its deadline.
    Post(kStandby);
    SendStopRecording();
    Post(kRecordingOff);
    SetGreenLED(false);
}

void CLaserBoard::TickleBoard() { Post(kKeepAlive); }
// Only asks for standby: mAsleep changes in HandleStandby, when the board has replied.
void CLaserBoard::GoToSleep() { Post(kStandby); }
void CLaserBoard::SendQueryIdealHeights() { Post(kIdealHeights); }
void CLaserBoard::StartCalibration() { Post(kStartAlignment, kStartAlignmentTicks); }
void CLaserBoard::StopCalibration() { Post(kStopAlignment); }

void CLaserBoard::SetLaserTimeout(int value) {
    // A value equal to the one last set is not sent again.
    if (value == mLaserTimeout) return;
    mLaserTimeout = value;
    // Sent as two bytes, low byte first: 600 is 0x0258 and goes out as 58 02. Bits above the
    // sixteenth are dropped.
    Post(kLaserTimeout, 0, {UInt8(value & 0xFF), UInt8((value >> 8) & 0xFF)});
}

// The sound number is not sent: the board has one sound of each kind.
void CLaserBoard::BoardSound(int) { Post(kBoardSound); }
void CLaserBoard::BoardErrorSound(int) { Post(kBoardErrorSound); }

void CLaserBoard::BoardMessage(long message, void* parameter) {
    // The number travels in the pointer value itself; the pointer is not followed.
    const int number = int(reinterpret_cast<std::intptr_t>(parameter));
    switch (message) {
        case msg_BoardErrorSound:
            BoardErrorSound(number);
            return;
        case msg_WakeBoard:
            WakeUp();
            return;
        case msg_BoardSound:
            BoardSound(number);
            return;
        default:
            return;
    }
}

// ---- Sleep and wake ----

void CLaserBoard::WakeUp() {
    // Does nothing on a board that is awake, so msg_WakeBoard may come at any time.
    if (mAsleep) SendStartRecording();
}

// The same line event means wake or sleep depending on mAsleep. As mAsleep is tested first, only
// the question that fits the state reaches the detector, and one event is not asked for twice.
bool CLaserBoard::BoardRequestsWakeup() { return mAsleep && DetectedDCDEvent(); }
bool CLaserBoard::BoardRequestsSleep() { return !mAsleep && DetectedDCDEvent(); }

void CLaserBoard::HandleStandby() {
    SetGreenLED(false);
    mAsleep = true;
    BroadcastMessage(msg_PhysicalBoardStatus, StatusPayload(kRecordAsleep));
}

void CLaserBoard::SetGreenLED(bool on) {
    if (!AllowTwiddling()) return;
    if (CCarbonSerialPort* serial = SerialPort()) serial->SetRTS(on);
}

void CLaserBoard::EnableResetButton(bool on) {
    if (!AllowTwiddling()) return;
    if (CCarbonSerialPort* serial = SerialPort()) serial->SetDTR(on);
}

// While the pen has not been quiet long enough the port's detector is not
// asked at all, so an edge in that time counts later if the line is still low.
bool CLaserBoard::DetectedDCDEvent() {
    if (!AllowTwiddling()) return false;
    if (mWaitForPenQuiet && TickCount() - mLastPenTicks.load() < kPenQuietTicks) return false;
    CCarbonSerialPort* serial = SerialPort();
    if (!serial) return false;
    UInt8 event = 0;
    // The event byte counts only when the call itself returned 0.
    return serial->DetectedDCDEvent(&event) == 0 && event != 0;
}

// ---- Replies ----

bool CLaserBoard::HandleAsyncResponse(UInt16 id, unsigned char* data, int length) {
    switch (id) {
        case kStopRecording:
        case kArmRecording:
        case kTimeoutAcceptedOther:
            // Nothing is left to do for these, but returning true marks them as taken, so
            // HandleResponse puts off the next tickle.
            return true;
        case kStandby:
            HandleStandby();
            return true;
        case kStartAlignment:
            HandleFlatness(data, length);
            return true;
        case kStopAlignment:
            HandleActualHeights(data, length);
            return true;
        default:
            return false;
    }
}

void CLaserBoard::HandleBoardInfo(const unsigned char* data, int length) {
    // Without valid geometry the method returns before any state changes, so the metrics are not
    // set and the board does not become ready here.
    if (length < kBoardInfoLength) {
        WhiteboardTrace("<CLaserBoard>board information too short");
        return;
    }
    int x0 = data[0] | (data[1] << 8);
    int y0 = data[2] | (data[3] << 8);
    int x1 = data[4] | (data[5] << 8);
    int y1 = data[6] | (data[7] << 8);
    double physicalWidth = (data[8] | (data[9] << 8)) / 100.0;
    // May change the corners and the width, so the size is computed and checked only afterwards.
    AdjustBoardExtents(physicalWidth, x0, y0, x1, y1);
    const int width = x1 - x0;
    const int height = y1 - y0;
    // An empty or inverted area would divide by zero below and give a board
    // that nothing can be drawn on: such a board does not become ready.
    if (width <= 0 || height <= 0 || physicalWidth <= 0) {
        WhiteboardTrace("<CLaserBoard>board information refused: empty area or width");
        return;
    }
    // The height is not sent; it follows from the width on the assumption of square units. Corners
    // 100,50 and 4100,3050 with a width of 160.00 give 4000 by 3000 units and a height of 120.
    const double physicalHeight = height * physicalWidth / width;
    // The origin and the metrics must be set before ResetSoftKeyMap, which reads both. The ready
    // status comes last, so that listeners find all three in place.
    SetRawOrigin(x0, y0);
    SetBoardMetrics(
        CBoardMetrics(width, height, physicalWidth, physicalHeight, BoardSettings::Current().mPenSize, true));
    ResetSoftKeyMap();
    SetBoardStatus(kBoardReady);
}

void CLaserBoard::HandleAcknowledge(const unsigned char* data, int length) {
    // A reply too short to hold a model still acknowledges the board and leaves the model as it
    // was. The acknowledgement decides whether later silence is reported as not responding or as
    // never answered.
    HandleModelInfo(data, length);
    SetAcknowledged(true);
}

void CLaserBoard::HandleModelInfo(const unsigned char* data, int length) {
    if (length >= 2) mModel = UInt16(data[0] | (data[1] << 8));
}

void CLaserBoard::HandleIdealHeights(const unsigned char* data, int length) {
    // A short reply keeps the earlier heights and their valid flag.
    if (length < kHeightsLength) return;
    for (int i = 0; i < 4; ++i) mIdealHeights[i] = SignedWord(data, 2 * i);
    mIdealHeightsValid = true;
}

void CLaserBoard::HandleActualHeights(const unsigned char* data, int length) {
    if (length < kHeightsLength) return;
    for (int i = 0; i < 4; ++i) mActualHeights[i] = SignedWord(data, 2 * i);
    mActualHeightsValid = true;
    // Counts readings, so that a new one can be told from the last even when its values are the
    // same. HandleFlatness raises the same counter.
    ++mReadingCount;
}

void CLaserBoard::HandleFlatness(const unsigned char* data, int length) {
    if (length < 1) return;
    // One signed byte: FF is read as -1.
    mFlatness = SInt8(data[0]);
    mFlatnessValid = true;
    ++mReadingCount;
}

// ---- Pen ----

void CLaserBoard::ColorPen_Interrupt(bool down, int penKind, int x, int y) {
    mLastPenTicks = TickCount();
    // The colour must be set first, because Pen_Interrupt stores the current one in the sample.
    SetColor(penKind);
    Pen_Interrupt(down, x, y);
}

// ---- Preferences ----

void CLaserBoard::ListenToMessage(MessageT message, void*) {
    if (message == msg_PrefsChanged) PrefsChanged();
}

void CLaserBoard::PrefsChanged() {
    ResetSoftKeyMap();
    const int timeout = BoardSettings::Current().mLaserTimeout;
    if (Ready())
        SetLaserTimeout(timeout);
    else
        StoreLaserTimeout(timeout);
}

// ---- Soft keys ----

bool CLaserBoard::IsBoardAction(int x, int y, int* message) {
    // Runs on the input thread with raw coordinates, in which the map is kept too. A false answer
    // lets the sample go on as ink.
    return mSoftKeys.Read([&](const SSoftKeyMap& map) {
        if (!map.enabled || !map.area.Contains(x, y)) return false;
        *message = 0;  // between keys: swallowed
        for (const LaserButton& button : map.buttons) {
            if (button.Contains(x, y)) {
                *message = button.message;
                break;
            }
        }
        // True for the whole strip, gaps included, so that a pen on the strip does not begin a
        // stroke.
        return true;
    });
}

void CLaserBoard::HandleBoardAction(int message) {
    // Message 0 is refused as well, and a refusal is heard as the error sound.
    if (!AllowButtonMessage(message)) {
        BoardErrorSound(BoardSettings::Current().mErrorSound);
        return;
    }
    BoardSound(0);
    // An unknown key still gives the normal sound but is not broadcast.
    if (message != msg_UnknownSoftKey) BroadcastMessage(MessageT(message));
}

SInt32 CLaserBoard::RemapSoftKeyCommand(OSType code) {
    struct SRow {
        OSType code;
        SInt32 message;
    };
    static const SRow kRows[] = {
        {FourCC("Prin"), msg_PrintButton},     {FourCC("Eras"), msg_EraseAllButton},
        {FourCC("PgDn"), msg_PageDownButton},  {FourCC("PgUp"), msg_PageUpButton},
        {FourCC("Proj"), msg_ProjectorButton}, {FourCC("ShwB"), msg_ShowBoardButton},
        {FourCC("Snap"), msg_SnapshotButton},  {FourCC("Tool"), msg_ToolButton},
    };
    for (const SRow& row : kRows)
        if (row.code == code) return row.message;
    // A code without a row gets a message of its own rather than 0, since 0 would be taken for a
    // gap between keys.
    return msg_UnknownSoftKey;
}

void CLaserBoard::ResetSoftKeyMap() {
    SSoftKeyMap map;
    CBoardIdentifier identifier = GetBoardIdentifier();
    map.enabled = identifier.GetButtonCount() != 0;
    const CBoardMetrics& metrics = *GetBoardMetrics();
    int originX = 0;
    int originY = 0;
    GetRawOrigin(originX, originY);
    // Given as top, left, bottom, right in raw coordinates, because IsBoardAction is asked before
    // the origin is subtracted. Origin 100,50 with 4000 by 3000 units gives 50, 100, 3050, 4100.
    Rect board{SInt16(originY), SInt16(originX), SInt16(originY + metrics.mHeight), SInt16(originX + metrics.mWidth)};
    // The width in hundredths, rounded to the nearest: 123.456 becomes 12346.
    const SInt16 resolution = SInt16(metrics.mPhysicalWidth * 100 + 0.5);
    CSoftKeys keys(&board, resolution);
    keys.LoadKeys();
    keys.SetStripPositions(CSoftKeys::PlacementOfStripPosition(identifier.GetButtonOrientation()));
    Rect area{};
    keys.GetTotalStripRect(nullptr, &area);
    map.area = LaserButton{area.top, area.left, area.bottom, area.right, 0};
    if (map.enabled) {
        Rect rect{};
        bool active = false;
        unsigned long command = 0;
        for (int index = 0; keys.GetButtonRect(index, &rect, &active, &command); ++index) {
            // An inactive key is left out of the list but stays within the strip's area, so it
            // behaves like a gap: the pen is swallowed and nothing is sent.
            if (!active) continue;
            map.buttons.push_back(
                LaserButton{rect.top, rect.left, rect.bottom, rect.right, RemapSoftKeyCommand(OSType(command))});
        }
    }
    // The map is built completely before it is published, because the input thread reads it
    // through mSoftKeys while this runs on the main thread.
    mSoftKeys.Publish(map);
}

// The new board comes back stopped, and its port is not opened until Start or StartCheck is
// called.
CPhysicalBoard* BoardKinds::MakeLaserBoardProbe(CPort* port) { return new CLaserBoard(port); }
