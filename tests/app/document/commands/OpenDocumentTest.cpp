// Opening a document file in the running program, with one document at a
// time: the file is checked before the open lesson closes, and read once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "CCorvaneCommandDoc.h"
#include "CPenList.h"
#include "DocumentCommandFixture.h"
#include "Files.h"
#include "PageTestSupport.h"
#include "SnapMessages.h"

namespace {

using OpenDocument = AppTest::DocumentCommandFixture;

// The bytes this process has read so far, through every file and descriptor.
long long BytesReadByThisProcess() {
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = -1;
    while (io >> key >> value)
        if (key == "rchar:") return value;
    return -1;
}

// A page of strokes of 100 samples each, so that the pages are most of the file.
CPenList* HeavyPage(int samples, int seed) {
    auto* page = new CPenList(0, 0);
    page->SetMetrics(CBoardMetrics(8000, 6000, 64.0, 48.0, 0.16, false));
    CPenList::PenVector pens;
    for (int i = 0; i < samples; ++i)
        pens.push_back(PageTest::Sample((seed * 31 + i * 7) % 8000, (i * 13) % 6000, (i + 1) % 100 != 0));
    page->SetPens(pens);
    return page;
}

TEST_F(OpenDocument, ReadsEachPageOfTheFileOnce) {
    constexpr int kPages = 40;
    for (int k = 0; k < kPages; ++k) mDoc->GetSnapList().AddSnap(HeavyPage(8000, k), -1, msg_SnapAdded);
    FSSpec saved;
    ASSERT_EQ(FileSystem::MakeSpec((mHome / "Heavy.tvfl").string(), saved), fnfErr);
    mDoc->DoAESave(saved, kCorvaneDocType);
    ASSERT_FALSE(mDoc->IsModified());
    // Another file of the same pages: opening the one open only brings its window forward.
    const std::filesystem::path copy = mHome / "Copy.tvfl";
    std::filesystem::copy_file(FileSystem::PathOf(saved), copy);
    const auto fileSize = static_cast<long long>(std::filesystem::file_size(copy));
    FSSpec spec;
    ASSERT_EQ(FileSystem::MakeSpec(copy.string(), spec), noErr);

    const long long before = BytesReadByThisProcess();
    ASSERT_GE(before, 0) << "no read accounting in /proc/self/io";
    mApp->OpenDocument(&spec);
    const long long read = BytesReadByThisProcess() - before;

    CCorvaneDoc* opened = CCorvaneDoc::FindFrontDoc();
    // Named, not compared with mDoc: the document it replaced is gone and its address may be the new one's.
    ASSERT_NE(opened, nullptr);
    Str255 name;
    opened->GetDescriptor(name);
    ASSERT_EQ(std::string(reinterpret_cast<const char*>(name + 1), name[0]).substr(0, 4), "Copy");
    ASSERT_EQ(opened->GetSnapList().Count(), kPages);
    EXPECT_EQ(opened->GetSnapList().GetSnaps().back()->GetPens().size(), 8000u);
    EXPECT_GE(read, fileSize) << "every page came from the file";
    EXPECT_LT(read, fileSize + fileSize / 2)
        << "the check's pages were read again: " << read << " bytes of " << fileSize;
}

}  // namespace
