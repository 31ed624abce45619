/*
 * Drives the touch board from discovery to shutdown by queueing short text commands and acting on
 * their replies. The acknowledgement sets the model flags, and the board information reply then
 * supplies the extents, the linearity correction and the strip's button map, which are published
 * together as one geometry. The input thread reads that geometry to convert touches and to
 * recognise strip presses, while the main thread turns a press into a pen change, LEDs, a sound
 * and a broadcast message. An automatic return from the eraser uses the same button path, and
 * calibration commands are gated by a state number.
 */
#include "CTouchBoard.h"

#include <cstdint>
#include <cstring>

#include "BoardActions.h"
#include "BoardKinds.h"
#include "BoardSettings.h"
#include "CBoardHost.h"
#include "CCarbonXSerialPort.h"
#include "CIconCal.h"
#include "CPort.h"
#include "CSkyrenderSearchCommand.h"
#include "CTouchBoardInputHandler.h"
#include "FloatToInt.h"
#include "LBroadcaster.h"
#include "Ticks.h"
#include "TouchBoardWire.h"

namespace {

constexpr SInt16 kAdapterVendor = 7033;
constexpr SInt16 kShortLEDAdapterProduct = 23;
// HandleBoardInfo drops a reply with more characters than this without touching the stored record.
constexpr int kLongestBoardInfo = 99;
// The y axis is mirrored about this value, so that raw y 16000 becomes 384. The raw origin, the
// converted samples and the strip lookup must use the same span, or they no longer line up.
constexpr int kRawSpan = 16384;

// One row tells HandleBoardAction what a button does. StripProjector and RemoteProjector send the
// same message and differ only in setLEDs.
struct SActionRow {
    EBoardAction action;
    MessageT message;
    int newPen;  // 0: the pen stays
    bool setLEDs;
};

// An action without a row here is refused with the error sound, so a new button needs an entry.
// The lookup goes by action, not by position, and the order of the rows is free as long as no
// action appears twice.
constexpr SActionRow kActions[] = {
    {EBoardAction::SmallEraser, msg_SmallEraser, msg_SmallEraser, true},
    {EBoardAction::LargeEraser, msg_LargeEraser, msg_LargeEraser, true},
    {EBoardAction::EraseAll, msg_EraseAllButton, 0, true},
    {EBoardAction::Snapshot, msg_SnapshotButton, 0, true},
    {EBoardAction::StripProjector, msg_ProjectorButton, 0, false},
    {EBoardAction::RedPen, msg_RedPen, msg_RedPen, true},
    {EBoardAction::GreenPen, msg_GreenPen, msg_GreenPen, true},
    {EBoardAction::BluePen, msg_BluePen, msg_BluePen, true},
    {EBoardAction::BlackPen, msg_BlackPen, msg_BlackPen, true},
    {EBoardAction::PageUp, msg_PageUpButton, 0, true},
    {EBoardAction::PageDown, msg_PageDownButton, 0, true},
    {EBoardAction::Print, msg_PrintButton, 0, true},
    {EBoardAction::ShowBoard, msg_ShowBoardButton, 0, true},
    {EBoardAction::Tool, msg_ToolButton, 0, true},
    {EBoardAction::RemoteProjector, msg_ProjectorButton, 0, true},
    {EBoardAction::Keyboard, msg_ToggleKeyboardButton, 0, true},
    {EBoardAction::Annotate, msg_AnnotateButton, 0, true},
    {EBoardAction::Dashboard, msg_ToggleDashboardButton, 0, true},
};

// The later of two tick counts that may wrap; 0 stands for "none".
UInt32 Later(UInt32 a, UInt32 b) {
    if (a == 0) return b;
    if (b == 0) return a;
    // The signed difference keeps the order right across a wrap: for a = 5 and b = 0xFFFFFFFB, a -
    // b is 10, so a is the later one. This holds while the two ticks lie less than half the
    // counter range apart.
    return SInt32(a - b) >= 0 ? a : b;
}

}  // namespace

SPanelExtents ReadPanelExtents(int first, int second, int third, int fourth) {
    // The values are matched to the fields by position, so reordering the members of SPanelExtents
    // would silently swap the extents.
    return SPanelExtents{first, second, third, fourth};
}

