// The application's own texts in the menus it is started with.
#include <gtest/gtest.h>

#include "../../support/AppTestSupport.h"
#include "FrameworkMessages.h"
#include "LMenuBar.h"
#include "MacRoman.h"

namespace {

// Starts the application as far as its menu bar and checks that its menus hold one About item
// between them, showing the application's own text.
class AboutItem : public AppTest::AppFixture {};

TEST_F(AboutItem, TakesItsTextFromTheApplicationsStringsAtStartUp) {
    mApp = std::make_unique<CCorvaneDocApp>(mSetup);
    ASSERT_TRUE(mApp->ReadyToRun());
    mApp->MakeMenuBar();
    mApp->Initialize();
    LMenuBar* bar = LMenuBar::GetCurrentMenuBar();
    ASSERT_NE(bar, nullptr);
    std::vector<std::string> texts;
    for (const SMenu& menu : bar->GetMenus()) {
        for (const SMenuItem& item : menu.items) {
            if (item.command == cmd_About) texts.push_back(MacRoman::ToUtf8(item.text));
        }
    }
    // Comparing the whole list catches a missing or a second About item as well as a wrong text.
    EXPECT_EQ(texts, std::vector<std::string>{"About Corvane\u2026"});
}

}  // namespace
