// libFuzzer entry point for document files: the body of a saved document (its
// snapshots and the board's page) read into a fresh snapshot list.
#include <cstddef>
#include <cstdint>

#include "ALiveBoard.h"
#include "CCorvaneDocStream.h"
#include "CPenList.h"
#include "CSnapList.h"
#include "DocumentMessages.h"
#include "FuzzStreams.h"
#include "ViewMessages.h"

namespace {

class QuietOwner final : public ASnapListOwner {
public:
    void BroadcastSnapMessage(MessageT, void*) override {}
    void SnapListModified() override {}
    void FollowSnapPage(CPenList*) override {}
    void DeselectSnapPage(CPenList*) override {}
};

class LiveBoard final : public ALiveBoard {
public:
    CPenList& GetLivePage() override { return mLive; }
    SInt32 GetSnapChangeCount() const override { return 0; }
    void SetSnapChangeCount(SInt32) override {}
    void SetPenLineType(OSType) override {}
    CPenList mLive{0, 0};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QuietOwner owner;
    CSnapList list(owner);
    LiveBoard board;
    CCorvaneDocStream body(list, kPenLineThin);
    body.SetLiveBoard(&board);
    Fuzz::InputStream stream(data, size);
    try {
        body.StreamIn(stream, false);
    } catch (const LException&) {
    }
    return 0;
}
