#include "LWindow.h"

#include <QGuiApplication>
#include <QImage>
#include <QRegion>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "APumpedWindows.h"
#include "EventPump.h"
#include "LStream.h"
#include "LWindowWidget.h"
#include "MacRoman.h"
#include "ProductIdentity.h"
#include "QDGuards.h"
#include "QDPort.h"
#include "UReanimator.h"

std::vector<LWindow*> LWindow::sWindowList;
UInt32 LWindow::sNextWindowID = 1;

namespace {

// The windows, front to back, as the event pump asks after them.
class PumpedWindowList final : public APumpedWindows {
public:
    bool FindWindowToUpdate(UInt32& outWindowID) const override {
        for (LWindow* window : LWindow::GetWindowList()) {
            if (window->HasUpdate()) {
                outWindowID = window->GetWindowID();
                return true;
            }
        }
        return false;
    }

    void FlushAll() override { LWindow::FlushAllWindows(); }

    bool GlobalToWindowPort(GrafPtr inPort, Point& ioPoint) const override {
        LWindow* window = LWindow::FetchWindowObjectForPort(inPort);
        if (window == nullptr) {
            return false;
        }
        window->GlobalToPortPoint(ioPoint);
        return true;
    }
};

PumpedWindowList sPumpedWindows;

Qt::WindowFlags FlagsFor(UInt32 inAttributes) {
    Qt::WindowFlags flags = Qt::Window;
    if (inAttributes & (windAttr_Utility | windAttr_Floating)) {
        flags = Qt::Tool | Qt::WindowStaysOnTopHint;
    } else if (inAttributes & windAttr_Modal) {
        flags = Qt::Dialog;
    }
    if (inAttributes & windAttr_NoActivates) flags |= Qt::WindowDoesNotAcceptFocus;
    if (!(inAttributes & windAttr_CloseBox)) {
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    } else if (!(inAttributes & windAttr_Resizable)) {
        // A window of one size has nothing to maximise.
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (!(inAttributes & (windAttr_Modal | windAttr_Utility | windAttr_Floating)))
            flags |= Qt::WindowMinimizeButtonHint;
    }
    return flags;
}

// On Wayland a title ends in the program's name ("lesson1 — Corvane"), as the X11 window manager shows it: where the
// compositor draws no title bar (weston), Qt draws one of its own from the window's title alone, and adds the name
// only to what goes to the compositor, no second time to a title that ends in it.
QString TitleText(ConstStringPtr inTitle) {
    const std::string utf8 = MacRoman::ToUtf8(std::string_view(reinterpret_cast<const char*>(inTitle + 1), inTitle[0]));
    const QString title = QString::fromStdString(utf8);
    const QString program = QString::fromStdString(ProductIdentity::Get().mName);
    if (LWindowWidget::PlatformReportsPositions() || title.isEmpty() || program.isEmpty() || title.endsWith(program))
        return title;
    return title + QStringLiteral(" \u2014 ") + program;
}

// Qt puts the unsaved-changes mark where "[*]" stands, first, as desktops show it; a "[*]" of the title's
// own is written twice.
QString MarkableTitleText(ConstStringPtr inTitle) {
    return QStringLiteral("[*]") + TitleText(inTitle).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
}

// No screen is wider or taller: a window of a view resource stays within it.
constexpr int kMaxWindowSide = 8192;

}  // namespace

