/*
 * Loads a program into the board over the serial port, in stages: two binary boot blocks, a loader
 * and the program as text records, then a wait for the board's answer and a final quiet period.
 * Idle drives it from mStage and mStep, doing a small piece per step and returning when it has to
 * wait. Received bytes cross from the input handler through a queue of preallocated elements. Each
 * failure ends in Stop, which detaches the handler and drops the image, so Start can begin again
 * from the first block.
 */
#include "CLaserDSPDownload.h"

#include "CBoardHost.h"
#include "Handle.h"
#include "ResourceStore.h"
#include "StringListIDs.h"
#include "Ticks.h"
#include "WhiteboardTrace.h"

// Zero means not looked up yet; the first download built fills it, and later ones share the
// result.
ResIDT CLaserDSPDownload::sDSPCodeID = 0;

namespace {

constexpr UInt8 kSync = 0xFF;
constexpr UInt8 kEscape = 0x1B;
constexpr UInt8 kSendRecord = 'B';
constexpr UInt8 kGo = 'G';
constexpr UInt8 kRecordAccepted = 0xFF;
constexpr UInt8 kBoardAnswer = 0x87;
constexpr UInt16 kEndRecord = 1;
constexpr UInt16 kLoaderStart = 0x8000;
constexpr UInt16 kProgramStart = 0xFA10;
constexpr UInt32 kAnswerTicks = 60;
constexpr UInt32 kFinalAnswerTicks = 600;
constexpr UInt32 kVerifyTicks = 240;
constexpr UInt32 kDrainTicks = 600;  // a write that never drains fails the download
constexpr UInt32 kWorkTicks = 4;

// One received byte, carried in the element's link.
class CByteElement : public COSLink {
public:
    UInt8 mByte = 0;
};

// The signed difference keeps this right when the tick counter wraps: with a deadline of 0x10 and
// a count of 0xFFFFFFF8 it is -24, so not yet due.
bool Due(UInt32 tick) { return SInt32(TickCount() - tick) >= 0; }

}  // namespace

// ---- The download ----

void CDSPDownloadInputHandler::ParseData(unsigned char* data, int length) {
    for (int i = 0; i < length; ++i) mDownload->Response_Interrupt(data[i]);
}

CLaserDSPDownload::CLaserDSPDownload(CCarbonSerialPort* port) : mPort(port) {
    // The elements are made up front so that receiving a byte needs no allocation.
    for (int i = 0; i < kFreeBytes; ++i) mInput.FreeList().Enqueue(new CByteElement);
    mPort->SetInputHandler(new CDSPDownloadInputHandler(port, this));
    if (sDSPCodeID == 0) sDSPCodeID = GetDSPCodeResID();
}

CLaserDSPDownload::~CLaserDSPDownload() {
    // Stop returns early when nothing runs, so the handler and image are dropped here as well. The
    // elements go last, once the handler that fills them is detached.
    Stop();
    mPort->SetInputHandler(nullptr);
    ReleaseImage();
    mInput.DeleteElements();
}

ResIDT CLaserDSPDownload::GetDSPCodeResID() {
    ResIDT id = kDefaultProgram;
    if (Handle names = GetResource(kProgramResource, 1000)) {
        if (GetHandleSize(names) >= 2) {
            const auto* bytes = reinterpret_cast<const unsigned char*>(*names);
            // The id is stored low byte first: 0x34 then 0x12 names image 0x1234. The default
            // stands unless an image with that id exists.
            const ResIDT named = ResIDT(bytes[0] | (bytes[1] << 8));
            if (Handle program = GetResource(kImageResource, named)) {
                // The lookup only proves that the image is there; LoadImage fetches it again when
                // its stage begins.
                ReleaseResource(program);
                id = named;
            }
        }
        ReleaseResource(names);
    }
    return id;
}

bool CLaserDSPDownload::Start() {
    // A second call during a download changes nothing and reports success.
    if (mStage != kNotRunning) return true;
    if (mPort->OpenStatus() == kPortClosedInUse) mStatus = kPortInUse;
    if (mStatus == kReady) {
        // After a failed download the port has no handler: a retry brings it back.
        if (!mPort->GetInputHandler()) mPort->SetInputHandler(new CDSPDownloadInputHandler(mPort, this));
        mError.clear();
        mVerified = false;
        mNextStep = TickCount();
        mStage = kFirstBlock;
        mStep = 0;
        mRetries = 0;
        // The stage was set before the port starts, so a failed start has to put it back, or the
        // next Start would take the download for running.
        if (!mPort->Start()) {
            mStage = kNotRunning;
            mStatus = kPortLost;
            return false;
        }
        StartRepeating();
        BroadcastMessage(msg_DownloadStarted, this);
    }
    return mStatus == kReady;
}

