// A new document's window on a 1024x768 Wayland desktop (weston), where Qt
// draws the title bar itself and the compositor places windows: the window,
// title bar and borders included, is no larger than the screen.
#include <gtest/gtest.h>

#include <QWidget>
#include <QWindow>
#include <chrono>

#include "CCorvaneDoc.h"
#include "WestonForTheProgram.h"
#include "WestonSession.h"

namespace {

constexpr int kW = 1024, kH = 768;

const auto* const kDesktop = AppTest::WestonForTheProgram::Register(kW, kH);

class DocumentWindowOnSmallWeston : public AppTest::AppOnWeston {};

TEST_F(DocumentWindowOnSmallWeston, TheNewDocumentsWindowWithItsTitleBarIsNoLargerThanTheScreen) {
    CCorvaneDoc* doc = StartWithFocusedDocument();
    ASSERT_NE(doc, nullptr) << "no new document window with the keyboard: "
                            << AppTest::WestonForTheProgram::Desktop().ReadLog();
    QWindow* window = doc->GetDocWindow()->GetWidget()->windowHandle();
    const auto fits = [window] {
        const QRect framed = window->frameGeometry();
        return framed.width() <= kW && framed.height() <= kH;
    };
    RunUntil(fits, std::chrono::seconds(3));
    EXPECT_TRUE(fits()) << window->frameGeometry().width() << "x" << window->frameGeometry().height();
}

}  // namespace