LWindow::LWindow(LCommander* inSuper, const Rect& inBounds, ConstStringPtr inTitle, UInt32 inAttributes)
    : LCommander(inSuper), mAttributes(inAttributes), mWindowID(sNextWindowID++) {
    mVisible = ETriState::Off;
    mActive = ETriState::Off;
    mEnabled = ETriState::On;
    const SInt16 width = SInt16(std::max(1, inBounds.right - inBounds.left));
    const SInt16 height = SInt16(std::max(1, inBounds.bottom - inBounds.top));
    mFrameSize = {width, height};
    mImageSize = {width, height};
    mFrameLocation = {0, 0};
    mImageLocation = {0, 0};
    CalcPortOrigin();
    mUpdateRgn = ::NewRgn();
    mDrawnRgn = ::NewRgn();
    if (inTitle != nullptr) {
        std::memcpy(mTitle, inTitle, std::size_t(inTitle[0]) + 1);
    }
    MakeBackingImage(width, height);
    mWidget = std::make_unique<LWindowWidget>(this, FlagsFor(inAttributes));
    mWidget->setWindowTitle(TitleText(mTitle));
    mWidget->setGeometry(QRect(LWindowWidget::FromGlobal(Point{inBounds.top, inBounds.left}), QSize(width, height)));
    mWidget->SetFixedContentSize(!(inAttributes & windAttr_Resizable));
    if (inAttributes & windAttr_NoActivates) {
        mWidget->setAttribute(Qt::WA_ShowWithoutActivating);
        mWidget->setFocusPolicy(Qt::NoFocus);
    }
    // Modal to its owner on the platform too: the compositor keeps it above and the owner takes no input.
    if (inAttributes & windAttr_Modal) mWidget->setWindowModality(Qt::WindowModal);
    sWindowList.push_back(this);  // behind the others until selected
    UEventPump::SetWindows(&sPumpedWindows);
}

LWindow::SWindowInfo LWindow::ReadWindowInfo(LStream& inStream) {
    SWindowInfo info;
    inStream.ReadPString(info.title);
    inStream >> info.attributes >> info.bounds;
    // The window's backing image is as large as its bounds.
    const int width = info.bounds.right - info.bounds.left;
    const int height = info.bounds.bottom - info.bounds.top;
    if (width < 0 || height < 0 || width > kMaxWindowSide || height > kMaxWindowSide) {
        Throw_(UReanimator::err_BadObjectStream);
    }
    return info;
}

LWindow::LWindow(LStream* inStream) : LWindow(LCommander::GetDefaultCommander(), ReadWindowInfo(*inStream)) {}

// A dialog's layout gives its size; where it opens is where the user looks, on the window it serves.
LWindow::LWindow(LCommander* inSuper, const SWindowInfo& inInfo)
    : LWindow(inSuper, inInfo.bounds, inInfo.title, inInfo.attributes) {
    if (HasAttribute(windAttr_Modal)) CentreOnOwner();
}

LWindow* LWindow::CreateWindow(ResIDT inID, LCommander* inSuper) {
    return UReanimator::CreateView<LWindow>(inID, nullptr, inSuper);
}

LWindow::~LWindow() {
    std::erase(sWindowList, this);
    // Panes go before the widget and the port they draw into.
    DeleteAllSubPanes();
    mWidget.reset();
    if (mPort != nullptr) {
        ::DisposePort(mPort);
    }
    ::DisposeRgn(mUpdateRgn);
    ::DisposeRgn(mDrawnRgn);
}

void LWindow::MakeBackingImage(SInt16 inWidth, SInt16 inHeight) {
    auto image = std::make_unique<QImage>(std::max<int>(1, inWidth), std::max<int>(1, inHeight), QImage::Format_RGB32);
    image->fill(Qt::white);
    if (mBackingImage) {
        // Keep what is drawn; the new area is invalidated by the resize.
        for (int y = 0; y < std::min(image->height(), mBackingImage->height()); ++y) {
            std::memcpy(image->scanLine(y), mBackingImage->constScanLine(y),
                        std::size_t(std::min(image->width(), mBackingImage->width())) * 4);
        }
    }
    if (mPort == nullptr) {
        mPort = ::CreatePortForImage(image.get());
    } else {
        ::SetPortImage(mPort, image.get());
    }
    mBackingImage = std::move(image);
}

QWidget* LWindow::GetWidget() const { return mWidget.get(); }

