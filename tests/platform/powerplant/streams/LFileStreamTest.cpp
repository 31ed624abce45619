#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "FifoWatchdog.h"
#include "FileManager.h"
#include "LFileStream.h"
#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {

class FileStreamTest : public ::testing::Test {
protected:
    FSSpec SpecFor(const std::string& name) { return mTemp.Spec(name); }
    std::string Contents(const std::string& name) { return mTemp.Contents(name); }
    // A file "pattern" of 40,000 bytes that repeat nowhere near a block's length, and its bytes.
    std::string WritePattern(size_t inStep, size_t inPeriod) {
        std::string bytes(40000, '\0');
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char((i * inStep + i / inPeriod) & 0xFF);
        std::ofstream(mFolder / "pattern", std::ios::binary) << bytes;
        return bytes;
    }

    TempFolder mTemp{"corvane-filestream"};
    const fs::path& mFolder = mTemp.Path();
};

// Whether a child process, standing for another running copy, can take the file's write lock.
bool AnotherProcessCanLock(const fs::path& inPath) {
    const pid_t child = ::fork();
    if (child == 0) {
        const int fd = ::open(inPath.c_str(), O_RDWR);
        _exit(fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : 1);
    }
    int status = -1;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        ADD_FAILURE() << "the child process did not run";
        return false;
    }
    return WEXITSTATUS(status) == 0;
}

}  // namespace

TEST_F(FileStreamTest, RewritingAShorterFrameLeavesTheOldTail) {
    FSSpec spec = SpecFor("doc");
    LFileStream file(spec);
    file.CreateNewDataFile(FourCC("Tvox"), FourCC("tvFL"));
    file.OpenDataFork(fsRdWrPerm);
    file.WriteBlock("abcdef", 6);
    file.SetMarker(0, streamFrom_Start);
    file.WriteBlock("XY", 2);
    file.CloseDataFork();
    EXPECT_EQ(Contents("doc"), "XYcdef");

    file.OpenDataFork(fsRdPerm);
    EXPECT_EQ(file.GetLength(), 6);
    file.SetMarker(4, streamFrom_Start);
    char tail[4] = {};
    EXPECT_EQ(file.ReadData(tail, 4), 2);
    EXPECT_THROW(file.ReadBlock(tail, 1), LException);
}

TEST_F(FileStreamTest, CreatingSucceedsOnAnExistingFileAndSetsItsTypeAndCreator) {
    std::ofstream(mFolder / "existing") << "kept";
    LFileStream file(SpecFor("existing"));
    file.CreateNewFile(FourCC("Tvox"), FourCC("tvFL"));
    EXPECT_EQ(Contents("existing"), "kept");
    FSSpec spec = SpecFor("existing");
    FInfo info;
    ASSERT_EQ(FSpGetFInfo(&spec, &info), noErr);
    if (info.fdType != kUnknownFileType) {  // the file system keeps attributes
        EXPECT_EQ(info.fdType, FourCC("tvFL"));
        EXPECT_EQ(info.fdCreator, FourCC("Tvox"));
    }
}

TEST_F(FileStreamTest, OpeningAMissingFileThrowsFileNotFound) {
    LFileStream file(SpecFor("missing"));
    try {
        file.OpenDataFork(fsRdWrPerm);
        FAIL();
    } catch (const LException& e) {
        EXPECT_EQ(e.GetErrorCode(), fnfErr);
    }
}

// A FIFO no one writes (0444, so that an open for writing falls back to reading, as for another user's),
// a folder and a device, named as a document or the preferences: each is refused unread, in every mode,
// without waiting on it. A link to a document stands for it.
TEST_F(FileStreamTest, WhatIsNoRegularFileIsRefusedWithoutWaitingOnIt) {
    const fs::path fifo = mFolder / "pipe.tvfl";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0444), 0);
    fs::create_directory(mFolder / "folder.tvfl");
    FSSpec device;
    ASSERT_EQ(FileSystem::MakeSpec("/dev/null", device), noErr);
    TestSupport::StFifoWatchdog watchdog({fifo});
    for (const SInt16 permission : {fsCurPerm, fsRdPerm, fsRdWrPerm}) {
        for (const FSSpec& spec : {SpecFor("pipe.tvfl"), SpecFor("folder.tvfl"), device}) {
            LFileStream file(spec);
            try {
                file.OpenDataFork(permission);
                ADD_FAILURE() << FileSystem::PathOf(spec) << " opened with permission " << permission;
            } catch (const LException& e) {
                EXPECT_EQ(e.GetErrorCode(), notAFileErr) << FileSystem::PathOf(spec) << ", " << permission;
            }
            EXPECT_FALSE(file.IsOpen());
        }
    }
    EXPECT_FALSE(watchdog.HadToLetGo()) << "an open waited on the FIFO";

    std::ofstream(mFolder / "lesson.tvfl") << "lesson";
    fs::create_symlink(mFolder / "lesson.tvfl", mFolder / "link.tvfl");
    LFileStream linked(SpecFor("link.tvfl"));
    linked.OpenDataFork(fsCurPerm);
    EXPECT_EQ(linked.GetLength(), 6);
}

TEST_F(FileStreamTest, WritingIsRefusedWhileAnotherCopyHoldsTheFile) {
    FSSpec spec = SpecFor("held");
    LFileStream(spec).CreateNewDataFile(0, 0);
    // Another copy of the program holds its own lock on the file.
    int other = ::open((mFolder / "held").c_str(), O_RDWR);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    LFileStream file(spec);
    try {
        file.OpenDataFork(fsRdWrPerm);
        FAIL();
    } catch (const LException& e) {
        EXPECT_EQ(e.GetErrorCode(), opWrErr);
    }
    EXPECT_NO_THROW(file.OpenDataFork(fsRdPerm));
    file.CloseDataFork();
    ::close(other);

    // This process may open a file it holds a second time.
    LFileStream first(spec), second(spec);
    first.OpenDataFork(fsRdWrPerm);
    EXPECT_NO_THROW(second.OpenDataFork(fsRdWrPerm));
}

