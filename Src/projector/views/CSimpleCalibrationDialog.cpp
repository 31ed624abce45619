/*
 * Runs a calibration of 4, 8 or 16 touches, taken in batches that end at those counts. A pen lift
 * stores a board point in mPoints and stops collecting; NextPosition then moves to the next point,
 * and at the end of a batch has Validate build the mapping from all points so far. A good batch
 * moves the backdrop and the dialog to the next shape together, while a refused one is asked for
 * again with a card saying why. HandleDialog owns the run and copies the mapping out only on
 * success.
 */
#include "CSimpleCalibrationDialog.h"

#include <algorithm>
#include <memory>
#include <string>

#include "CDialogHandler.h"
#include "CPenPosition.h"
#include "CPicture.h"
#include "CProjectorScreen.h"
#include "CWhiteboard.h"
#include "FrameworkMessages.h"
#include "LException.h"
#include "LStr255.h"
#include "QDGuards.h"
#include "StockPaneIDs.h"
#include "Ticks.h"
#include "WhiteboardMessages.h"

namespace {

constexpr PaneIDT kSplashID = FourCC("spls");
constexpr PaneIDT kNumberID = kPaneID_MessageText;
constexpr PaneIDT kInstructionsID = FourCC("Inst");

// The card that says why a batch was refused.
constexpr RGBColor kCardColour{0x5656, 0x5656, 0x7373};
constexpr RGBColor kCardText{0xFFFF, 0xFFFF, 0xFFFF};
constexpr SInt16 kRefusalTextSize = 13;
constexpr SInt16 kRefusalLineHeight = 18;
constexpr SInt16 kRefusalMargin = 10;
constexpr SInt16 kRefusalGap = 12;

// Which quadrant of the box's centre a point lies in: 0 upper left, 1 upper
// right, 2 lower left, 3 lower right; on the centre line counts as right or below.
int Quadrant(const SPoint32& p, SInt32 cx, SInt32 cy) { return (p.h >= cx ? 1 : 0) + (p.v >= cy ? 2 : 0); }

}  // namespace

// Borrowed from HandleDialog, which owns the backdrop; set only while that call runs.
CProjectorScreen* CSimpleCalibrationDialog::sBackDrop = nullptr;

void CSimpleCalibrationDialog::FinishCreateSelf() {
    CDialog::FinishCreateSelf();
    mPoints.fill(SPoint32{0, 0});
    mAlignPattern = AlignPattern::kWholeScreen;
    mMapper.mUsePolynomial = false;
}

void CSimpleCalibrationDialog::DrawSelf() {
    Rect frame;
    CalcLocalFrameRect(frame);
    // Drawn without the outline, and before the refusal card, which must lie on top.
    AlignPattern::Draw(frame, mAlignPattern, false);
    DrawRefusal();
}

std::array<std::string, 2> CSimpleCalibrationDialog::RefusalText() const {
    // mPointIndex counts from 0 and is already back at the start of the refused batch: after a bad
    // second batch it is 4, and the text says point 5.
    const std::string again = "Touch them again, from point " + std::to_string(mPointIndex + 1) + ".";
    switch (mRefusal) {
        case ERefusal::kSameCorner:
            return {"Two touches were at the same corner.", again};
        case ERefusal::kOffTheCorners:
            return {"A touch was too far from the corners.", again};
        default:
            return {};
    }
}

