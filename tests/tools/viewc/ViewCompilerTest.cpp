// The view compiler's class table: layouts compiled without a "layout" of
// their own must read back through the classes' stream constructors.
#include <gtest/gtest.h>

#include <QApplication>

#include "LApplication.h"
#include "LEditText.h"
#include "LHandleStream.h"
#include "LWindow.h"
#include "UReanimator.h"
#include "ViewCompiler.h"

namespace {

// Makes the application at the first call and never deletes it. QApplication keeps a reference to
// argc and uses argv for as long as it lives, so both are static too.
QApplication& App() {
    static int argc = 1;
    static char name[] = "viewc_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

SReanimated Read(const std::string& inObjects) {
    LHandleStream stream;
    stream.WriteBlock(inObjects.data(), SInt32(inObjects.size()));
    // Writing leaves the marker at the end; the objects are read from the start.
    stream.SetMarker(0, streamFrom_Start);
    return UReanimator::ReadObjects(stream);
}

}  // namespace

TEST(ViewCompiler, SplashWindowsAndNumberFieldsNeedNoLayoutOfTheirOwn) {
    App();
    LApplication app;
    // The program registers its own classes under these ids; their data is the framework's window and edit field.
    TRegistrar<LWindow>::Register(FourCC("SpSc"));
    TRegistrar<LEditText>::Register(FourCC("FlEt"));
    const nlohmann::json layout = nlohmann::json::parse(R"({
        "class": "SpSc", "window": { "title": "Splash", "bounds": [100, 120, 400, 520] },
        "subs": [
            { "class": "FlEt", "pane": { "id": "PnWd", "size": [90, 22], "at": [230, 22] },
              "edit": { "text": "2.50", "maxChars": 8, "message": "PnWd" } },
            { "class": "FlEt", "pane": { "id": "Next", "size": [90, 22], "at": [230, 52] } } ] })");

    auto* window = dynamic_cast<LWindow*>(Read(ViewCompiler::CompileObjects(layout)).pane);
    ASSERT_NE(window, nullptr);
    Rect bounds;
    window->GetGlobalBounds(bounds);
    EXPECT_EQ(bounds, (Rect{100, 120, 400, 520}));
    Str255 title;
    window->GetDescriptor(title);
    // A Str255 holds its length in byte 0 and its characters from byte 1, with no closing zero:
    // here 6, then "Splash".
    EXPECT_EQ(std::string(reinterpret_cast<char*>(title + 1), title[0]), "Splash");
    auto* field = dynamic_cast<LEditText*>(window->FindPaneByID(FourCC("PnWd")));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetText(), "2.50");
    SDimension16 size;
    field->GetFrameSize(size);
    EXPECT_EQ(size.width, 90);
    auto* next = dynamic_cast<LEditText*>(window->FindPaneByID(FourCC("Next")));
    ASSERT_NE(next, nullptr);  // the field before it ended where its data did
    EXPECT_EQ(next->GetText(), "");
    delete window;

    // A class id that is not known is refused while compiling, before any stream is read.
    EXPECT_THROW(ViewCompiler::CompileObjects(nlohmann::json::parse(R"({ "class": "Zzzz" })")), ViewCompiler::Error);
}

TEST(ViewCompiler, RefusesTextsTheLayoutsCannotStore) {
    // Only the title varies, so a refusal can come from nothing else in the layout.
    const auto compile = [](const std::string& title) {
        return ViewCompiler::CompileObjects(
            nlohmann::json{{"class", "wind"}, {"window", {{"title", title}, {"bounds", {0, 0, 100, 100}}}}});
    };
    // The test for a storable text is not whether it is Latin-1: the ellipsis and the curly quotes
    // lie outside Latin-1 and compile, while the multiplication sign below lies inside it and is
    // refused.
    EXPECT_NO_THROW(compile("Caf\u00e9 \u2026 \u201cquoted\u201d"));
    for (const char* lost : {"320 \u00d7 240", "\u2192 next", "Emoji \U0001F600"})
        EXPECT_THROW(compile(lost), ViewCompiler::Error) << lost;
}
