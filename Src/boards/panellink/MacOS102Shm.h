// A small System V shared-memory segment that tells readers outside the
// program the port of the current board ("*" for none). Made only on the
// systems that had such readers; ours is owner-only, its key settable.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

class MacOS102Shm {
public:
    static constexpr key_t kDefaultKey = 454545;
    static constexpr size_t kSize = 30;

    // Whether the system is of the versions whose readers use the segment.
    static bool IsMacOS102();

    // Gets (creating when missing) and attaches the segment; a failure, a
    // segment too small, one that another user made or owns, or one that
    // others may use is logged and leaves the object writing nothing.
    explicit MacOS102Shm(key_t key = kDefaultKey);
    // Detaches; the segment and its last text stay for their readers.
    ~MacOS102Shm();
    MacOS102Shm(const MacOS102Shm&) = delete;
    MacOS102Shm& operator=(const MacOS102Shm&) = delete;

    bool IsAttached() const { return mData != nullptr; }
    // At most 29 bytes of the text and a zero byte.
    void WriteShm(std::string_view text);
    // The segment's text, up to its zero byte or the segment's end.
    std::string ReadShm() const;

private:
    int mID = -1;
    key_t mKey;
    void* mAddress = nullptr;
    char* mData = nullptr;
};