LWindow* LWindow::FetchWindowObject(UInt32 inWindowID) {
    for (LWindow* window : sWindowList) {
        if (window->mWindowID == inWindowID) {
            return window;
        }
    }
    return nullptr;
}

LWindow* LWindow::FetchWindowObjectForPort(GrafPtr inPort) {
    for (LWindow* window : sWindowList) {
        if (window->mPort == inPort) {
            return window;
        }
    }
    return nullptr;
}

LWindow* LWindow::FetchTopRegular() {
    for (LWindow* window : sWindowList) {
        if (window->IsVisible() && !window->HasAttribute(windAttr_Utility | windAttr_Floating)) {
            return window;
        }
    }
    return nullptr;
}

SInt16 LWindow::FindEventWindow(const EventRecord& inMacEvent, LWindow** outWindow) {
    // Mouse records from the windows name their window: on some platforms (Wayland) positions are only
    // what was asked for, never where windows really are.
    if (LWindow* window = FetchWindowObject(inMacEvent.message); window != nullptr && window->IsVisible()) {
        if (outWindow != nullptr) *outWindow = window;
        return inContent;
    }
    return FindWindow(inMacEvent.where, outWindow);
}

SInt16 LWindow::FindWindow(Point inGlobalPt, LWindow** outWindow) {
    // Floating and utility windows lie above the others.
    for (int floating = 1; floating >= 0; --floating) {
        for (LWindow* window : sWindowList) {
            if (!window->IsVisible() || window->HasAttribute(windAttr_Utility | windAttr_Floating) != bool(floating)) {
                continue;
            }
            Rect bounds;
            window->GetGlobalBounds(bounds);
            if (::PtInRect(inGlobalPt, &bounds)) {
                if (outWindow != nullptr) {
                    *outWindow = window;
                }
                return inContent;
            }
        }
    }
    if (outWindow != nullptr) {
        *outWindow = nullptr;
    }
    return inNoWindow;
}

void LWindow::GetGlobalBounds(Rect& outBounds) const {
    const Point topLeft = LWindowWidget::ToGlobal(mWidget->ContentGlobalTopLeft());
    outBounds = {topLeft.v, topLeft.h, SInt16(topLeft.v + mFrameSize.height), SInt16(topLeft.h + mFrameSize.width)};
}

void LWindow::GetGlobalFrame(Rect& outFrame) const {
    const QRect frame = mWidget->frameGeometry();
    const Point topLeft = LWindowWidget::ToGlobal(frame.topLeft());
    outFrame = {topLeft.v, topLeft.h, SInt16(topLeft.v + frame.height()), SInt16(topLeft.h + frame.width())};
}

void LWindow::DoSetBounds(const Rect& inBounds) {
    const SInt16 width = SInt16(inBounds.right - inBounds.left);
    const SInt16 height = SInt16(inBounds.bottom - inBounds.top);
    mWidget->SetContentGeometry(LWindowWidget::FromGlobal(Point{inBounds.top, inBounds.left}), QSize(width, height));
    AdaptToContentSize();  // a hidden widget may get no resize event
}

void LWindow::SetMinimumSize(SInt16 inWidth, SInt16 inHeight) {
    mWidget->SetMinimumContentSize(QSize(inWidth, inHeight));
    AdaptToContentSize();
}

// Qt keeps the widget within its minimum size: the panes follow what it made of a request.
void LWindow::AdaptToContentSize() {
    const QSize content = mWidget->ContentSize();
    AdaptToWidgetSize(SInt16(content.width()), SInt16(content.height()));
}

void LWindow::MoveWindowTo(SInt16 inLeft, SInt16 inTop) {
    Rect bounds;
    GetGlobalBounds(bounds);
    ::OffsetRect(&bounds, SInt16(inLeft - bounds.left), SInt16(inTop - bounds.top));
    DoSetBounds(bounds);
}

