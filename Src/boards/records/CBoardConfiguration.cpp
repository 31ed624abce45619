/*
 * Owns the list of board records and reacts to two port manager messages. A new port node whose
 * port name a record remembers is given probe bits, so that boards are looked for on it. A board
 * offered later goes through TakeOfferedBoard, which either wraps it in a new record for the owner
 * to apply or hands it to the record that waits for it. Both paths run through ListenToMessage, so
 * they work only between StartChecking and StopChecking. The records are saved behind the default
 * metrics and a count.
 */
#include "CBoardConfiguration.h"

#include <algorithm>
#include <memory>

#include "BoardKinds.h"
#include "CPhysicalBoard.h"
#include "CPortManager.h"
#include "CPortNode.h"
#include "CVirtualBoard.h"
#include "LException.h"
#include "LStream.h"

namespace {

// The fewest bytes a record takes in the stream (a version word and an empty
// descriptor, the offset, the identifier words and a metrics version word):
// a count of records is checked against what remains before any is read.
constexpr SInt32 kSmallestRecord = 4 + 16 + 8 + 8 + 4;

}  // namespace

CBoardConfiguration::CBoardConfiguration(ABoardConfigurationOwner* owner) : mOwner(owner) { StartChecking(); }

CBoardConfiguration::~CBoardConfiguration() {
    StopChecking();
    // Another source may have been set since, so the manager's pointer is cleared only when it
    // still names this object.
    if (CPortManager* manager = CPortManager::GetPortManager(); manager && manager->GetActiveBoardSource() == this)
        manager->SetActiveBoardSource(nullptr);
    DeleteBoards();
}

void CBoardConfiguration::StartChecking() {
    if (CPortManager* manager = CPortManager::GetPortManager()) manager->AddListener(this);
}

void CBoardConfiguration::StopChecking() {
    if (CPortManager* manager = CPortManager::GetPortManager()) manager->RemoveListener(this);
}

void CBoardConfiguration::AddBoard(CVirtualBoard* record) {
    if (record) mBoards.push_back(record);
}

void CBoardConfiguration::DeleteBoards() {
    std::vector<CVirtualBoard*> records;
    // The list is emptied before the first record goes: deleting a record stops its board, and
    // anything that looks at the list meanwhile finds no half-deleted records.
    records.swap(mBoards);
    for (CVirtualBoard* record : records) delete record;
}

void CBoardConfiguration::ListenToBoards(LListener* listener, ALiveInkSink* inkSink) {
    // Reaches only the records now in the list; one added later needs another call.
    for (CVirtualBoard* record : mBoards) {
        record->AddListener(listener);
        record->SetLiveInkSink(inkSink);
    }
}

void CBoardConfiguration::BoardMessage(long message, void* parameter) {
    for (CVirtualBoard* record : mBoards) record->BoardMessage(message, parameter);
}

bool CBoardConfiguration::HavePointerOnlyBoard() const {
    return std::any_of(mBoards.begin(), mBoards.end(),
                       [](CVirtualBoard* record) { return record->MovesPointerOnly(); });
}

bool CBoardConfiguration::HaveActiveBoard() const {
    return std::any_of(mBoards.begin(), mBoards.end(), [](CVirtualBoard* record) {
        return record->GetPhysicalBoard() && record->GetPhysicalBoard()->Ready();
    });
}

bool CBoardConfiguration::HaveSelfAligningBoard() const {
    return std::any_of(mBoards.begin(), mBoards.end(), [](CVirtualBoard* record) { return record->AlignsItself(); });
}

CVirtualBoard* CBoardConfiguration::FindVirtualBoardForPhysicalBoard(CPhysicalBoard* board, bool strict) {
    for (CVirtualBoard* record : mBoards)
        if (!record->GetPhysicalBoard() && record->BoardMatch(board, strict)) return record;
    return nullptr;
}