// On a card below the instructions, as dark as theirs, with the same white text.
void CSimpleCalibrationDialog::DrawRefusal() {
    const std::array<std::string, 2> lines = RefusalText();
    LPane* instructions = FindPaneByID(kInstructionsID);
    // Without a refusal the lines are empty and no card is drawn.
    if (lines[0].empty() || instructions == nullptr) return;
    StColorPenState pen;
    StTextState text;
    ::TextFont(systemFont);
    ::TextSize(kRefusalTextSize);
    ::TextFace(bold);
    SInt16 width = 0;
    // Measured after the font, size and face are set, since the card's width follows the wider
    // line.
    for (const std::string& line : lines) width = std::max(width, ::TextWidth(line.data(), 0, SInt16(line.size())));
    // The dialog is the window: its port coordinates are its own.
    Rect below;
    instructions->CalcPortFrameRect(below);
    const SInt16 middle = SInt16((below.left + below.right) / 2);
    // A Rect lists top, left, bottom, right. The card starts 12 below the instructions and is 2 *
    // 10 + 2 * 18 = 56 high, centred on their middle.
    const Rect card{SInt16(below.bottom + kRefusalGap), SInt16(middle - width / 2 - kRefusalMargin),
                    SInt16(below.bottom + kRefusalGap + 2 * kRefusalMargin + 2 * kRefusalLineHeight),
                    SInt16(middle + width / 2 + kRefusalMargin)};
    ::RGBForeColor(&kCardColour);
    ::PaintRect(&card);
    ::RGBForeColor(&kCardText);
    // Baselines sit 4 above the bottom of each line, at 24 and 42 below the card's top.
    for (size_t i = 0; i < lines.size(); ++i) {
        ::MoveTo(SInt16(card.left + kRefusalMargin),
                 SInt16(card.top + kRefusalMargin + kRefusalLineHeight * SInt16(i + 1) - 4));
        ::DrawText(lines[i].data(), 0, SInt16(lines[i].size()));
    }
}

void CSimpleCalibrationDialog::NextAlignPattern() {
    ++mAlignPattern;
    Refresh();
}

CWhiteboard& CSimpleCalibrationDialog::Whiteboard() const {
    ThrowIfNil_(mWhiteboard);
    return *mWhiteboard;
}

bool CSimpleCalibrationDialog::HandleDialog(LCommander* super, GDHandle device, CPolynomialOrQuadraticMapper& ioMapper,
                                            const SCalibrationServices& services) {
    ThrowIfNil_(services.whiteboard);
    const std::unique_ptr<CProjectorScreen> backdrop = CalibrationRun::MakeBackdrop(super);
    sBackDrop = backdrop.get();
    // Declared after the backdrop, so it clears the pointer before the backdrop is deleted, also
    // when an exception leaves the function.
    struct StForgetBackdrop {
        ~StForgetBackdrop() { sBackDrop = nullptr; }
    } forget;
    CDialogHandler handler(kResourceID, super);
    auto* dialog = dynamic_cast<CSimpleCalibrationDialog*>(handler.GetDialog());
    ThrowIfNil_(dialog);
    dialog->mWhiteboard = services.whiteboard;
    // Type 3 takes 16 points, type 2 takes 8 and any other value 4.
    dialog->mPointCount = services.alignmentType == 3 ? 16 : services.alignmentType == 2 ? 8 : 4;

    CalibrationRun::StCalibrationFlag routing(*services.whiteboard, *dialog);
    if (services.projector != nullptr) services.projector->AddListener(dialog);
    backdrop->CoverDisplay(device);
    dialog->CoverDisplay(device);
    dialog->DisplayFullSplash();
    dialog->AddListener(&handler);
    // Validate takes the screen corners from this device, so a null device falls back to the main
    // display.
    dialog->mDevice = device != nullptr ? device : GetMainDevice();
    dialog->NextPosition(true);

    const bool succeeded = CalibrationRun::TakePoints(
        handler, *dialog, [dialog] { return dialog->NextPosition(false); }, dialog->mAborted);
    if (services.projector != nullptr) services.projector->RemoveListener(dialog);
    // A cancelled or failed run leaves the caller's mapper as it was.
    if (succeeded) ioMapper = dialog->mMapper;
    return succeeded;
}