void LWindow::ResizeWindowBy(SInt16 inWidthDelta, SInt16 inHeightDelta) {
    Rect bounds;
    GetGlobalBounds(bounds);
    bounds.right = SInt16(bounds.right + inWidthDelta);
    bounds.bottom = SInt16(bounds.bottom + inHeightDelta);
    DoSetBounds(bounds);
}

void LWindow::ResizeWindowTo(SInt16 inWidth, SInt16 inHeight) {
    ResizeWindowBy(SInt16(inWidth - mFrameSize.width), SInt16(inHeight - mFrameSize.height));
}

void LWindow::AdaptToWidgetSize(SInt16 inWidth, SInt16 inHeight) {
    if (inWidth == mFrameSize.width && inHeight == mFrameSize.height) {
        return;
    }
    MakeBackingImage(inWidth, inHeight);
    const SInt16 dw = SInt16(inWidth - mFrameSize.width);
    const SInt16 dh = SInt16(inHeight - mFrameSize.height);
    ResizeImageBy(dw, dh, false);
    ResizeFrameBy(dw, dh, false);
    Refresh();
}

void LWindow::GlobalToPortPoint(Point& ioPoint) const {
    Rect bounds;
    GetGlobalBounds(bounds);
    ioPoint.h = SInt16(ioPoint.h - bounds.left);
    ioPoint.v = SInt16(ioPoint.v - bounds.top);
}

std::string LWindow::HelpTextAt(Point inPortPt) {
    const LPane* hit = FindDeepSubPaneContaining(inPortPt.h, inPortPt.v);
    for (const LPane* pane = hit; pane != nullptr; pane = pane->GetSuperView()) {
        std::string text = pane->GetHelpTextFor(*hit);
        if (!text.empty()) return text;
    }
    return {};
}

bool LWindow::HandleWheel(const SWheelEvent& inWheel) {
    LPane* hit = FindDeepSubPaneContaining(inWheel.wherePort.h, inWheel.wherePort.v);
    return hit != this && hit != nullptr && hit->HandleWheel(inWheel);
}

void LWindow::PortToGlobalPoint(Point& ioPoint) const {
    Rect bounds;
    GetGlobalBounds(bounds);
    ioPoint.h = SInt16(ioPoint.h + bounds.left);
    ioPoint.v = SInt16(ioPoint.v + bounds.top);
}

// ---- Showing and activation -----------------------------------------------------

void LWindow::SetOwnerWindow(LWindow* inOwner) {
    const UInt32 owner = inOwner != nullptr ? inOwner->mWindowID : 0;
    if (owner == mOwnerID) return;
    mOwnerID = owner;
    if (!IsVisible() || owner == 0) return;
    // An X window manager follows the owner a shown window names; elsewhere the platform takes a window's owner only
    // when the window is mapped: a shown one is shown anew above its owner.
    if (LWindowWidget::TakesOwnerWhileShown()) {
        TakeOwner();
        return;
    }
    mWidget->hide();
    TakeOwner();
    mWidget->ShowInPlace();
}

void LWindow::CentreOnOwner() {
    const LWindow* owner = FetchWindowObject(mOwnerID);
    if (owner == nullptr) owner = FetchFrontOwner(this);
    if (owner != nullptr) mWidget->CentreOn(*owner->mWidget);
}

void LWindow::KeepClearBelow(const LWindow& inOther) { mWidget->KeepClearBelow(*inOther.mWidget); }

// A palette, toolbar or dialog stands by its owner: the one it was given, else the front window.
void LWindow::TakeOwner() {
    LWindow* owner = FetchWindowObject(mOwnerID);
    if (owner == nullptr && HasAttribute(windAttr_Modal | windAttr_Floating | windAttr_Utility))
        owner = FetchFrontOwner(this);
    if (owner == this) owner = nullptr;
    mWidget->SetOwner(owner != nullptr ? owner->mWidget.get() : nullptr, HasAttribute(windAttr_Floating));
}