void CLaserDSPDownload::Stop() {
    // This makes repeated calls harmless and keeps the stop message to one per download.
    if (mStage == kNotRunning) return;
    // The handler goes first so that it adds no bytes while the pending ones are released below.
    mPort->SetInputHandler(nullptr);
    StopRepeating();
    mStage = kNotRunning;
    mStep = 0;
    ReleaseImage();
    BroadcastMessage(msg_DownloadStopped, this);
    mInput.ReleaseAllPending();
    mStatus = kReady;
}

void CLaserDSPDownload::Fail(const std::string& why) {
    // The text outlives Stop, which sets the status back to ready; a failure is therefore told by
    // the error and not by the status. Start clears it.
    mError = why;
    WhiteboardTrace("<CLaserDSPDownload>" + why);
    Stop();
}

void CLaserDSPDownload::SpendTime(const EventRecord&) {
    const EPortRunStatus run = mPort->RunStatus();
    if (run == kPortTaken || run == kPortWriteFailed) {
        // Stop sets the status to ready, so the reason has to be stored after it.
        Stop();
        mStatus = run == kPortTaken ? kPortInUse : kPortLost;
        return;
    }
    Idle();
}

double CLaserDSPDownload::GetProgress() const {
    // The share of the current image sent is scaled into its stage's part of the whole: half of
    // the program gives 0.15 + 0.85 * 0.5 = 0.575. An empty size counts as zero instead of
    // dividing.
    const double f = mSize > 0 ? double(mPosition) / mSize : 0.0;
    switch (mStage) {
        case kSecondBlock:
            return 0.1 * f;
        case kLoaderStage:
            return 0.1 + 0.05 * f;
        case kProgramStage:
            return 0.15 + 0.85 * f;
        case kAwaitingAnswer:
        case kVerifying:
            return 1.0;
        default:
            return 0.0;
    }
}

// ---- Received bytes ----

void CLaserDSPDownload::Response_Interrupt(unsigned char b) {
    auto* element = mInput.FreeList().DequeueAs<CByteElement>();
    // With the free list used up the byte is dropped, since the queue has a fixed number of
    // elements.
    if (!element) return;
    element->mByte = b;
    mInput.Enqueue(element);
}

bool CLaserDSPDownload::InputWaiting() { return !mInput.IsEmpty(); }

unsigned char CLaserDSPDownload::NextChar() {
    auto* element = mInput.DequeueAs<CByteElement>();
    // Zero can also be a received byte, so callers ask InputWaiting first where the difference
    // matters.
    if (!element) return 0;
    const unsigned char b = element->mByte;
    mInput.FreeList().Enqueue(element);
    return b;
}

void CLaserDSPDownload::FlushInput() {
    while (InputWaiting()) NextChar();
}

// False while nothing has come; a byte that does not come in time fails.
bool CLaserDSPDownload::AwaitByte(UInt8& b) {
    // No deadline is checked here: the callers compare theirs when this returns false, and b is
    // then left as it was.
    if (InputWaiting()) {
        b = NextChar();
        return true;
    }
    return false;
}

// True once the expected byte has come; another byte, or none by the
// deadline, fails the download.
bool CLaserDSPDownload::AwaitAnswer(UInt8 expected, const std::string& who, const std::string& what) {
    UInt8 b = 0;
    // Input is looked at before the deadline, so an answer already queued counts even when this
    // call comes late.
    if (AwaitByte(b)) {
        if (b == expected) {
            // Only the handle is dropped. The position and size stay, because CompleteStage still
            // reports the progress of this image.
            ReleaseImage();
            return true;
        }
        Fail(who + " refused " + what);
    } else if (Due(mDeadline)) {
        Fail(who + " did not answer " + what);
    }
    return false;
}

// ---- Stages ----

