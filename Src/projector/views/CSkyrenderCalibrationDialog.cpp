/*
 * Runs an automatic alignment as a modal loop in which the whiteboard's sensor search does the
 * asking. The search calls back into a static function that paints the covering window, tells its
 * size and takes the outcome, leaving that in two flags and a private copy of the mapper. The loop
 * looks at the flags after each dialog pass and copies the mapper to the caller only on success.
 * The window has to be set before the search begins, because the callback ignores calls that find
 * none.
 */
#include "CSkyrenderCalibrationDialog.h"

#include <algorithm>

#include "CAutoAlignmentWindow.h"
#include "CDialogHandler.h"
#include "CWhiteboard.h"
#include "FrameworkMessages.h"
#include "LException.h"
#include "Ticks.h"
#include "UCursorBackend.h"

namespace {

// The search forgets this caller before it goes, however the alignment ends.
class StSearchRegistration {
public:
    StSearchRegistration(CWhiteboard& whiteboard, void* context) : mWhiteboard(whiteboard), mContext(context) {}
    ~StSearchRegistration() { mWhiteboard.EndSkyrenderSearch(mContext); }
    StSearchRegistration(const StSearchRegistration&) = delete;
    StSearchRegistration& operator=(const StSearchRegistration&) = delete;

private:
    CWhiteboard& mWhiteboard;
    void* mContext;
};

}  // namespace

// The object lives just for this call, so the mapping outlasts it only through ioMapper.
bool CSkyrenderCalibrationDialog::EnterAutoAlighmentMode(LCommander* super, GDHandle device,
                                                         CPolynomialOrQuadraticMapper& ioMapper,
                                                         const SCalibrationServices& services, UInt32 timeLimitTicks) {
    CSkyrenderCalibrationDialog dialog;
    return dialog.DoAutoAlignment(super, device, ioMapper, services, timeLimitTicks);
}

bool CSkyrenderCalibrationDialog::DoAutoAlignment(LCommander* super, GDHandle device,
                                                  CPolynomialOrQuadraticMapper& ioMapper,
                                                  const SCalibrationServices& services, UInt32 timeLimitTicks) {
    ThrowIfNil_(services.whiteboard);
    mWhiteboard = services.whiteboard;
    CDialogHandler handler(CAutoAlignmentWindow::kResourceID, super);
    mWindow = dynamic_cast<CAutoAlignmentWindow*>(handler.GetDialog());
    ThrowIfNil_(mWindow);
    // Declared after the handler and so destroyed before it: mWindow is null by the time the
    // handler goes, also when an exception ends the run, and a callback after that returns at
    // once.
    struct StForgetWindow {
        CAutoAlignmentWindow*& window;
        ~StForgetWindow() { window = nullptr; }
    } forgetWindow{mWindow};
    mDone = mSucceeded = false;
    // Work starts on a copy of the caller's mapper, so a failed run leaves even its mUsePolynomial
    // as it was, and a successful one keeps the parts that the search doesn't fill.
    mMapper = ioMapper;
    mMapper.mUsePolynomial = true;

    UCursorBackend::StHiddenCursor hidden;
    mWindow->CoverDisplay(device);
    mWindow->PaintNow();
    if (services.projector != nullptr) services.projector->AddListener(&handler);
    struct StStopListening {
        LBroadcaster* projector;
        LListener* handler;
        ~StStopListening() {
            if (projector != nullptr) projector->RemoveListener(handler);
        }
    } stopListening{services.projector, &handler};

    // As the last of these locals it is destroyed first, so the search ends while the window, the
    // handler and the listener link still exist. Its context must be the same pointer that
    // BeginSkyrenderSearch gets below.
    StSearchRegistration registration(*mWhiteboard, this);
    // Without a light-sensing board nothing would ever answer.
    if (!mWhiteboard->BeginSkyrenderSearch(&AutoAlignmentCallback, this)) return false;
    const UInt32 deadline = TickCount() + timeLimitTicks;
    while (!mDone) {
        mWindow->Show();
        // The time is tested only after DoDialog returns, so the handler is given the deadline
        // before every pass.
        handler.WakeBy(deadline);
        if (handler.DoDialog() == msg_Cancel) mDone = true;
        // The signed difference stays right when the tick counter wraps: with a deadline of 5 and
        // a count of 0xFFFFFFFE it is -7 and the loop goes on, and at 5 it is 0 and the loop ends.
        if (SInt32(TickCount() - deadline) >= 0) mDone = true;
    }
    // A result that arrived in the same pass as a cancel or the deadline still counts, since those
    // set only mDone.
    if (mSucceeded) ioMapper = mMapper;
    return mSucceeded;
}