CTouchBoard::CTouchBoard(CPort* port)
    : CPhysicalBoard(port, new CTouchBoardInputHandler(port)),
      mHandler(dynamic_cast<CTouchBoardInputHandler*>(port->GetInputHandler())) {
    // The cast leaves mHandler null when the port's input handler is of another type, hence the
    // test.
    if (mHandler) mHandler->SetBoard(this);
    SetColor(BoardSettings::Current().mDefaultPen);
    // SetColor has just stored the default pen in mLastPen unless it is an eraser. This line
    // replaces it, so black is the pen to return to until another one is set.
    mLastPen = msg_BlackPen;
    ResetMerrowindLEDState();
    if (const ABoardSettingsSource* source = BoardSettings::GetSource())
        if (LBroadcaster* prefs = source->GetPreferencesBroadcaster()) prefs->AddListener(this);
}

CTouchBoard::~CTouchBoard() {
    // The input thread and the pen-return thread call into this board: end them
    // before any of it goes.
    GetPort()->SetInputHandler(nullptr);
}

bool CTouchBoard::IsPen(int penKind) { return !IsEraserKind(penKind); }

void CTouchBoard::Post(const std::string& command, const std::string& data, CTouchBoardCommand::EKind kind,
                       CTouchBoardCommand::EReplyKind replyKind) {
    PostCommand(new CTouchBoardCommand(command, data, kind, replyKind));
}

// Pens --------------------------------------------------------------------

void CTouchBoard::SetColor(int penKind) {
    CPhysicalBoard::SetColor(penKind);
    // An eraser leaves mLastPen alone, which is how CheckAutoPen still knows the pen to go back
    // to.
    if (IsPen(penKind)) mLastPen = penKind;
}

void CTouchBoard::SetBoardColorAndRefreshLEDs(int penKind) {
    SetColor(penKind);
    RefreshLEDs();
}

EBoardAction CTouchBoard::FindAction(int penKind) {
    switch (penKind) {
        case msg_BluePen:
            return EBoardAction::BluePen;
        case msg_GreenPen:
            return EBoardAction::GreenPen;
        case msg_BlackPen:
            return EBoardAction::BlackPen;
        case msg_RedPen:
            return EBoardAction::RedPen;
        case msg_LargeEraser:
            return EBoardAction::LargeEraser;
        case msg_SmallEraser:
            return EBoardAction::SmallEraser;
        case msg_CustomColorPen:
            return EBoardAction::StripProjector;
        default:
            return EBoardAction::None;
    }
}

// Ticks left until the automatic pen return, where 0 means it is due. The pause counts from the
// later of the last pen sample and the last pen change by request; with neither there is no
// deadline.
UInt32 CTouchBoard::TicksUntilOwnTimer() {
    const UInt32 since = Later(GetLastPenTick(), mPenChangeTick);
    if (since == 0) return kNoDeadline;
    const SBoardSettings settings = BoardSettings::Current();
    if (!settings.mAutoPenReturn) return kNoDeadline;
    // Ticks run at 60 a second: a setting of 10 seconds gives 600, and after 450 elapsed ticks 150
    // remain. A negative setting is raised to 0 before the unsigned cast, which would otherwise
    // make it an enormous delay.
    const UInt32 delay = UInt32(std::max<SInt32>(settings.mAutoPenSeconds, 0)) * 60u;
    // Unsigned subtraction stays right when the counter wraps: from 0xFFFFFFF0 to 0x14 it gives
    // 36.
    const UInt32 elapsed = TickCount() - since;
    return elapsed < delay ? delay - elapsed : 0;
}

void CTouchBoard::CheckAutoPen() {
    if (TicksUntilOwnTimer() != 0) return;
    // Both start ticks are cleared even when a pen is already chosen, so the timer reports no
    // deadline until a new sample or pen change restarts it.
    ClearLastPenTick();
    mPenChangeTick = 0;
    // The return is raised as a press of the last pen's button, so it takes the same route as a
    // press on the strip.
    if (!IsPen(GetColor())) Button_Interrupt(FindAction(mLastPen));
}

void CTouchBoard::Button_Interrupt(EBoardAction action) {
    mBlinkState.store(1);
    CPhysicalBoard::Button_Interrupt(action);
}

// Commands -----------------------------------------------------------------

void CTouchBoard::AskDiscover() { Post("UT", "", CTouchBoardCommand::kQuery, CTouchBoardCommand::kReplyAcknowledge); }
// Reconnecting repeats the discovery query and expects the same kind of reply.
void CTouchBoard::AskReconnect() { AskDiscover(); }
void CTouchBoard::AskBoardInfo() {
    Post("GP5", "", CTouchBoardCommand::kBoardInfo, CTouchBoardCommand::kReplyBoardInfo);
}
void CTouchBoard::AskWirelessState() {
    Post("GW", "", CTouchBoardCommand::kQuery, CTouchBoardCommand::kReplyWirelessState);
}
void CTouchBoard::TickleBoard() { Post("Z", "", CTouchBoardCommand::kQuery, CTouchBoardCommand::kReplyKeepAlive); }