bool CLaserDSPDownload::LoadImage(ResIDT id) {
    ReleaseImage();
    mImage = GetResource(kImageResource, id);
    mPosition = 0;
    mSize = mImage ? GetHandleSize(mImage) : 0;
    return mImage != nullptr;
}

void CLaserDSPDownload::ReleaseImage() {
    if (mImage) ReleaseResource(mImage);
    mImage = nullptr;
}

void CLaserDSPDownload::WriteByte(UInt8 b, bool dwell) {
    if (dwell) DSPText::Dwell(1);
    mPort->Write(b);
}

void CLaserDSPDownload::Idle() {
    const UInt32 start = TickCount();
    // Waits of up to two ticks are spun out here; a longer one, such as the 30 ticks after the
    // first sync byte, ends the call and is picked up by a later one. The work limit hands control
    // back even when every step is ready.
    while (mStage != kNotRunning && SInt32(mNextStep - start) <= 2 && TickCount() - start < kWorkTicks) {
        if (!Due(mNextStep)) continue;
        // These are compared after the step to see whether it moved. The position is needed
        // because sending a boot block stays in one step while its bytes go out.
        const SInt32 stage = mStage;
        const SInt32 step = mStep;
        const SInt32 position = mPosition;
        bool complete = false;
        switch (stage) {
            case kFirstBlock:
                complete = InitialDownload(kFirstBootBlock, kGo);
                if (complete) BroadcastMessage(msg_DownloadBootAccepted, this);
                break;
            case kSecondBlock:
                complete = InitialDownload(kSecondBootBlock, kSync);
                break;
            case kLoaderStage:
                complete = SecondaryDownload(kLoader, kLoaderStart, kBaud19200, true, kRecordAccepted);
                break;
            case kProgramStage:
                complete = SecondaryDownload(sDSPCodeID, kProgramStart, kBaud19200, false, kGo);
                if (complete) {
                    mPort->SetPortOptions(kBaud9600, true, kDataBits8, kParityNone, kStopBits1);
                    mPort->Write(kSync);
                    mPort->Idle();
                    // The next stage has no step of its own that sets a deadline, so it is set
                    // before the stage changes.
                    mDeadline = TickCount() + kFinalAnswerTicks;
                }
                break;
            case kAwaitingAnswer:
                if (Due(mDeadline)) {
                    Fail("the board did not answer after the download");
                    break;
                }
                // Other bytes are passed over, and the whole queue is emptied even after the
                // answer has been found.
                while (InputWaiting()) {
                    if (NextChar() == kBoardAnswer) {
                        mVerifyDeadline = TickCount() + kVerifyTicks;
                        complete = true;
                    }
                }
                break;
            case kVerifying:
                // This stage passes by time alone. The flag is set before Stop so that a listener
                // to the stop message already finds it.
                if (Due(mVerifyDeadline)) {
                    FlushInput();
                    mVerified = true;
                    Stop();
                }
                break;
            default:
                break;
        }
        if (complete) CompleteStage();
        // A step that is waiting for the board or the line ends this call.
        if (mStage == stage && mStep == step && mPosition == position && !complete) break;
    }
    if (mStage != kNotRunning && ProgressIsCurrent()) ReportProgress();
}

// A block or text stage reads the previous stage's position and size until its first step has loaded its own
// image; the final check has none and is whole.
bool CLaserDSPDownload::ProgressIsCurrent() const { return mStep != 0 || mStage >= kAwaitingAnswer; }

void CLaserDSPDownload::ReportProgress() {
    double progress = GetProgress();
    BroadcastMessage(msg_DownloadProgress, &progress);
}

// A stage can begin and end within one call on a busy machine, where the board's answers are waiting each time the
// stage looks: it reports where it ended before the next one begins.
void CLaserDSPDownload::CompleteStage() {
    ReportProgress();
    // The stage number is also the index of its caption, so the stages must stay consecutive and
    // in running order.
    ++mStage;
    mStep = 0;
    mNextStep = TickCount();
    std::string caption = ResourceStore::GetIndString(STRx_DownloadStages, SInt16(mStage));
    BroadcastMessage(msg_DownloadStatusText, &caption);
}