LWindow* LWindow::FetchFrontOwner(const LWindow* inExcept) {
    for (LWindow* window : sWindowList) {
        if (window != inExcept && window->IsVisible() && !window->HasAttribute(windAttr_Utility | windAttr_Floating)) {
            return window;
        }
    }
    return nullptr;
}

void LWindow::SetPlatformFullScreen(GDHandle inDevice) {
    QScreen* screen = LWindowWidget::ScreenOf(inDevice);
    if (screen == nullptr && inDevice != nullptr) screen = QGuiApplication::primaryScreen();
    mWidget->SetFullScreenOn(screen);
    // Where the platform reports places the window covers the display now, as it will once the platform has
    // made it full screen; elsewhere the compositor gives the size.
    if (inDevice != nullptr && LWindowWidget::PlatformReportsPositions()) DoSetBounds(inDevice->gdRect);
    AdaptToContentSize();
}

bool LWindow::IsPlatformFullScreen() const { return mWidget->IsFullScreenAsked(); }

GDHandle LWindow::GetPlatformDisplay() const {
    const QScreen* screen = mWidget->screen();
    if (screen == nullptr) return nullptr;
    const Point topLeft = LWindowWidget::ToGlobal(screen->geometry().topLeft());
    for (GDHandle device = GetDeviceList(); device != nullptr; device = GetNextDevice(device)) {
        if (device->gdRect.top == topLeft.v && device->gdRect.left == topLeft.h) return device;
    }
    return nullptr;
}

void LWindow::SetPlatformDisplay(GDHandle inDevice) {
    if (QScreen* screen = LWindowWidget::ScreenOf(inDevice); screen != nullptr && mWidget->windowHandle() != nullptr) {
        mWidget->windowHandle()->setScreen(screen);
    }
}

bool LWindow::PlatformReportsPositions() { return LWindowWidget::PlatformReportsPositions(); }

void LWindow::CoverDisplay(GDHandle inDevice) {
    if (inDevice == nullptr) inDevice = GetMainDevice();
    mWidget->setWindowFlag(Qt::FramelessWindowHint, true);
    mWidget->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    mWidget->setCursor(Qt::BlankCursor);
    if (inDevice != nullptr) DoSetBounds(inDevice->gdRect);
    // Changing the flags hides a window that was showing.
    if (IsVisible()) mWidget->show();
    Show();
    // The platform's full-screen state, which a window of one size keeps: a compositor that places windows itself
    // (Wayland) would otherwise put it below its panel, and what it shows would stand lower than asked for.
    SetPlatformFullScreen(inDevice);
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) mWidget->raise();
}

void LWindow::SetVisibleRegion(RgnHandle inPortRgn) {
    if (inPortRgn == nullptr) {
        mWidget->SetVisibleRegion(std::nullopt);
        return;
    }
    // The port's pixels sit below the window's menu bar.
    mWidget->SetVisibleRegion(RgnToQRegion(inPortRgn).translated(0, mWidget->ContentTop()));
}

void LWindow::Show() {
    if (mVisible == ETriState::On) {
        return;
    }
    TakeOwner();
    mVisible = ETriState::On;
    PassStateToSubPanes(EPaneState::Visible, true);
    mWidget->FitOnScreen();
    AdaptToContentSize();  // a hidden widget may get no resize event
    mWidget->ShowInPlace();
    Refresh();
}

void LWindow::Hide() {
    if (mVisible == ETriState::Off) {
        return;
    }
    const bool wasFront = IsActive();
    mVisible = ETriState::Off;
    PassStateToSubPanes(EPaneState::Visible, false);
    mWidget->HideInTurn();
    if (wasFront) {
        Deactivate();
        if (LWindow* next = FetchTopRegular()) {
            next->Activate();
        }
    }
}

