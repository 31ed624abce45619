// An editable property-list file, and the login-window items kept in one: the
// array "AutoLaunchedApplicationDictionary" of {"Path", "Hide"} dictionaries
// that the login window launches for every user.
#pragma once

#include <plist/plist.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "UniqueFd.h"

class APList {
public:
    static constexpr const char* kLoginItemsPath = "/Library/Preferences/loginwindow.plist";
    static constexpr const char* kLoginItemsKey = "AutoLaunchedApplicationDictionary";
    // A larger file is refused unread: a login-items list is a few hundred bytes.
    static constexpr std::uintmax_t kMaxFileSize = 1024 * 1024;
    // Lists nested deeper are refused before they are parsed (the login items lie three deep).
    static constexpr int kMostNesting = 32;
    // How long a run waits for another to let go of the list; a run takes a moment.
    static constexpr std::chrono::seconds kLockWait{5};

    explicit APList(std::string loginItemsPath = kLoginItemsPath);
    ~APList();  // closes, so an open list is written back
    APList(const APList&) = delete;
    APList& operator=(const APList&) = delete;

    // Reads and parses the file (XML or binary); a missing file opens as an
    // empty dictionary. A link, a FIFO or another file that is not a regular
    // one is refused unread, without waiting for a writer. False, with the
    // reason logged, when nothing is open. From here to Close the list is
    // locked against other editors ("<path>.lock" beside it), so that two
    // runs at once each change the list the other left. A lock file of
    // another user's is refused, and a lock held longer than kLockWait fails
    // the open naming its holder's uid.
    bool OpenWithPath(const std::string& path);
    // Writes an open list back as XML through the safe writer (the old file's
    // owner, group and permissions carry over) and closes it. True when
    // nothing was open.
    bool Close();
    bool IsOpen() const { return mPropertyList != nullptr; }

    bool OpenLoginItemsPList() { return OpenWithPath(mLoginItemsPath); }
    // Both answer true when the file was written and the item is (or is no
    // longer) listed; a file that cannot be read, is not a dictionary or holds
    // something other than an array under the key is left untouched.
    bool AddLoginItemWithPath(const std::string& appPath, bool hide);
    bool RemoveLoginItemWithPath(const std::string& appPath);

private:
    struct Free {
        void operator()(plist_t node) const { plist_free(node); }
    };
    bool Lock(const std::string& path);
    bool Read(const std::string& path);
    void Discard();
    bool Write();
    bool HasLoginItemsShape();

    std::string mLoginItemsPath;
    std::unique_ptr<void, Free> mPropertyList;
    std::string mFilePath;
    UniqueFd mLock;
};

// Looks appPath up (ignoring case) among the login items of dictionary. A
// missing array is made and stored under the key (outArrayCreated). Answers
// true with outIndex at the entry when found, else false with outIndex the
// count; outArray is null when the key holds something other than an array.
bool FindLoginItem(const std::string& appPath, plist_t dictionary, plist_t& outArray, bool& outArrayCreated,
                   uint32_t& outIndex);
