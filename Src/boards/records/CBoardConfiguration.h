// The configured boards, kept in the preferences: a list of board records
// (the first is the configured board) and the geometry the live page takes.
// It listens to the port manager: it prepares new port nodes for probing
// when a record waits for its board, adopts offered boards into their
// records, or makes an offered board the configured one.
#pragma once

#include <vector>

#include "CBoardMetrics.h"
#include "CPortManager.h"
#include "CStreamable.h"
#include "LBroadcaster.h"
#include "LListener.h"

class ALiveInkSink;
class CPhysicalBoard;
class CPortNode;
class CVirtualBoard;

// What the configuration needs of the board manager that owns it.
class ABoardConfigurationOwner {
public:
    virtual ~ABoardConfigurationOwner() = default;
    // Makes the record the one configured board; the manager takes the record.
    virtual void ApplyBoard(CVirtualBoard* record, bool sameMetrics, bool fromMainThread) = 0;
    // Publishes the configured board's port to outside readers.
    virtual void WriteShm() = 0;
};

class CBoardConfiguration : public LListener, public LBroadcaster, public CStreamable, public AActiveBoardSource {
public:
    // Default metrics, no records; listens to the application's port manager
    // (CPortManager::GetPortManager), when there is one.
    explicit CBoardConfiguration(ABoardConfigurationOwner* owner = nullptr);
    ~CBoardConfiguration() override;
    CBoardConfiguration(const CBoardConfiguration&) = delete;
    CBoardConfiguration& operator=(const CBoardConfiguration&) = delete;

    // Without an owner an offered board that would be applied throws
    // err_NilPointer.
    void SetOwner(ABoardConfigurationOwner* owner) { mOwner = owner; }

    void StartChecking();
    void StopChecking();

    // Takes the record.
    void AddBoard(CVirtualBoard* record);
    void DeleteBoards();
    // The listener hears every record's messages, and the sink takes their samples.
    void ListenToBoards(LListener* listener, ALiveInkSink* inkSink);
    void BoardMessage(long message, void* parameter);

    // A board that moves the pointer only, or one that aligns itself, is
    // among the records.
    bool HavePointerOnlyBoard() const;
    bool HaveActiveBoard() const override;
    bool HaveSelfAligningBoard() const;
    CVirtualBoard* FindVirtualBoardForPhysicalBoard(CPhysicalBoard* board, bool strict);
    // A new port that a waiting record used is probed for every kind.
    void CheckNewPortNode(CPortNode* node);

    const std::vector<CVirtualBoard*>& GetBoards() const { return mBoards; }
    // The configured board, or nil.
    CVirtualBoard* GetFirstBoard() const { return mBoards.empty() ? nullptr : mBoards.front(); }
    CBoardMetrics& GetDefaultMetrics() { return mDefaultMetrics; }

    void ListenToMessage(MessageT message, void* parameter) override;
    void InitializeSelf() override;
    void StreamSelf(const CStreamData& data) override;

private:
    void TakeOfferedBoard(CPhysicalBoard*& offered);

    CBoardMetrics mDefaultMetrics;
    std::vector<CVirtualBoard*> mBoards;
    ABoardConfigurationOwner* mOwner;
    bool mChecking = false;
};
