// The application's one board manager. It owns the live page and the board
// configuration: samples of the configured board become live ink (or points
// for a projector calibration), board buttons and pen changes become the
// application's actions, and the application's requests go to every
// configured board. It runs the configuration and hardware calibration
// commands, applies a chosen board, and carries the link with the Merrowind
// panel application, whose events it handles on the main thread.
#pragma once

#include <sys/types.h>

#include <deque>
#include <memory>
#include <string>
#include <utility>

#include "ALiveInkSink.h"
#include "CBoard.h"
#include "CBoardConfiguration.h"
#include "CBoardIdentifier.h"
#include "CMerrowindCommunication.h"
#include "CPenList.h"
#include "CPortNode.h"
#include "CStreamable.h"
#include "IMerrowindHost.h"
#include "LListener.h"
#include "LPeriodical.h"
#include "MacOS102Shm.h"
#include "SensorSearch.h"
#include "ViewMessages.h"
#include "WhiteboardServices.h"

class CPhysicalBoard;
class CVirtualBoard;
class LCommander;

class CWhiteboard : public CBoard,
                    public CStreamable,
                    public LListener,
                    public LPeriodical,
                    public IMerrowindHost,
                    public ABoardConfigurationOwner,
                    public APanelPortLink,
                    public ALiveInkSink {
public:
    // The panel link's folder and the segment's key can be moved for tests.
    explicit CWhiteboard(std::string panelFolder = CMerrowindCommunication::kDefaultFolder,
                         key_t shmKey = MacOS102Shm::kDefaultKey);
    ~CWhiteboard() override;
    CWhiteboard(const CWhiteboard&) = delete;
    CWhiteboard& operator=(const CWhiteboard&) = delete;

    void SetServices(const SWhiteboardServices& services);
    // The set given last, with the stand-ins in place of the members it left nil.
    const SWhiteboardServices& GetServices() const { return mServices; }
    // Configuring and calibrating need the board selection and calibration dialogs; false while none are given.
    bool HasDialogs() const;

    // Requests to every configured board.
    void SetBoardColor(int penKind);
    void WakeUp();
    void BoardSound(int sound);
    void ErrorSound();
    void SetProjectionMode(bool on);
    virtual void Suspend(bool suspend);
    virtual void Resume();
    virtual void NotifyTouchStripEnabled(bool enabled);

    bool HaveBoards() const { return mConfiguration.GetFirstBoard() != nullptr; }
    // A copy of the configured board's identifier; kind 0 without a board.
    virtual CBoardIdentifier GetBoardIdentifier();
    // Raw board coordinates to board coordinates through the configured board.
    void ConvertRawTouchCoord(int& x, int& y);
    // The light-sensor search on the configured light-sensing board; false
    // when there is none, and the callback is then never called.
    bool BeginSkyrenderSearch(SensorSearchCallback callback, void* context);
    // The caller's searches forget its callback and end.
    void EndSkyrenderSearch(void* context);

    // The configuration and hardware calibration commands.
    void ConfigureBoard(LCommander* super);
    void CalibrateHardware(LCommander* super);
    // Makes the record (taken over) the one configured board.
    void ApplyBoard(CVirtualBoard* record, bool sameMetrics, bool fromMainThread) override;

    // The board-ready and projector-on steps.
    void SetBoardStatusReady();
    void PerformProjection();

    void PerformDuringNextIdle(MessageT message, void* parameter);

    // Publishes the configured board's port ("*" for none) to outside readers.
    void WriteShm() override;
    // Asks the panel application for the configured board's size at start-up.
    bool SendReleaseCommandOnStartUp();

    CPenList& GetLivePage() { return mLivePage; }
    CBoardConfiguration& GetBoardConfiguration() { return mConfiguration; }
    CMerrowindCommunication* GetPanelLink() const { return mLink.get(); }
    const std::string& GetProjectionText() const { return mProjectionText; }
    MacOS102Shm* GetSharedMemory() const { return mShm.get(); }

    bool IsCalibrating() const { return mCalibrating; }
    void SetCalibrating(bool calibrating) { mCalibrating = calibrating; }
    OSType GetPenLineType() const { return mPenLineType; }
    void SetPenLineType(OSType type) { mPenLineType = type; }
    SInt32 GetSnapshotChangeCount() const { return mSnapshotChangeCount; }
    void SetSnapshotChangeCount(SInt32 count) { mSnapshotChangeCount = count; }

    // The configured record's samples: points while a calibration collects them, else live ink.
    void TakePenSample(const CPenPosition& sample) override;
    void ListenToMessage(MessageT message, void* parameter) override;
    void SpendTime(const EventRecord& event) override;
    // Only pairs waiting for the next idle call need time.
    UInt32 TicksUntilWanted() override { return mDeferred.empty() ? kNoDeadline : 0; }
    void InitializeSelf() override {}
    void SynchronizeSelf() override;

    // The panel link's events, on the main thread.
    bool IsKnownPort(const std::string& device) override;
    void SetMerrowindRunning(bool running) override;
    void AddMerrowindBoard(const MerrowindBoard& board) override;
    void TakeMerrowindBoard(const MerrowindBoard& board, bool atStartUp, const std::string& projectionText) override;
    // Gives a handed-over port back to the panel application.
    bool SendBoardAvailable(std::string_view portName) override;

private:
    void AddLiveSample(const CPenPosition& sample);
    void HandleAnnotateButton();
    // A board of a panel event on a new port node of its own.
    CPhysicalBoard* CreatePortNodeWithData(const MerrowindBoard& board, bool handedOver);
    bool IsConfigured(CVirtualBoard* record) const;
    // The chosen record becomes the configured board.
    void InstallRecord(CVirtualBoard* record);
    void TakeRecordMetrics(CVirtualBoard& record);
    static std::string PortNameOf(CPhysicalBoard* board);

    AWhiteboardApplication& App() { return *mServices.application; }
    AWhiteboardProjector& Projector() { return *mServices.projector; }
    AWhiteboardSettings& Settings() { return *mServices.settings; }
    AWhiteboardDialogs& Dialogs() { return *mServices.dialogs; }

    SWhiteboardServices mServices;
    SInt32 mSnapshotChangeCount = -1;
    CPenList mLivePage;
    CBoardConfiguration mConfiguration;
    bool mCalibrating = false;
    OSType mPenLineType = kPenLineThin;
    std::deque<std::pair<MessageT, void*>> mDeferred;
    std::string mProjectionText;
    // Declared last: at destruction the segment says "*" and the link tells
    // the panel application to rescan before the boards go.
    std::unique_ptr<MacOS102Shm> mShm;
    std::unique_ptr<CMerrowindCommunication> mLink;
};
