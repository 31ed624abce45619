#include "CProjectorLink.h"

#include <QGuiApplication>
#include <utility>

#include "AlertIDs.h"
#include "AlertSink.h"
#include "CBoardImage.h"
#include "CCorvaneDoc.h"
#include "CCorvaneSettings.h"
#include "CCorvaneSounds.h"
#include "CDashboard.h"
#include "COnscreenKeyboardWindow.h"
#include "CPenList.h"
#include "CWhiteboard.h"
#include "Diagnostics.h"
#include "DocumentMessages.h"
#include "EventPoster.h"
#include "EventPump.h"
#include "Events.h"
#include "LWindow.h"
#include "Pictures.h"
#include "QtDisplayList.h"
#include "ScreenChoice.h"
#include "Sounds.h"
#include "Ticks.h"
#include "UDesktop.h"
#include "UFrontProcess.h"
#include "UHiddenWindows.h"

CProjectorLink::CProjectorLink(LCommander& commander, ACorvaneDocHost& host, AApplicationControls& controls,
                               CWhiteboard& whiteboard)
    : mCommander(commander),
      mHost(host),
      mControls(controls),
      mWhiteboard(whiteboard),
      mProjector(std::make_unique<CProjector>(*this, *this)),
      mInputHost(controls, *mProjector) {
    SetBoardHost(&mInputHost);
    SetBoardRecordHost(this);
    mProjector->AddListener(&mClearOfDashboard);
    mProjector->SetKeyboardMaker([]() -> std::unique_ptr<AOnscreenKeyboard> {
        std::string whyNot;
        return std::make_unique<COnscreenKeyboardWindow>(EventPosting::OpenPoster(whyNot));
    });
}

CProjectorLink::~CProjectorLink() {
    if (&GetBoardRecordHost() == this) SetBoardRecordHost(nullptr);
    if (&GetBoardHost() == &mInputHost) SetBoardHost(nullptr);
}

// ---- the board engine's input thread

// Enabled long enough ago that the first press acts.
CProjectorLink::CInputHost::CInputHost(const AApplicationControls& controls, CProjector& projector)
    : mControls(controls), mProjector(projector), mButtonsEnabledTick(TickCount() - 60) {}

bool CProjectorLink::CInputHost::Pen_Interrupt(CPenPosition& sample) { return mProjector.Pen_Interrupt(sample); }

void CProjectorLink::CInputHost::TouchPad_Interrupt(int dx, int dy, bool button1, bool button2) {
    mProjector.TouchPad_Interrupt(dx, dy, button1, button2);
}

bool CProjectorLink::CInputHost::IsPrinting() { return mControls.IsPrinting(); }

UInt32 CProjectorLink::CInputHost::BoardButtonsEnabledTick() {
    return mButtonsEnabled ? mButtonsEnabledTick.load() : 0;
}

void CProjectorLink::CInputHost::SetBoardButtonsEnabled(bool enabled) {
    if (enabled && !mButtonsEnabled) mButtonsEnabledTick = TickCount();
    mButtonsEnabled = enabled;
}

bool CProjectorLink::CInputHost::IsFrontProcess() { return UFrontProcess::IsFront(); }

// ---- AProjectorHost

SProjectorSettings CProjectorLink::GetSettings() {
    const CProjectorPrefs& prefs = mHost.GetSettings().mProjector;
    SProjectorSettings settings;
    settings.projectorScreen = prefs.mProjectorDevice.GetDevice();
    settings.calibratedScreen = prefs.mCalibratedDevice.GetDevice();
    settings.mapper = prefs.mMapper;
    settings.keepCalibration = prefs.mKeepCalibration;
    settings.rememberMonitor = prefs.mRememberMonitor;
    settings.outsideStaysInk = prefs.mOutsideStaysInk;
    settings.dashboardCorner = prefs.mDashboardCorner;
    return settings;
}

