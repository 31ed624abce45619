/*
 * Stores a window's place as raw bytes in an extended attribute of the document's file and reads
 * it back, telling failure by returning false.
 */
#include "DocumentWindowPlace.h"

#include <sys/xattr.h>

#include <string>

namespace {

constexpr const char* kAttribute = "user.corvane.wLoc.1001";
// A place record is 8 bytes; anything much larger was not written by us.
constexpr size_t kLargestPlace = 256;

}  // namespace

namespace DocumentWindowPlace {

bool Put(const FSSpec& inFile, const std::vector<UInt8>& inPlace) {
    const std::string path = FileSystem::PathOf(inFile);
    if (path.empty() || inPlace.size() > kLargestPlace) return false;
    return ::setxattr(path.c_str(), kAttribute, inPlace.data(), inPlace.size(), 0) == 0;
}

bool Get(const FSSpec& inFile, std::vector<UInt8>& outPlace) {
    const std::string path = FileSystem::PathOf(inFile);
    if (path.empty()) return false;
    UInt8 buffer[kLargestPlace];
    // A value longer than the buffer makes getxattr fail, so it counts as no place; outPlace keeps
    // its old contents on every failure.
    const ssize_t size = ::getxattr(path.c_str(), kAttribute, buffer, sizeof buffer);
    if (size < 0) return false;
    outPlace.assign(buffer, buffer + size);
    return true;
}

}  // namespace DocumentWindowPlace
