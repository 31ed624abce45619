// The document window of the running program on a Wayland desktop (weston):
// its title names the document and the program as on X11, both where the
// compositor keeps it and in the title bar, which Qt draws itself there.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "CCorvaneDoc.h"
#include "WestonForTheProgram.h"
#include "WestonSession.h"

using namespace std::chrono_literals;

namespace {

constexpr int kW = 1024, kH = 768, kPanelHeight = 32;
constexpr char kX11Title[] = "Untitled \u2014 Corvane";

const auto* const kDesktop = AppTest::WestonForTheProgram::Register(kW, kH, AppTest::WestonForTheProgram::EBus::Session,
                                                                    WestonSession::ELog::MessagesAndProtocol);

WestonSession& Desktop() { return AppTest::WestonForTheProgram::Desktop(); }

class DocumentWindowOnWeston : public AppTest::AppOnWeston {
protected:
    // The output below the panel, whose clock moves, once the window has drawn itself anew and two screenshots
    // in a row show the same.
    QImage SettledOutput(QWidget* inWindow) {
        const int before = Desktop().Commits();
        inWindow->update();
        if (!RunUntil([&] { return Desktop().Commits() > before; }, 20s)) return {};
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        QImage last, shot;
        do {
            last = shot;
            shot = ShotWhileRunning().copy(0, kPanelHeight, kW, kH);
        } while ((shot.isNull() || shot != last) && std::chrono::steady_clock::now() < deadline);
        return shot;
    }
};

TEST_F(DocumentWindowOnWeston, TheNewDocumentsTitleNamesItAndTheProgramAsOnX11) {
    CCorvaneDoc* doc = StartWithFocusedDocument();
    ASSERT_NE(doc, nullptr) << "no new document window with the keyboard: " << Desktop().ReadLog();

    const std::vector<std::string> titles = Desktop().TitlesAsked();
    EXPECT_NE(std::find(titles.begin(), titles.end(), kX11Title), titles.end()) << "no window asked for it";
    EXPECT_TRUE(std::all_of(titles.begin(), titles.end(), [](const std::string& inTitle) {
        return inTitle.rfind("Untitled", 0) != 0 || inTitle == kX11Title;
    })) << "the document window asked for another title too";

    // The same title bar with X11's text written in shows what the program's shows; Qt draws it anew with the
    // window's next frame.
    QWidget* widget = doc->GetDocWindow()->GetWidget();
    const QImage shown = SettledOutput(widget);
    widget->windowHandle()->setTitle(QString::fromUtf8(kX11Title));
    const QImage withX11Text = SettledOutput(widget);
    ASSERT_FALSE(shown.isNull());
    EXPECT_TRUE(shown == withX11Text) << "the title bar reads another text";
}

}  // namespace