void CTouchBoard::SetTouchBoardInfo(const STouchBoardInfo& info) {
    Post("SP5", info.ToHex(), CTouchBoardCommand::kSetWithData, CTouchBoardCommand::kReplyNone);
}

void CTouchBoard::BoardSound(int sound) {
    Post("AT", GetSoundString(sound), CTouchBoardCommand::kSetWithData, CTouchBoardCommand::kReplyNone);
}

void CTouchBoard::BoardErrorSound(int sound) { BoardSound(sound); }

void CTouchBoard::SetTouchSound(int sound, bool eraser) {
    std::string data = GetSoundString(sound);
    if (eraser) data = EraserSoundVariant(data);
    Post("AT", data, CTouchBoardCommand::kSetWithData, CTouchBoardCommand::kReplyNone);
}

// The reset command is queued first and the remembered LED state is dropped before RefreshLEDs, so
// the refresh does not rely on what was sent before the reset. A panel is also asked for its
// wireless state again.
void CTouchBoard::ResetBoard() {
    Post("R", "", CTouchBoardCommand::kReset, CTouchBoardCommand::kReplyNone);
    mLEDsSent = false;
    ResetMerrowindLEDState();
    RefreshLEDs();
    if (mPanel) AskWirelessState();
}

void CTouchBoard::SendFinalCommands() {
    FinalizeLEDs();
    BoardSound(kSoundLoudFlop);
    if (mPanel) SendFinalMerrowindLEDCommands();
}

void CTouchBoard::SpendTime(const EventRecord& event) {
    CPhysicalBoard::SpendTime(event);
    // A pass that stopped the board must not queue LED commands for its next start.
    if (mPanel && GetBoardStatus() != kBoardStopped) SpendTimeOnMerrowindLEDs();
}

// Identification and geometry ---------------------------------------------------

void CTouchBoard::HandleAcknowledge(unsigned char* data, int length) {
    // A negative length is taken as 0; cast directly to an unsigned size it would become a huge
    // count. An empty reply matches no model below.
    std::string reply(reinterpret_cast<const char*>(data), std::size_t(std::max(length, 0)));
    SInt16 vendor = 0, product = 0;
    // A port on this USB adapter is settled by its ids alone, and the model letters in the reply
    // are then not examined.
    if (LookupUsbIdForPortName(GetPortName().GetCString(), &vendor, &product) && vendor == kAdapterVendor &&
        product == kShortLEDAdapterProduct) {
        mShortLED = true;
        BoardSound(kSoundIgnoreFreeze);
    } else {
        // Only the first two characters choose the model, while the whole reply is kept as the
        // model text. The branches set flags and never clear them.
        std::string model = reply.substr(0, 2);
        if (model == "Q2") {
            mPanel = true;
        } else if (model == "VO") {
            mLightSensing = true;
        } else if (model == "QO") {
            mPanel = true;
            mLightSensing = true;
        }
    }
    mModelText = reply;
    SetAcknowledged(true);
    mLEDsSent = false;
}

void CTouchBoard::SetBoardDataWithName(char* name, int yMax, int xMin, int yMin, int xMax, int physicalWidth,
                                       int physicalHeight) {
    tagBoardInfo info;
    info.size = 44;
    info.xMin = xMin;
    info.xMax = xMax;
    info.yMax = yMax;
    info.yMin = yMin;
    info.physicalWidth = physicalWidth;
    info.physicalHeight = physicalHeight;

    // Work starts from a copy of the current geometry, so whatever is not replaced below, such as
    // the map of a panel, is carried over.
    SGeometry next = mGeometry.Current();
    const std::string text = name ? name : "";
    bool buildMap = false;
    // The name may be the full model name or its two-letter code. A name that matches none of the
    // branches leaves the flags and the map as they were, but the extents are still taken.
    if (text == "Merrowind Skyrender" || text == "QO") {
        mPanel = true;
        mLightSensing = true;
    } else if (text == "Merrowind" || text == "Q2") {
        mPanel = true;
        mLightSensing = false;
    } else if (text == "QS Skyrender" || text == "VO") {
        mPanel = false;
        mLightSensing = true;
        buildMap = true;
    } else if (text == "QS" || text == "VU") {
        mPanel = false;
        mLightSensing = false;
        mShortLED = true;
        buildMap = true;
    } else if (text == "VB") {
        mPanel = false;
        mLightSensing = false;
        // Cleared explicitly, because an earlier acknowledgement or name may have set it.
        mShortLED = false;
        buildMap = true;
    }
    if (buildMap) next.map.CreateMap(info);
    // The origin's y is the top edge after mirroring: a yMax of 15000 gives 1384.
    // ConvertRawTouchCoord mirrors samples the same way.
    SetRawOrigin(xMin, kRawSpan - yMax);
    next.linearity.SetWidthExtent(double(xMax - xMin));
    next.linearity.SetHeightExtent(double(yMax - yMin));
    mGeometry.Publish(next);
}