bool CLaserDSPDownload::InitialDownload(ResIDT resourceID, unsigned char expected) {
    // Taken anew on each call from the handle; only the step that sends the block's bytes uses it,
    // after step 0 has loaded the image.
    const unsigned char* bytes = mImage ? reinterpret_cast<const unsigned char*>(*mImage) : nullptr;
    mPort->Idle();
    switch (mStep) {
        case 0:
            if (!LoadImage(resourceID)) {
                Fail("boot block " + std::to_string(resourceID) + " is missing");
                return false;
            }
            // The reset comes before the line is set to 2400 baud, and the sync byte waits for the
            // next tick.
            mPort->SerialReset();
            mPort->SetPortOptions(kBaud2400, true, kDataBits8, kParityNone, kStopBits1);
            mNextStep = TickCount() + 1;
            mStep = 1;
            return false;
        case 1:
            WriteByte(kSync, true);
            mDeadline = TickCount() + kDrainTicks;
            mStep = 2;
            return false;
        case 2:
        case 4:
        case 6:
            // The even steps wait for the line to drain before the odd step that follows. The
            // answer deadline starts only then, so the time a block needs to leave at 2400 baud is
            // not taken from the board's time to answer.
            if (mPort->HasWritePending()) {
                if (Due(mDeadline)) Fail("the port does not send");
                return false;
            }
            if (mStep == 2) mNextStep = TickCount() + 30;
            if (mStep == 6) mDeadline = TickCount() + kAnswerTicks;
            ++mStep;
            return false;
        case 3: {
            FlushInput();
            const SInt32 words = mSize / 2;
            // The block is announced by its word count less one. For 1024 bytes that is 511, or
            // 0x1FF, so the three bytes are 0x09, 0x40 and 0xFF.
            WriteByte(UInt8((((words - 1) >> 8) & 0xFF) | 0x08), true);
            WriteByte(0x40, true);
            WriteByte(UInt8((words - 1) & 0xFF), true);
            mBlockChecksum = 0;
            mDeadline = TickCount() + kDrainTicks;
            mStep = 4;
            return false;
        }
        case 5:
            if (mPosition < mSize) {
                if (mPosition % 16 == 0) mPort->WriteToTerminal(nullptr, 0, const_cast<char*>(""), false, false);
                const UInt8 b = bytes[mPosition];
                // The sum is of 16-bit words, low byte first, and wraps at 65536: bytes 01 02 03
                // 04 give 0x0201 + 0x0403 = 0x0604, sent as 04 then 06.
                mBlockChecksum = UInt16(mBlockChecksum + ((mPosition & 1) ? b << 8 : b));
                WriteByte(b, true);
                // One byte goes per step, so a long block is spread over as many calls as the work
                // limit asks for.
                ++mPosition;
                mNextStep = TickCount();
                return false;
            }
            WriteByte(UInt8(mBlockChecksum & 0xFF), true);
            WriteByte(UInt8(mBlockChecksum >> 8), true);
            WriteByte(0x00, true);
            mDeadline = TickCount() + kDrainTicks;
            mStep = 6;
            return false;
        case 7:
            return AwaitAnswer(expected, "the boot loader", "block " + std::to_string(resourceID));
        default:
            return false;
    }
}

// Reads the header of the record at the current position; false (and the
// download failed) when it is not a sound record.
bool CLaserDSPDownload::ReadRecord() {
    const char* text = *mImage;
    if (!DSPText::RecordIsSound(text, mPosition, mSize)) {
        Fail("image " + std::to_string(mStage == kLoaderStage ? kLoader : sDSPCodeID) + " has a bad record at " +
             std::to_string(mPosition));
        return false;
    }
    // Kept so that a record the loader does not accept can be read and sent again from its
    // beginning.
    mRecordStart = mPosition;
    // One character is skipped to reach the byte count; each read then moves the offset on, so the
    // fields must be taken in this order. A count of 16 bytes makes 8 words.
    SInt32 at = mPosition + 1;
    mRecordBytes = DSPText::NextByte(text, &at);
    mRecordAddress = DSPText::MapAddress(DSPText::NextWord(text, &at));
    mRecordType = DSPText::NextByte(text, &at);
    mRecordWords = UInt16(mRecordBytes / 2);
    mRecordData = at;
    return true;
}