void CProjectorLink::SaveCalibration(GDHandle screen, const CPolynomialOrQuadraticMapper& mapper,
                                     GDHandle calibratedScreen) {
    CProjectorPrefs& prefs = mHost.GetSettings().mProjector;
    prefs.mProjectorDevice.SetDevice(screen);
    prefs.mMapper = mapper;
    prefs.mCalibratedDevice.SetDevice(calibratedScreen);
    prefs.SetModified(true);
    mHost.ChangedPreferences();
}

bool CProjectorLink::WantsScreenChoice() {
    const UInt32 modifiers = GetCurrentKeyModifiers();
    return (modifiers & cmdKey) != 0 && (modifiers & optionKey) != 0 && !Button();
}

// Without a screen selection dialog the screen proposed (the remembered one, else the main screen) is taken.
bool CProjectorLink::ChooseScreen(GDHandle& ioScreen) {
    return !ScreenChoice::HasChooser() || ScreenChoice::Choose(ioScreen, false);
}

bool CProjectorLink::IsFrontApp() { return UFrontProcess::IsFront(); }

bool CProjectorLink::GetFrontProcess(SFrontProcess& outProcess) {
    const std::optional<UFrontProcess::SFrontWindow> front = UFrontProcess::OtherFrontWindow();
    if (!front) return false;
    outProcess.id = long(front->pid);
    outProcess.window = front->window;
    return true;
}

// This program's windows stay as they are: they were visible when the other program was recorded. The window
// raised to bring this program forward goes back below the window it stood below.
void CProjectorLink::SetFrontProcess(const SFrontProcess& process, bool) {
    UFrontProcess::Activate(UFrontProcess::SFrontWindow{process.window, std::uint32_t(process.id)});
    const UInt32 raised = std::exchange(mRaisedWindowID, 0);
    const std::uint32_t below = std::exchange(mRaisedBelow, 0);
    LWindow* window = LWindow::FetchWindowObject(raised);
    if (window != nullptr && window->IsVisible() && below != process.window) UFrontProcess::PutBelow(*window, below);
}

bool CProjectorLink::BringSelfToFront() {
    if (LWindow* front = UDesktop::FetchTopRegular()) {
        mRaisedWindowID = front->GetWindowID();
        mRaisedBelow = UFrontProcess::OtherWindowAbove(*front);
        UDesktop::SelectDeskWindow(front);
        // The presenter's click on the dashboard, which takes no focus, is what brings this program forward.
        UFrontProcess::ActivateOwn(*front);
    }
    // The desktop may refuse to hand over the focus without saying so: the pending action then runs
    // at the next framework step rather than never.
    UEventPump::PostFrameworkCall([this] { mProjector->ResumedApplication(); });
    return true;
}

bool CProjectorLink::SendToFrontDocument(CommandT command, void* param, bool ensure) {
    CCorvaneDoc* doc = CCorvaneDoc::FindFrontDoc();
    if (doc == nullptr && ensure) {
        mControls.OpenNewDocument();
        doc = CCorvaneDoc::FindFrontDoc();
    }
    return doc != nullptr && doc->ProcessCommand(command, param);
}

bool CProjectorLink::HasFrontDocument() { return CCorvaneDoc::FindFrontDoc() != nullptr; }

// Windows hidden for the picture (the dashboard) are gone from the screen once the window manager has taken their
// frames down: the server paints what they uncover as it does so. A window manager that never does still gets a
// picture taken, late.
Handle CProjectorLink::GrabScreen(GDHandle screen) {
    EventRecord none;
    WaitNextEvent(0, &none, 0, nullptr);
    QGuiApplication::sync();
    if (!UHiddenWindows::WaitUntilOffScreen(kHiddenWindowsGoneMs))
        LogDiagnostic("Projector: a hidden window is still on the screen as it is grabbed");
    return mControls.PictureOfScreen(screen);
}

// Only an X server lets the screen through where a window is cut away.
bool CProjectorLink::CoversShowTheScreen() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

void CProjectorLink::SnapFrontDocument(bool screenShot) {
    CCorvaneDoc* doc = CCorvaneDoc::FindFrontDoc();
    if (doc == nullptr) {
        mControls.OpenNewDocument();
        doc = CCorvaneDoc::FindFrontDoc();
    }
    if (doc == nullptr) return;
    if (screenShot) {
        doc->DoScreenShot();
    } else if (doc->CanSnap()) {
        doc->DoSnap();
    } else {
        mWhiteboard.ErrorSound();
    }
}