void CTouchBoard::HandleBoardInfo(unsigned char* data, int length) {
    if (length > kLongestBoardInfo || length < 0) return;
    // The reply is decoded into a copy, so a record refused below leaves mBoardRecord unchanged.
    STouchBoardInfo record = mBoardRecord;
    record.StuffHex(std::string_view(reinterpret_cast<const char*>(data), std::size_t(length)));
    const int width = int(record.mXMax) - int(record.mXMin);
    const int height = int(record.mYMax) - int(record.mYMin);
    // A record whose writing area is empty or inside out would divide by zero
    // in the linearity correction and flip every sample: it is not taken.
    if (width <= 0 || height <= 0) return;
    mBoardRecord = record;

    SGeometry next = mGeometry.Current();
    SetRawOrigin(record.mXMin, kRawSpan - record.mYMax);
    next.linearity.SetWidthExtent(double(width));
    next.linearity.SetHeightExtent(double(height));

    // The coefficients stay zero unless the record carries linearity data, so writing them below
    // also clears those of an earlier record.
    double x[4] = {}, y[4] = {};
    // Without linearity data the strip map is rebuilt from this record; with it, the current map
    // is kept.
    if (!record.HasLinearity()) {
        tagBoardInfo info;
        info.xMin = record.mXMin;
        info.xMax = record.mXMax;
        info.yMax = record.mYMax;
        info.yMin = record.mYMin;
        info.physicalWidth = record.mWidthInches;
        info.physicalHeight = record.mHeightInches;
        info.word1 = info.word2 = record.mReserved;
        UInt16 words[6];
        record.IconCalibrationWords(words);
        CIconCal iconCal(words);
        // The icon calibration is used only when its marker is present. Otherwise the map is laid
        // out from the extents alone.
        if (iconCal.GetMarker() == CIconCal::kMarker)
            next.map.CreateMap(info, iconCal);
        else
            next.map.CreateMap(info);
    } else {
        record.DecodeLinearity(x, y);
    }
    next.linearity.WriteXCoeffs(x);
    next.linearity.WriteYCoeffs(y);
    mGeometry.Publish(next);

    SetBoardMetrics(CBoardMetrics(width, height, record.mWidthInches, record.mHeightInches,
                                  BoardSettings::Current().mPenSize, false));
    // The board is declared ready only after its geometry and metrics are in place.
    SetBoardStatus(kBoardReady);
    RefreshLEDs();
}

bool CTouchBoard::HandleWirelessState(unsigned char* data, int length) {
    // Only a reply of exactly one character '0' means the link is up; an empty or longer reply
    // counts as down. Down also changes the board status, while up leaves the status alone.
    const bool up = length == 1 && data && data[0] == '0';
    mWirelessUp = up;
    mWirelessKnown = true;
    if (!up) SetBoardStatus(kBoardWirelessDown);
    return up;
}

CBoardIdentifier CTouchBoard::GetBoardIdentifier() {
    return CBoardIdentifier(kBoardKindTouch, GetBoardType(), 0, mPanel, mLightSensing);
}

// Coordinates and the strip (input thread) ---------------------------------------

void CTouchBoard::SetRawTouchCoords(bool raw) {
    mRawTouch = raw;
    CPhysicalBoard::SetRawTouchCoords(raw);
}

// Runs the linearity correction, mirrors y, and hands the result to the base class for the rest.
// In raw mode the sample passes through untouched.
void CTouchBoard::ConvertRawTouchCoord(int& x, int& y) {
    if (mRawTouch) return;
    double cx = 0, cy = 0;
    mGeometry.Read([&](const SGeometry& g) {
        g.linearity.Adjust(double(x), double(y), cx, cy);
        return 0;
    });
    x = TruncateToInt32(cx);
    // Truncation comes before the mirroring: a corrected y of 100.7 becomes 100 and then 16284,
    // whereas subtracting first would give 16283.
    y = kRawSpan - TruncateToInt32(cy);
    CPhysicalBoard::ConvertRawTouchCoord(x, y);
}