void LWindow::Select() {
    auto it = std::find(sWindowList.begin(), sWindowList.end(), this);
    LWindow* oldFront = FetchTopRegular();
    if (it != sWindowList.end()) {
        sWindowList.erase(it);
    }
    sWindowList.insert(sWindowList.begin(), this);
    mWidget->raise();
    mWidget->activateWindow();
    if (oldFront != nullptr && oldFront != this && !HasAttribute(windAttr_Utility | windAttr_Floating)) {
        oldFront->Deactivate();
    }
    if (IsVisible()) {
        Activate();
    }
}

void LWindow::Unminimize() {
    if (mWidget->isMinimized()) mWidget->setWindowState(mWidget->windowState() & ~Qt::WindowMinimized);
}

void LWindow::Activate() {
    if (mActive == ETriState::On) {
        return;
    }
    mActive = ETriState::On;
    ActivateSelf();
    PassStateToSubPanes(EPaneState::Active, true);
    Refresh();
}

void LWindow::Deactivate() {
    if (mActive != ETriState::On) {
        return;
    }
    mActive = ETriState::Latent;
    DeactivateSelf();
    PassStateToSubPanes(EPaneState::Active, false);
    Refresh();
}

void LWindow::ActivateSelf() {
    if (HasAttribute(windAttr_Targetable) && !IsOnDuty()) {
        RestoreTarget();
    }
}

void LWindow::DeactivateSelf() {
    if (IsOnDuty() && GetSuperCommander() != nullptr) {
        SwitchTarget(GetSuperCommander());
    }
}

// ---- Clicks and closing -----------------------------------------------------------

void LWindow::HandleClick(const EventRecord& inMacEvent, SInt16 inPart) {
    if (inPart != inContent) {
        return;
    }
    if (!IsActive() && !HasAttribute(windAttr_Utility | windAttr_Floating)) {
        Select();
        return;  // the first click only brings the window forward
    }
    ClickInContent(inMacEvent);
}

void LWindow::ClickInContent(const EventRecord& inMacEvent) {
    SMouseDownEvent mouseDown;
    mouseDown.macEvent = inMacEvent;
    mouseDown.wherePort = inMacEvent.where;
    GlobalToPortPoint(mouseDown.wherePort);
    Click(mouseDown);
}

void LWindow::AttemptClose() {
    if (HasAttribute(windAttr_CloseBox)) {
        DoClose();
    }
}

void LWindow::DoClose() { delete this; }

StringPtr LWindow::GetDescriptor(Str255 outDescriptor) const {
    std::memcpy(outDescriptor, mTitle, std::size_t(mTitle[0]) + 1);
    return outDescriptor;
}

void LWindow::SetDescriptor(ConstStringPtr inDescriptor) {
    std::memcpy(mTitle, inDescriptor, std::size_t(inDescriptor[0]) + 1);
    mWidget->setWindowTitle(mMarksChanges ? MarkableTitleText(mTitle) : TitleText(mTitle));
}

void LWindow::SetModifiedMark(bool inModified) {
    if (!mMarksChanges) {
        mMarksChanges = true;
        mWidget->setWindowTitle(MarkableTitleText(mTitle));
    }
    if (mWidget->isWindowModified() != inModified) mWidget->setWindowModified(inModified);
}

// ---- Updates ---------------------------------------------------------------------

void LWindow::InvalPortRect(const Rect* inRect) { ::UnionRgn(mUpdateRgn, StNewRgn(*inRect), mUpdateRgn); }

void LWindow::InvalPortRgn(RgnHandle inRgn) { ::UnionRgn(mUpdateRgn, inRgn, mUpdateRgn); }

void LWindow::ValidPortRect(const Rect* inRect) { ::DiffRgn(mUpdateRgn, StNewRgn(*inRect), mUpdateRgn); }

bool LWindow::HasUpdate() const { return IsVisible() && !::EmptyRgn(mUpdateRgn); }

