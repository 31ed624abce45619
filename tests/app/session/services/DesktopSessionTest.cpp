// The running program's desktop services: each one installed while the
// session lives, and what was there before put back after it.
#include <gtest/gtest.h>

#include <QApplication>

#include "AlertSink.h"
#include "AppTestSupport.h"
#include "CDesktopSession.h"

namespace {

// The installed one of a service, looked at without changing it.
template <class T, class SetFn>
T* Installed(SetFn set) {
    auto* current = set(nullptr);
    set(current);
    return dynamic_cast<T*>(current);
}

TEST(DesktopSession, InstallsEveryDesktopServiceWhileItLivesAndPutsBackWhatWasThere) {
    AppTest::Qt();
    RecordingAlertSink before;
    {
        const CDesktopSession session;
        EXPECT_NE(Installed<QtDisplayList>(SetDisplayList), nullptr) << "the real screens";
        EXPECT_NE(Installed<QtAlertSink>(SetAlertSink), nullptr) << "alerts as message boxes";
        EXPECT_NE(Installed<QtImageSettingsDialog>(SetImageSettingsDialog), nullptr) << "the formats' settings";
        EXPECT_NE(Installed<CWavePlayer>(SetSoundSink), nullptr) << "sounds";
        EXPECT_NE(Installed<CDesktopHelpViewer>(CCorvaneHelp::SetViewer), nullptr) << "help pages";
        EXPECT_NE(Installed<CDesktopAttention>(CUserAttention::SetSink), nullptr) << "attention requests";
    }
    EXPECT_EQ(Installed<RecordingAlertSink>(SetAlertSink), &before);
    EXPECT_EQ(Installed<QtImageSettingsDialog>(SetImageSettingsDialog), nullptr);
    EXPECT_EQ(Installed<CWavePlayer>(SetSoundSink), nullptr);
    EXPECT_EQ(Installed<CDesktopHelpViewer>(CCorvaneHelp::SetViewer), nullptr);
}

}  // namespace