bool CTouchBoard::IsBoardAction(int x, int y, int* action) {
    // A panel never reports a strip press, so its touches are not looked up in the map.
    if (mPanel) return false;
    // Mirrors y back for the lookup, as the map is built from extents that are not mirrored: 384
    // is looked up as 16000.
    return mGeometry.Read([&](const SGeometry& g) { return g.map.IsButton(x, kRawSpan - y, action, nullptr); });
}

// Buttons and requests (main thread) ----------------------------------------------

void CTouchBoard::HandleBoardAction(int action) {
    const SActionRow* row = nullptr;
    for (const SActionRow& r : kActions)
        if (r.action == EBoardAction(action)) row = &r;
    const SBoardSettings settings = BoardSettings::Current();
    // An unknown action or a message that is not allowed now ends here with the error sound: no
    // pen change and no broadcast.
    if (!row || !AllowButtonMessage(row->message)) {
        BoardErrorSound(settings.mErrorSound);
        return;
    }
    if (row->setLEDs) SetLEDs(row->action);
    if (settings.mButtonSound != 0) BoardSound(settings.mButtonSound);
    // A row without a pen sets the current colour again, which still refreshes the LEDs. This
    // comes before the broadcast, so listeners that ask for the colour get the new one.
    SetBoardColorAndRefreshLEDs(row->newPen ? row->newPen : GetColor());
    BroadcastMessage(row->message, nullptr);
}

void CTouchBoard::BoardMessage(long message, void* parameter) {
    if (IsBoardPenKind(message)) {
        const int previous = GetColor();
        SetBoardColorAndRefreshLEDs(int(message));
        // Asking for the pen already in use does not restart the pause before the automatic
        // return.
        if (GetColor() != previous) {
            const UInt32 now = TickCount();
            mPenChangeTick = now != 0 ? now : 1;  // 0 stands for "no change"
        }
        return;
    }
    // The sound messages carry their number in the pointer value itself; it is never dereferenced.
    const auto number = int(reinterpret_cast<std::intptr_t>(parameter));
    switch (message) {
        case msg_ProjectionModeOn:
        case msg_ProjectionModeOff:
        case msg_SuspendBoard:
        case msg_ResumeBoard:
            ChangeLEDMode(message);
            break;
        case msg_TouchStripEnabled:
        case msg_TouchStripDisabled:
            RefreshLEDs();
            break;
        case msg_BoardSound:
            BoardSound(number);
            break;
        case msg_BoardErrorSound:
            BoardErrorSound(number);
            break;
        default:
            break;
    }
}

void CTouchBoard::ListenToMessage(MessageT message, void*) {
    if (message == msg_PrefsChanged) PrefsChanged();
}

void CTouchBoard::PrefsChanged() { RefreshLEDs(); }

// Calibration ---------------------------------------------------------------------

void CTouchBoard::StartCalibration() {
    // Cleared first, so a calibration that ends early answers false and not the result of the one
    // before.
    mCalibrationResult = false;
    Post("CX", "", CTouchBoardCommand::kCalibration, CTouchBoardCommand::kReplyCalibration);
    // State 1 is what ExecuteThisCommand requires before it lets a calibration command run.
    mCalibrationState = 1;
}

// Holds back calibration commands outside state 1, so one still queued when EndCalibration sets 0
// is not run. Other commands pass, including the sensor search, which is not a CTouchBoardCommand.
bool CTouchBoard::ExecuteThisCommand(CBoardCommand* command) {
    auto* touch = dynamic_cast<CTouchBoardCommand*>(command);
    if (touch && touch->GetKind() == CTouchBoardCommand::kCalibration) return mCalibrationState == 1;
    return true;
}

void CTouchBoard::BeginSkyrenderSearch(SensorSearchCallback callback, void* context) {
    PostCommand(new CSkyrenderSearchCommand(callback, context));
}

bool CTouchBoard::EndCalibration() {
    mCalibrationState = 0;
    // A calibration command still running is abandoned: it takes no more replies
    // and the engine deletes it on its next pass.
    if (auto* touch = dynamic_cast<CTouchBoardCommand*>(GetCurrentCommand());
        touch && touch->GetKind() == CTouchBoardCommand::kCalibration)
        touch->Abandon();
    return mCalibrationResult;
}

CPhysicalBoard* BoardKinds::MakeTouchBoardProbe(CPort* port) { return new CTouchBoard(port); }