// What data points to depends on code: the result when the search is done, a rectangle for the
// rectangle paints, three numbers for a mark, and two numbers to be filled in for the window size.
void CSkyrenderCalibrationDialog::AutoAlignmentCallback(void* context, int code, void* data) {
    auto* self = static_cast<CSkyrenderCalibrationDialog*>(context);
    if (self == nullptr || self->mWindow == nullptr) return;
    switch (code) {
        case kSensorSearchFailed:
            self->BroadcastMessage(msg_Cancel);
            self->mDone = true;
            self->mSucceeded = false;
            break;
        case kSensorSearchDone:
            // Sent before the fit is judged, so this message alone doesn't tell listeners that the
            // alignment succeeded.
            self->BroadcastMessage(msg_CalibrationPointTaken);
            self->mDone = true;
            // Sensors that allow no fit (in one line, say) are no calibration.
            self->mSucceeded = data != nullptr && self->TakeResult(*static_cast<const SSensorSearchResult*>(data));
            break;
        case kSensorSearchPaintAllBlack:
            // A null rectangle stands for the whole window.
            self->PaintRect(nullptr, true);
            break;
        case kSensorSearchPaintAllWhite:
            self->PaintRect(nullptr, false);
            break;
        case kSensorSearchPaintRectWhite:
            self->PaintRect(static_cast<const CSearchRect*>(data), false);
            break;
        case kSensorSearchPaintRectBlack:
            self->PaintRect(static_cast<const CSearchRect*>(data), true);
            break;
        case kSensorSearchMarkSensor:
            if (data != nullptr) {
                // The colour tells the search's verdict; the board sees white either way.
                const auto* mark = static_cast<const SInt32*>(data);
                // The mark holds a centre and a half side: 100, 50, 4 gives the square from 96, 46
                // to 104, 54.
                const CSearchRect square{mark[0] - mark[2], mark[1] - mark[2], mark[0] + mark[2], mark[1] + mark[2]};
                self->PaintRect(&square, false);
            }
            break;
        case kSensorSearchGetWindowSize:
            if (data != nullptr) {
                auto* size = static_cast<SInt32*>(data);
                size[0] = self->GetWidth();
                size[1] = self->GetHeight();
            }
            break;
        default:
            break;
    }
}

// Sensor positions are relative to the window, while the mapper wants screen positions, so the
// window's origin is added: with the window at 1920, 0 a sensor at 100, 50 becomes 2020, 50. The
// board side goes through the whiteboard's own conversion of raw touches.
bool CSkyrenderCalibrationDialog::TakeResult(const SSensorSearchResult& result) {
    CPolynomialMapper& mapper = mMapper.mPolynomial;
    // Keeps the index below kMaxPoints: sensors beyond that are dropped, and a negative count
    // becomes 0.
    const SInt32 count = std::clamp<SInt32>(result.count, 0, CProjectorMapperBase::kMaxPoints);
    const SInt32 left = GetLeft(), top = GetTop();
    for (SInt32 i = 0; i < count; ++i) {
        const SSensorSearchRecord& record = result.records[i];
        mapper.mScreenPoints[i] = SPoint32{left + record.x, top + record.y};
        int x = record.boardX, y = record.boardY;
        ThrowIfNil_(mWhiteboard);
        mWhiteboard->ConvertRawTouchCoord(x, y);
        mapper.mBoardPoints[i] = SPoint32{x, y};
        // The points have changed, so the earlier fit no longer counts; the final test needs this
        // flag set again.
        mapper.mFinalized = false;
    }
    mapper.mNumPoints = count;
    mapper.SetModified(true);
    mapper.SetScreenArea(WindowBounds());
    return mapper.FinalizeMapping() && mapper.mFinalized;
}

// Without a window the rectangle is empty, so width, height and origin all come out as 0.
Rect CSkyrenderCalibrationDialog::WindowBounds() const {
    Rect bounds{0, 0, 0, 0};
    if (mWindow != nullptr) mWindow->GetGlobalBounds(bounds);
    return bounds;
}

SInt32 CSkyrenderCalibrationDialog::GetWidth() const {
    const Rect r = WindowBounds();
    return r.right - r.left;
}
SInt32 CSkyrenderCalibrationDialog::GetHeight() const {
    const Rect r = WindowBounds();
    return r.bottom - r.top;
}
SInt32 CSkyrenderCalibrationDialog::GetLeft() const { return WindowBounds().left; }
SInt32 CSkyrenderCalibrationDialog::GetTop() const { return WindowBounds().top; }

void CSkyrenderCalibrationDialog::PaintRect(const CSearchRect* rect, bool black) {
    if (mWindow != nullptr) mWindow->PaintRect(rect, black);
}