void LWindow::UpdatePort() {
    if (::EmptyRgn(mUpdateRgn)) {
        return;
    }
    GrafPtr savePort;
    ::GetPort(&savePort);
    // Taken first: drawing may invalidate again, for the next update.
    RgnHandle drawing = ::NewRgn();
    ::CopyRgn(mUpdateRgn, drawing);
    ::SetEmptyRgn(mUpdateRgn);
    struct Restore {
        GrafPtr port;
        RgnHandle rgn;
        ~Restore() {
            ::DisposeRgn(rgn);
            LPane::OutOfFocus(nullptr);
            ::SetPort(port);
        }
    } restore{savePort, drawing};
    if (FocusDraw()) {
        ::EraseRgn(drawing);  // the window's background under the panes
    }
    Draw(drawing);
}

void LWindow::ScrollPortPixels(const Rect& inPortRect, SInt16 inDh, SInt16 inDv) {
    const Rect image{0, 0, SInt16(mBackingImage->height()), SInt16(mBackingImage->width())};
    Rect area;
    if (!::SectRect(&inPortRect, &image, &area)) {
        return;
    }
    MoveImagePixels(area, inDh, inDv);
    // Pending updates inside move with the pixels they are for; the band the move uncovers joins them.
    const StNewRgn inside(area);
    StNewRgn pending, band(area);
    ::SectRgn(mUpdateRgn, inside, pending);
    ::OffsetRgn(pending, inDh, inDv);
    ::OffsetRgn(band, inDh, inDv);
    ::DiffRgn(inside, band, band);
    ::UnionRgn(pending, band, pending);
    ::SectRgn(pending, inside, pending);
    ::DiffRgn(mUpdateRgn, inside, mUpdateRgn);
    ::UnionRgn(mUpdateRgn, pending, mUpdateRgn);
    NoteDrawingAt(area);
}

void LWindow::MoveImagePixels(const Rect& inArea, SInt16 inDh, SInt16 inDv) {
    const int width = inArea.right - inArea.left - std::abs(inDh);
    const int rows = inArea.bottom - inArea.top - std::abs(inDv);
    if (width <= 0 || rows <= 0) {
        return;
    }
    const int fromLeft = inArea.left + std::max(0, -int(inDh));
    const int toLeft = inArea.left + std::max(0, int(inDh));
    const int fromTop = inArea.top + std::max(0, -int(inDv));
    const int toTop = inArea.top + std::max(0, int(inDv));
    // Rows are taken in the order that reads each before it is overwritten.
    for (int i = 0; i < rows; ++i) {
        const int row = inDv > 0 ? rows - 1 - i : i;
        const auto* from = reinterpret_cast<const QRgb*>(mBackingImage->constScanLine(fromTop + row)) + fromLeft;
        auto* to = reinterpret_cast<QRgb*>(mBackingImage->scanLine(toTop + row)) + toLeft;
        std::memmove(to, from, std::size_t(width) * sizeof(QRgb));
    }
}

void LWindow::NoteDrawingAt(const Rect& inPortRect) { ::UnionRgn(mDrawnRgn, StNewRgn(inPortRect), mDrawnRgn); }

void LWindow::FlushDrawing() {
    // Panes may draw at any time (live ink); what they were focused on goes to the screen.
    if (::EmptyRgn(mDrawnRgn)) {
        return;
    }
    if (mWidget->isVisible()) {
        // The port's pixels sit below the window's menu bar.
        mWidget->update(RgnToQRegion(mDrawnRgn).translated(0, mWidget->ContentTop()));
    }
    ::SetEmptyRgn(mDrawnRgn);
}

void LWindow::PaintNow() {
    UpdatePort();
    mWidget->repaint();
    QGuiApplication::sync();
}

void LWindow::FlushAllWindows() {
    for (LWindow* window : sWindowList) {
        window->FlushDrawing();
    }
}