// Sends a text image record by record: step 2 announces a record, 3 waits for consent, 4 sends it,
// 5 judges the answer and returns to 2. The end record leaves this loop for step 6 by sending the
// start address.
bool CLaserDSPDownload::SecondaryDownload(ResIDT resourceID, UInt16 startAddress, CarbonSerialPortBaudRate baud,
                                          bool setBaud, unsigned char expected) {
    mPort->Idle();
    switch (mStep) {
        case 0:
            if (!LoadImage(resourceID) || !DSPText::GoToLineStart(*mImage, &mPosition, mSize)) {
                Fail("image " + std::to_string(resourceID) + " is missing or has no record");
                return false;
            }
            mNextStep = TickCount() + (setBaud ? 60 : 0);
            mStep = 1;
            return false;
        case 1:
            FlushInput();
            if (setBaud) mPort->SetPortOptions(baud, true, kDataBits8, kParityNone, kStopBits1);
            mNextStep = TickCount() + 1;
            mRetries = 0;
            mStep = 2;
            return false;
        case 2:
            // A byte left over from before would otherwise be taken as the answer to this record.
            FlushInput();
            if (!ReadRecord()) return false;
            mDeadline = TickCount() + kAnswerTicks;
            if (mRecordType == kEndRecord) {
                mPort->Write(kEscape);
                mPort->Write(kGo);
                // The address goes low byte first, so 0x8000 is sent as 00 then 80.
                mPort->Write(UInt8(startAddress & 0xFF));
                mPort->Write(UInt8(startAddress >> 8));
                mPort->Write(UInt8(0x00));
                mStep = 6;
                return false;
            }
            // The checksum covers address, word count and data. Address 0x8000 with the words
            // 0x1234 and 0x0001 gives 0x8002, then 0x9236, then 0x9237, sent as 37 then 92.
            mRecordChecksum = UInt16(mRecordAddress + mRecordWords);
            mPort->Write(kEscape);
            mPort->Write(kSendRecord);
            mStep = 3;
            return false;
        case 3: {
            UInt8 b = 0;
            if (AwaitByte(b)) {
                // A refusal at this point ends the download at once; only a record whose data has
                // been sent gets another try.
                if (b != kRecordAccepted) {
                    Fail("the loader refused a record");
                    return false;
                }
                mStep = 4;
                mNextStep = TickCount();
            } else if (Due(mDeadline)) {
                Fail("the loader did not take a record");
            }
            return false;
        }
        case 4: {
            const char* text = *mImage;
            mPort->Write(UInt8(mRecordAddress & 0xFF));
            mPort->Write(UInt8(mRecordAddress >> 8));
            mPort->Write(UInt8(mRecordWords & 0xFF));
            SInt32 at = mRecordData;
            for (int i = 0; i < mRecordWords; ++i) {
                const UInt16 word = DSPText::NextWord(text, &at);
                mRecordChecksum = UInt16(mRecordChecksum + word);
                mPort->Write(UInt8(word & 0xFF));
                mPort->Write(UInt8(word >> 8));
            }
            // The position moves to the next record before this one is accepted; step 5 moves it
            // back if the record has to be repeated.
            mPosition = at;
            if (!DSPText::GoToLineStart(text, &mPosition, mSize)) {
                Fail("image " + std::to_string(resourceID) + " ends without its end record");
                return false;
            }
            mPort->Write(UInt8(mRecordChecksum & 0xFF));
            mPort->Write(UInt8(mRecordChecksum >> 8));
            mDeadline = TickCount() + kAnswerTicks;
            mStep = 5;
            return false;
        }
        case 5: {
            UInt8 b = 0;
            const bool answered = AwaitByte(b);
            if (!answered && !Due(mDeadline)) return false;
            // A wrong byte and silence until the deadline are treated alike, as a failed sending.
            // The count starts afresh with each accepted record, and kSendings includes the first
            // attempt.
            if (answered && b == kRecordAccepted) {
                mRetries = 0;
            } else if (++mRetries >= kSendings) {
                Fail("a record failed " + std::to_string(kSendings) + " times");
                return false;
            } else {
                GetBoardHost().SysBeep(1);
                mPosition = mRecordStart;
            }
            mStep = 2;
            mNextStep = TickCount();
            return false;
        }
        case 6:
            // The expected byte differs by stage: the loader answers its start with the same byte
            // as an accepted record, the program with kGo.
            return AwaitAnswer(expected, "the board", "the start of image " + std::to_string(resourceID));
        default:
            return false;
    }
}