void CSimpleCalibrationDialog::ListenToMessage(MessageT message, void* parameter) {
    if (message == msg_CalibrationPenPosition) {
        const CPenPosition* sample = PenPositionOf(parameter);
        if (sample == nullptr || !mCollecting || mPointIndex > mPointCount || TickCount() <= mNextPointTicks) return;
        if (sample->mPenDown) {
            mPenWasDown = true;
            return;
        }
        if (!mPenWasDown) return;
        // Off until NextPosition asks for another point, so later samples cannot overwrite this
        // one.
        mCollecting = false;
        // The point is where the pen lifted, not where it landed. The clamp keeps the index within
        // 0 to 15.
        mPoints[std::size_t(std::clamp<SInt32>(mPointIndex, 0, 15))] = SPoint32{sample->mX, sample->mY};
        SInt32 index = mPointIndex;
        BroadcastMessage(msg_CalibrationPointTaken, &index);
        Whiteboard().BoardSound(kPointTakenBoardSound);
        return;
    }
    if (message == msg_WhiteboardButtonBlocked || message == msg_Cancel) {
        // The simulated click says msg_Cancel again while this one is handled.
        if (mIgnoreCancel) return;
        mIgnoreCancel = true;
        CalibrationRun::PressCancel(*this);
        mAborted = true;
        mIgnoreCancel = false;
        return;
    }
    CDialog::ListenToMessage(message, parameter);
}

// Returns true while there is another point to touch, and false once the last batch has been
// accepted.
bool CSimpleCalibrationDialog::NextPosition(bool first) {
    SInt32 next = first ? 0 : mPointIndex + 1;
    const ERefusal shown = mRefusal;
    mRefusal = ERefusal::kNotRefused;
    // Only the end of a batch is checked: after the touch with index 3, next is 4 and the first
    // four points are validated.
    if (!first && (next == 4 || next == 8 || next == 16)) {
        if (Validate(next)) {
            if (next >= mPointCount) {
                mCollecting = false;
                return false;
            }
            // The full instructions are needed for the first batch only; later shapes get the
            // short picture.
            if (next == 4) DisplayAbbrevSplash();
            // Backdrop and dialog each keep their own pattern number, so both must advance here to
            // show the same shape.
            if (sBackDrop != nullptr) sBackDrop->NextAlignPattern();
            NextAlignPattern();
        } else {
            // The batch is taken again; earlier batches stay as taken.
            next = next == 4 ? 0 : next == 8 ? 4 : 8;
            Whiteboard().ErrorSound();
            std::array<int, 4> byQuadrant{};
            // SortCorners looks at the first four points only. Those have already passed when a
            // later batch is refused, so such a refusal reads as off the corners.
            mRefusal = SortCorners(byQuadrant) ? ERefusal::kOffTheCorners : ERefusal::kSameCorner;
        }
    }
    // Redraws when a card appears, changes or has to go; a card stays up until the next touch is
    // taken.
    if (mRefusal != shown) Refresh();
    if (LPane* number = FindPaneByID(kNumberID)) {
        LStr255 text(std::to_string(next + 1).c_str());
        number->SetDescriptor(text);
    }
    mCollecting = true;
    mPenWasDown = false;
    mPointIndex = next;
    mNextPointTicks = TickCount() + kGuardTicks;
    return true;
}

// Sorts the first four touches by quadrant around the centre of their bounding box, so they may be
// made in any order. Touches at (10,10), (90,90), (90,10) and (10,90) have the centre (50,50) and
// give the indexes 0, 2, 3, 1 by quadrant. Two touches in one quadrant return false, with the
// array only partly filled.
bool CSimpleCalibrationDialog::SortCorners(std::array<int, 4>& outByQuadrant) const {
    SInt32 minX = mPoints[0].h, maxX = minX, minY = mPoints[0].v, maxY = minY;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, mPoints[std::size_t(i)].h);
        maxX = std::max(maxX, mPoints[std::size_t(i)].h);
        minY = std::min(minY, mPoints[std::size_t(i)].v);
        maxY = std::max(maxY, mPoints[std::size_t(i)].v);
    }
    const SInt32 cx = minX + (maxX - minX) / 2;
    const SInt32 cy = minY + (maxY - minY) / 2;
    outByQuadrant.fill(-1);
    for (int i = 0; i < 4; ++i) {
        const int q = Quadrant(mPoints[std::size_t(i)], cx, cy);
        if (outByQuadrant[std::size_t(q)] >= 0) return false;
        outByQuadrant[std::size_t(q)] = i;
    }
    // Four points without a shared quadrant fill all four, so no -1 is left for the caller.
    return true;
}