ADashboard* CProjectorLink::MakeDashboard() {
    auto* dashboard = dynamic_cast<CDashboard*>(LWindow::CreateWindow(CDashboard::PPob_Dashboard, &mCommander));
    if (dashboard == nullptr) return nullptr;
    dashboard->SetProjector(mProjector.get());
    dashboard->SetFrontDocumentFinder([]() -> LListener* { return CCorvaneDoc::FindFrontDoc(); });
    return dashboard;
}

// On a small screen the dashboard, above every window, would cover the title bar and the toolbar of a document
// window that reaches the top.
void CProjectorLink::KeepDocumentsClearOfDashboard() {
    const auto* dashboard = dynamic_cast<const CDashboard*>(mProjector->GetDashboard());
    CCorvaneDoc* doc = CCorvaneDoc::FindFrontDoc();
    if (dashboard == nullptr || doc == nullptr || doc->GetDocWindow() == nullptr) return;
    mClearOfDashboard.KeepClear(*doc->GetDocWindow(), *dashboard);
}

SInt16 CProjectorLink::MenuBarHeightOn(GDHandle screen) {
    return TestDeviceAttribute(screen, mainScreen) ? GetMBarHeight() : 0;
}

void CProjectorLink::DisposeScreen(Handle picture) { KillPicture(picture); }

OSType CProjectorLink::GetDocumentPenLineType() {
    const CCorvaneDoc* doc = CCorvaneDoc::FindFrontDoc();
    return doc != nullptr ? doc->GetPenLineType() : kPenLineThin;
}

void CProjectorLink::SetDocumentPenLineType(OSType lineType) {
    if (CCorvaneDoc* doc = CCorvaneDoc::FindFrontDoc()) doc->SetPenLineType(lineType);
}

// An annotation begins with its pen also where every palette showed that pen already.
void CProjectorLink::SelectPenKind(SInt32 penKind) {
    mControls.BroadcastGlobalColor(penKind);
    if (CCorvaneDoc* doc = CCorvaneDoc::FindFrontDoc()) doc->SelectPenTool(penKind);
}

void CProjectorLink::SuppressNextBoardDraw() { gHackSuppressBoardImageDraw = 1; }

void CProjectorLink::MakeASound(SInt32 sound) { CCorvaneSounds::MakeASound(sound); }

void CProjectorLink::Beep() { ::SysBeep(1); }

void CProjectorLink::ShowError(const std::string& text) {
    ParamLongText(text);
    StopAlert(ALRT_ProjectorFailed);
}

void CProjectorLink::UpdateDockItems() { mControls.UpdateDockItems(); }

// ---- AProjectorBoard

bool CProjectorLink::HaveActiveBoard() { return mWhiteboard.GetBoardConfiguration().HaveActiveBoard(); }

bool CProjectorLink::HavePointerOnlyBoard() { return mWhiteboard.GetBoardConfiguration().HavePointerOnlyBoard(); }

bool CProjectorLink::HaveSelfAligningBoard() { return mWhiteboard.GetBoardConfiguration().HaveSelfAligningBoard(); }

SInt32 CProjectorLink::GetPenKind() { return mWhiteboard.GetColor(); }

void CProjectorLink::SetPenKind(SInt32 penKind) { mWhiteboard.SetBoardColor(int(penKind)); }

void CProjectorLink::GetBoardSize(SInt32& outWidth, SInt32& outHeight) {
    const CBoardMetrics& metrics = mWhiteboard.GetLivePage().GetMetrics();
    outWidth = metrics.mWidth;
    outHeight = metrics.mHeight;
}

void CProjectorLink::ConvertRawTouchCoord(int& x, int& y) { mWhiteboard.ConvertRawTouchCoord(x, y); }

void CProjectorLink::NotifyTouchStripEnabled(bool enabled) { mWhiteboard.NotifyTouchStripEnabled(enabled); }