TEST_F(FileStreamTest, TheWriteLockLastsUntilTheLastStreamOnTheFileCloses) {
    FSSpec spec = SpecFor("shared");
    LFileStream(spec).CreateNewDataFile(0, 0);
    const fs::path path = mFolder / "shared";
    ASSERT_TRUE(AnotherProcessCanLock(path));

    auto first = std::make_unique<LFileStream>(spec);
    LFileStream second(spec);
    first->OpenDataFork(fsRdWrPerm);
    second.OpenDataFork(fsRdWrPerm);
    first.reset();  // the stream that took the lock goes first
    EXPECT_FALSE(AnotherProcessCanLock(path));
    second.WriteBlock("still ours", 10);

    LFileStream reader(spec);
    reader.OpenDataFork(fsRdPerm);  // readers take no part in the lock
    second.CloseDataFork();
    EXPECT_TRUE(AnotherProcessCanLock(path));

    // Reopened after the last close, the file is locked again.
    second.OpenDataFork(fsRdWrPerm);
    EXPECT_FALSE(AnotherProcessCanLock(path));
    second.CloseDataFork();
    EXPECT_EQ(Contents("shared"), "still ours");
}

// Small reads come out of a block read ahead and large ones straight from the file: reads of
// every size, forwards and backwards, across the block's edges and up to the end, give the
// file's bytes.
TEST_F(FileStreamTest, ReadsOfEverySizeAndPlaceGiveTheFileBytes) {
    const std::string bytes = WritePattern(7, 251);
    LFileStream file(SpecFor("pattern"));
    file.OpenDataFork(fsRdPerm);

    struct Read {
        SInt32 at;
        SInt32 count;
    };
    const Read reads[] = {
        {0, 4},        {4, 1},    {5, 300},      {305, 8000},  // the last runs past the first block read ahead
        {100, 16},                                             // back inside a block read before
        {8000, 20000},                                         // large, starting inside the block
        {39990, 10},                                           // up to the end
        {2, 9000},     {9002, 3}, {39000, 1000},
    };
    for (const Read& read : reads) {
        file.SetMarker(read.at, streamFrom_Start);
        std::string got(size_t(read.count), '\0');
        file.ReadBlock(got.data(), read.count);
        EXPECT_EQ(got, bytes.substr(size_t(read.at), size_t(read.count))) << read.at << "+" << read.count;
        EXPECT_EQ(file.GetMarker(), read.at + read.count);
    }
    file.SetMarker(39995, streamFrom_Start);
    char tail[16] = {};
    EXPECT_EQ(file.ReadData(tail, 16), 5);
    EXPECT_EQ(std::string(tail, 5), bytes.substr(39995));
    EXPECT_THROW(file.ReadBlock(tail, 1), LException);
}

TEST_F(FileStreamTest, ReadsAfterAWriteOrATruncationSeeTheFileAsItIsNow) {
    std::ofstream(mFolder / "changed") << "abcdefghijklmnop";
    LFileStream file(SpecFor("changed"));
    file.OpenDataFork(fsRdWrPerm);
    char got[4] = {};
    file.ReadBlock(got, 2);  // reads ahead over the whole file
    file.SetMarker(8, streamFrom_Start);
    file.WriteBlock("XY", 2);
    file.SetMarker(6, streamFrom_Start);
    file.ReadBlock(got, 4);
    EXPECT_EQ(std::string(got, 4), "ghXY");

    file.SetLength(7);
    file.SetMarker(4, streamFrom_Start);
    EXPECT_EQ(file.ReadData(got, 4), 3);
    EXPECT_EQ(std::string(got, 3), "efg");
}

TEST_F(FileStreamTest, ReadsAtAnOffsetLeaveTheMarkerAndWhatIsReadAhead) {
    const std::string bytes = WritePattern(11, 253);
    LFileStream file(SpecFor("pattern"));
    file.OpenDataFork(fsRdPerm);
    char head[4] = {};
    file.ReadBlock(head, 4);
    const SInt32 held = file.GetReadAheadCount();
    EXPECT_GT(held, 0) << "the small read read ahead";
    EXPECT_LE(held, 40000 - 4);

    // Threads read at once, as a document's pages are read.
    std::vector<std::string> got(4, std::string(9000, '\0'));
    std::vector<ExceptionCode> errors(got.size(), -1);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < got.size(); ++t)
        threads.emplace_back([&, t] { errors[t] = file.ReadBytesAt(SInt32(t * 9000 + 3000), got[t].data(), 9000); });
    for (std::thread& thread : threads) thread.join();
    for (size_t t = 0; t < got.size(); ++t) {
        EXPECT_EQ(errors[t], noErr);
        EXPECT_EQ(got[t], bytes.substr(t * 9000 + 3000, 9000)) << "thread " << t;
    }
    EXPECT_EQ(file.GetMarker(), 4);
    EXPECT_EQ(file.GetReadAheadCount(), held);
    EXPECT_EQ(file.ReadBytesAt(39990, got[0].data(), 11), eofErr);

    file.SetMarker(4 + held, streamFrom_Start);
    EXPECT_EQ(file.GetReadAheadCount(), 0);
}
