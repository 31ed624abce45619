// The preferences tests' surroundings: a private preferences folder, the
// program's resources for the file name, a fixed clock, a board manager with
// its panel link in the test folder, and byte helpers for whole files.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "BigEndian.h"
#include "CCorvanePrefs.h"
#include "CWhiteboard.h"
#include "Diagnostics.h"
#include "FileManager.h"
#include "LHandleStream.h"
#include "ResourceStore.h"
#include "SettingsBytes.h"
#include "TempFolder.h"
#include "Ticks.h"

namespace fs = std::filesystem;

inline Bytes ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const fs::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline Bytes BE32(SInt32 value) {
    Bytes out(4);
    BigEndian::Write32(out.data(), UInt32(value));
    return out;
}

inline Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

class PreferencesTest : public ::testing::Test {
protected:
    PreferencesTest() {
        fs::create_directories(mFolder / "panel");
        FileSystem::SetSpecialFolder(kPreferencesFolderType, (mFolder / "prefs").string());
        ResourceStore::SetRoot(CORVANE_SOURCE_DIR "/Resources");
        mPreviousSink = SetDiagnosticSink([this](const std::string& line) { mLog.push_back(line); });
    }
    ~PreferencesTest() override {
        mPrefs.reset();
        mBoard.reset();
        SetDiagnosticSink(mPreviousSink);
        ResourceStore::SetRoot("");
        FileSystem::SetSpecialFolder(kPreferencesFolderType, "");
    }

    // A board manager and its preferences, as the application makes them.
    CCorvanePrefs& Make(bool withManager = true) {
        mPrefs.reset();
        mBoard.reset();
        if (withManager) mBoard = std::make_unique<CWhiteboard>((mFolder / "panel").string());
        mPrefs = std::make_unique<CCorvanePrefs>(mBoard.get());
        return *mPrefs;
    }

    fs::path PrefsPath() const { return mFolder / "prefs" / "Corvane"; }

    // The stream of a board manager and of settings at their defaults.
    Bytes FreshManagerBytes() {
        CWhiteboard fresh((mFolder / "panel").string());
        fresh.Initialize();
        return StreamBytes(fresh);
    }
    static Bytes FreshSettingsBytes() {
        CCorvaneSettings settings;
        settings.Initialize();
        return StreamBytes(settings);
    }

    FakeClock mClock{1000, 3'800'000'000u};
    TempFolder mTemp{"corvane-prefs"};
    fs::path mFolder = mTemp.Path();
    std::vector<std::string> mLog;
    DiagnosticSink mPreviousSink;
    std::unique_ptr<CWhiteboard> mBoard;
    std::unique_ptr<CCorvanePrefs> mPrefs;
};
