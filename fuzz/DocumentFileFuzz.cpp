// libFuzzer entry point for document files: the body of a saved document (its
// snapshots and the board's page) read into a fresh snapshot list, from memory
// and from a file (where heavy pages are read several at once).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "ALiveBoard.h"
#include "CCorvaneDocStream.h"
#include "CPenList.h"
#include "CSnapList.h"
#include "DocumentMessages.h"
#include "Files.h"
#include "FuzzStreams.h"
#include "LFileStream.h"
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

void ReadBody(LStream& stream) {
    QuietOwner owner;
    CSnapList list(owner);
    LiveBoard board;
    CCorvaneDocStream body(list, kPenLineThin);
    body.SetLiveBoard(&board);
    try {
        body.StreamIn(stream, false);
    } catch (const LException&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::InputStream stream(data, size);
    ReadBody(stream);

    static const std::string path = (std::filesystem::temp_directory_path() / "document.tvfl").string();
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    FSSpec spec;
    FileSystem::MakeSpec(path, spec);
    LFileStream file(spec);
    file.OpenDataFork(fsRdPerm);
    ReadBody(file);
    return 0;
}