void CBoardConfiguration::CheckNewPortNode(CPortNode* node) {
    if (mBoards.empty() || !node) return;
    bool anyWaiting = false;
    bool anyMatch = false;
    for (CVirtualBoard* record : mBoards) {
        if (!record->GetPhysicalBoard()) anyWaiting = true;
        if (record->PortMatch(node->GetPort())) anyMatch = true;
    }
    // Nothing is added to the node when every record has its board or no record knows this port's
    // name.
    if (!anyWaiting || !anyMatch) return;
    node->AddProducts(BoardKinds::AllProbeBits());
    for (CVirtualBoard* record : mBoards)
        node->AddProducts(BoardKinds::Of(record->GetBoardIdentifier().GetKind()).mProbeBit);
}

void CBoardConfiguration::ListenToMessage(MessageT message, void* parameter) {
    switch (message) {
        case msg_PortNodeCreated:
            CheckNewPortNode(static_cast<CPortNode*>(parameter));
            return;
        case msg_OfferBoard:
            // The parameter is the address of the sender's own pointer, so clearing that pointer
            // tells the sender that the board was taken.
            if (auto** offered = static_cast<CPhysicalBoard**>(parameter); offered && *offered)
                TakeOfferedBoard(*offered);
            return;
        default:
            return;
    }
}

void CBoardConfiguration::TakeOfferedBoard(CPhysicalBoard*& offered) {
    CPhysicalBoard* board = offered;
    CPortManager* manager = CPortManager::GetPortManager();
    ABoardRecordHost& projector = GetBoardRecordHost();

    // No board configured, or any board may be adopted: this one becomes the
    // configured board.
    const bool previous = manager ? manager->GetPreviousflag() : true;
    // Without a manager the flag counts as true. With one record and the flag true, the board must
    // match that record further down; with the flag false it is taken here whatever its port.
    if (mBoards.empty() || !previous) {
        // Thrown before anything has changed, so the offered pointer still holds the board.
        if (!mOwner) Throw_(err_NilPointer);
        if (!mBoards.empty()) board->SwitchOutOfCheckingMode();
        auto* record = new CVirtualBoard(board, 0, 0);
        offered = nullptr;
        mOwner->ApplyBoard(record, false, true);
        // The application now works with a board on its own ports.
        if (manager) manager->SetMerrowindRunningFlag(false);
        if (board->NeedsAutomaticProjection()) projector.SetProjectorAutomatic(true);
        return;
    }

    // Otherwise only the remembered record of the board's port takes it.
    CVirtualBoard* record = FindVirtualBoardForPhysicalBoard(board, true);
    // The offered pointer is left as it was, which shows that nobody here took the board.
    if (!record) return;
    board->Start(true);
    record->AdoptBoard(board);
    offered = nullptr;
    // Switched off first so that a setting left by an earlier board does not outlast it; the next
    // line turns it on again for a board that needs it.
    projector.SetProjectorAutomatic(false);
    if (board->NeedsAutomaticProjection()) projector.SetProjectorAutomatic(true);
    if (manager) manager->KillAllNodesExcept(board);
    if (mOwner) mOwner->WriteShm();
}

void CBoardConfiguration::InitializeSelf() {
    DeleteBoards();
    mDefaultMetrics.InitializeSelf();
}

void CBoardConfiguration::StreamSelf(const CStreamData& data) {
    LStream& stream = *data.mStream;
    if (data.mIsWriting) {
        mDefaultMetrics.StreamOut(stream, false);
        stream << SInt32(mBoards.size());
        for (CVirtualBoard* record : mBoards) record->StreamOut(stream, false);
        return;
    }
    mDefaultMetrics.StreamIn(stream, false);
    SInt32 count = 0;
    stream >> count;
    // The smallest record is 40 bytes, so with 100 bytes left a count of 2 passes and a count of 3
    // throws before any record is made. Dividing what remains, rather than multiplying the count,
    // also avoids overflow.
    if (count < 0 || count > stream.GetRemaining() / kSmallestRecord) Throw_(eofErr);
    // Records join the list only once all of them were read.
    std::vector<std::unique_ptr<CVirtualBoard>> records;
    for (SInt32 i = 0; i < count; ++i) {
        auto record = std::make_unique<CVirtualBoard>();
        record->StreamIn(stream, false);
        records.push_back(std::move(record));
    }
    for (auto& record : records) mBoards.push_back(record.release());
}
