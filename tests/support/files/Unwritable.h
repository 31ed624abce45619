// A file or folder that cannot be written for a test's span, by root too: root
// writes whatever the mode, but not into what is marked immutable (chattr +i),
// so that is tried first; for another user, the write permissions are taken.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <utility>

#include "RunCommand.h"

namespace TestSupport {

class StUnwritable {
public:
    explicit StUnwritable(std::filesystem::path inPath)
        : mPath(std::move(inPath)), mPermissions(std::filesystem::status(mPath).permissions()) {
        mImmutable = Run({"chattr", "+i", mPath.string()}).status == 0;
        if (!mImmutable && ::geteuid() != 0) {
            std::filesystem::permissions(mPath, mPermissions & ~std::filesystem::perms(0222));
        }
    }
    ~StUnwritable() { Undo(); }
    StUnwritable(const StUnwritable&) = delete;
    StUnwritable& operator=(const StUnwritable&) = delete;

    // False where nothing here can keep root from writing (no chattr, a file system without the flag).
    bool Holds() const { return mImmutable || ::geteuid() != 0; }
    void Undo() {
        if (mImmutable) Run({"chattr", "-i", mPath.string()});
        mImmutable = false;
        std::filesystem::permissions(mPath, mPermissions);
    }

private:
    std::filesystem::path mPath;
    std::filesystem::perms mPermissions;
    bool mImmutable = false;
};

}  // namespace TestSupport
