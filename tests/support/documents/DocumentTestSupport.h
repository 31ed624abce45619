// Pieces the application, document and dialog tests share: a private
// folder on disk (TempFolder), a Qt application for windows, file dialogs
// answered from a script inside the event loop, and a small document of one text.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "CDoc.h"
#include "Crc64.h"
#include "EventPump.h"
#include "FileManager.h"
#include "LException.h"
#include "LFileStream.h"
#include "ProductIdentity.h"
#include "TempFolder.h"
#include "TextUtils.h"
#include "UFileDialogs.h"

namespace fs = std::filesystem;

inline QApplication& TestQtApp() {
    static int argc = 1;
    static char name[] = "corvane_skeleton_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

inline FSSpec SpecOf(const fs::path& path) {
    FSSpec spec;
    OSErr err = FileSystem::MakeSpec(path.string(), spec);
    EXPECT_TRUE(err == noErr || err == fnfErr) << path;
    return spec;
}

inline std::string ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteWhole(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Puts bytes beside a document as the backup a save in place leaves, marked as
// that document's (as anyone who may write to the folder can), owned by owner;
// the mark names the contents the save was to leave where intended gives them.
inline void MarkAsBackupOf(const fs::path& document, const fs::path& backup, const std::string& bytes, uid_t owner,
                           const std::optional<std::string>& intended = std::nullopt) {
    WriteWhole(backup, bytes);
    struct stat info {};
    ASSERT_EQ(::stat(document.c_str(), &info), 0);
    const std::string mark = "user." + ProductIdentity::Get().mKey + ".in-place-backup-of";
    std::string value = std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino);
    if (intended) {
        Crc64 crc;
        crc.Add(intended->data(), intended->size());
        char digest[17];
        std::snprintf(digest, sizeof digest, "%016llx", static_cast<unsigned long long>(crc.Value()));
        value += " " + std::to_string(intended->size()) + " " + digest;
    }
    ASSERT_EQ(::setxattr(backup.c_str(), mark.c_str(), value.data(), value.size(), 0), 0);
    ASSERT_EQ(::chown(backup.c_str(), owner, owner), 0);
}

inline int CountFilesStartingWith(const fs::path& folder, const std::string& prefix) {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().rfind(prefix, 0) == 0) ++n;
    }
    return n;
}

// Answers each sheet from a queue, from inside the event loop (as a framework call), so an asker that
// did not keep the loop turning would wait for ever.
class ScriptedNavDialogs : public NavDialogProvider {
public:
    ScriptedNavDialogs() : mPrevious(UFileDialogs::SetProvider(this)) {}
    ~ScriptedNavDialogs() override { UFileDialogs::SetProvider(mPrevious); }

    struct PutAnswer {
        NavUserAction action;
        NavReplyRecord reply;
    };

    bool StartPutFile(const NavDialogRequest& inRequest, NavPutFileDone inDone) override {
        mRequests.push_back(inRequest);
        if (mPutAnswers.empty()) return false;
        PutAnswer answer = mPutAnswers.front();
        mPutAnswers.pop_front();
        UEventPump::PostFrameworkCall([answer, inDone] { inDone(answer.action, answer.reply); });
        return true;
    }
    bool StartAskSaveChanges(const NavDialogRequest& inRequest, NavSaveChangesDone inDone) override {
        mRequests.push_back(inRequest);
        if (mSaveChangesAnswers.empty()) return false;
        NavUserAction answer = mSaveChangesAnswers.front();
        mSaveChangesAnswers.pop_front();
        UEventPump::PostFrameworkCall([answer, inDone] { inDone(answer); });
        return true;
    }
    bool ChooseOneFile(OSType, std::string& outPath) override {
        if (mChosenFile.empty()) return false;
        outPath = mChosenFile;
        return true;
    }

    void AnswerSaveAs(const fs::path& path, bool replacing) {
        NavReplyRecord reply;
        reply.folderPath = path.parent_path().string();
        reply.fileName = QString::fromStdString(path.filename().string()).toStdU16String();
        reply.replacing = replacing;
        mPutAnswers.push_back({kNavUserActionSaveAs, reply});
    }
    void AnswerCancel() { mPutAnswers.push_back({kNavUserActionCancel, {}}); }

    std::deque<PutAnswer> mPutAnswers;
    std::deque<NavUserAction> mSaveChangesAnswers;
    std::string mChosenFile;
    std::vector<NavDialogRequest> mRequests;

private:
    NavDialogProvider* mPrevious;
};

// A file stream that fails once a number of bytes have been written through it.
class FailingFileStream : public LFileStream {
public:
    FailingFileStream(const FSSpec& spec, SInt32 budget) : LFileStream(spec), mBudget(budget) {}
    ExceptionCode PutBytes(const void* buffer, SInt32& ioCount) override {
        if (ioCount > mBudget) {
            SInt32 part = mBudget;
            LFileStream::PutBytes(buffer, part);
            mBudget = 0;
            ioCount = part;
            return ioErr;
        }
        mBudget -= ioCount;
        return LFileStream::PutBytes(buffer, ioCount);
    }

private:
    SInt32 mBudget;
};

// A document of one text: a 32-bit length and the bytes.
class TextDoc : public CDoc {
public:
    explicit TextDoc(FSSpec* spec = nullptr, const unsigned char* name = nullptr)
        : CDoc(nullptr, spec, FourCC("Tvox"), FourCC("tvFL"), name) {}

    bool IsModified() override { return mModified; }

    bool ReadTheData(LFileStream* stream) override {
        ++mReads;
        if (mReadThrows) std::rethrow_exception(mReadThrows);
        SInt32 length = 0;
        *stream >> length;
        if (length < 0 || length > stream->GetLength() - stream->GetMarker()) Throw_(eofErr);
        mText.assign(size_t(length), '\0');
        stream->ReadBlock(mText.data(), length);
        return true;
    }
    void WriteTheData(LFileStream* stream) override {
        if (mWriteThrows) std::rethrow_exception(mWriteThrows);
        *stream << SInt32(mText.size());
        stream->WriteBlock(mText.data(), SInt32(mText.size()));
        mModified = false;
    }
    std::unique_ptr<LFileStream> MakeTempFile(const FSSpec& spec, int fd) override {
        // Only the new file of a save is made to fail.
        if (mFailTempAfter < 0) return CDoc::MakeTempFile(spec, fd);
        auto stream = std::make_unique<FailingFileStream>(spec, mFailTempAfter);
        stream->OpenDescriptor(fd);
        return stream;
    }

    std::string mText;
    bool mModified = false;
    int mReads = 0;
    SInt32 mFailTempAfter = -1;
    std::exception_ptr mReadThrows;
    std::exception_ptr mWriteThrows;
};

// The bytes a TextDoc writes for a text.
inline std::string TextDocBytes(const std::string& text) {
    std::string bytes(4, '\0');
    const UInt32 n = UInt32(text.size());
    bytes[0] = char(n >> 24);
    bytes[1] = char(n >> 16);
    bytes[2] = char(n >> 8);
    bytes[3] = char(n);
    return bytes + text;
}