// Rebuilds the mapping from the first count points and reports whether the mapper could finalize
// it. It starts again from mPoints each time, so a batch taken again replaces its old values.
bool CSimpleCalibrationDialog::Validate(SInt32 count) {
    CProjectorMapperBase& mapper = mMapper.Chosen();
    const Rect screen = mDevice != nullptr ? mDevice->gdRect : Rect{0, 0, 0, 0};
    const SPoint32 corners[4] = {{screen.left, screen.top},
                                 {screen.left, screen.bottom},
                                 {screen.right, screen.top},
                                 {screen.right, screen.bottom}};
    // Only the four screen corners are set here; points from the fifth on get a board position
    // alone.
    for (int i = 0; i < 4; ++i) {
        mapper.mScreenPoints[i] = corners[i];
        mapper.mFinalized = false;
    }
    std::array<int, 4> byQuadrant{};
    if (!SortCorners(byQuadrant)) return false;
    // Board corners in the screen corners' order: left-top, left-bottom, right-top, right-bottom.
    const int order[4] = {0, 2, 1, 3};
    for (int i = 0; i < 4; ++i) mapper.mBoardPoints[i] = mPoints[std::size_t(byQuadrant[std::size_t(order[i])])];
    // Later points are not sorted, so they count in the order they were touched.
    for (SInt32 i = 4; i < count; ++i) mapper.mBoardPoints[i] = mPoints[std::size_t(i)];
    mapper.mNumPoints = count;
    mapper.mValid = true;
    // Cleared again, as the board points have changed, before FinalizeMapping is asked for a
    // result.
    mapper.mFinalized = false;
    mapper.SetModified(true);
    return mapper.FinalizeMapping() && mapper.mFinalized;
}

// The instruction picture and the view over it (the next point's number and
// Cancel) share one origin, so the number and the button sit where the
// picture leaves room for them.
void CSimpleCalibrationDialog::ShowSplash(ResIDT picture, SInt32 left, SInt32 top) {
    if (auto* splash = dynamic_cast<CPicture*>(FindPaneByID(kSplashID))) {
        splash->SetPictureID(picture);
        // Moved without a redraw; both callers refresh once everything is in place.
        splash->PlaceInSuperFrameAt(left, top, false);
    }
    if (LPane* instructions = FindPaneByID(kInstructionsID)) instructions->PlaceInSuperFrameAt(left, top, false);
}

SPoint32 CSimpleCalibrationDialog::FrameCentre() {
    Rect frame;
    CalcLocalFrameRect(frame);
    return {frame.left + (frame.right - frame.left) / 2, frame.top + (frame.bottom - frame.top) / 2};
}

void CSimpleCalibrationDialog::DisplayFullSplash() {
    const SPoint32 centre = FrameCentre();
    ShowSplash(PICT_FullInstructions, centre.h - kFullSplashSize.width / 2, centre.v - kFullSplashSize.height / 2);
    // The number and the button are placed to suit the full picture, and get other places with the
    // short one.
    if (LPane* number = FindPaneByID(kNumberID)) number->PlaceInSuperFrameAt(392, 44, false);
    if (LPane* cancel = FindPaneByID(kPaneID_CancelButton)) cancel->PlaceInSuperFrameAt(407, 129, false);
    Refresh();
}

void CSimpleCalibrationDialog::DisplayAbbrevSplash() {
    Refresh();
    const SPoint32 centre = FrameCentre();
    // Half of a 100 by 150 area is taken off the centre: a 1024 by 768 frame puts the origin at
    // (462, 309).
    ShowSplash(PICT_ShortInstructions, centre.h - 50, centre.v - 75);
    if (LPane* number = FindPaneByID(kNumberID)) number->PlaceInSuperFrameAt(0, 35, false);
    if (LPane* cancel = FindPaneByID(kPaneID_CancelButton)) cancel->PlaceInSuperFrameAt(14, 117, false);
    Refresh();
}
