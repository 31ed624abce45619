// The standard controls drawn in the desktop's style: a disabled one shows it,
// greyed as the style greys it, not in the colours of an enabled one.
#include <gtest/gtest.h>

#include <string>

#include "LControl.h"
#include "LHandleStream.h"
#include "UControlRegistry.h"
#include "UReanimator.h"
#include "ViewCompiler.h"
#include "ViewTestSupport.h"
#include "WindowTestSupport.h"

namespace {

// The one pane of a view resource, in the root.
LPane* MakePane(DrawingRoot& root, const std::string& json) {
    TestApp();
    UControlRegistry::RegisterAMClasses();
    const std::string bytes = ViewCompiler::CompileObjects(nlohmann::json::parse(json));
    LHandleStream stream;
    stream.WriteBlock(bytes.data(), SInt32(bytes.size()));
    stream.SetMarker(0, streamFrom_Start);
    UReanimator::StDefaults defaults(&root, nullptr);
    return UReanimator::ReadObjects(stream).pane;
}

// Pixels of the title: darker than the greyed text a style draws for a disabled button.
int TitleInk(DrawingRoot& root, LPane& button) {
    root.image.fill(Qt::white);
    button.Draw(nullptr);
    int ink = 0;
    for (int y = 0; y < root.image.height(); ++y) {
        for (int x = 0; x < root.image.width(); ++x) ink += qGray(root.image.pixel(x, y)) < 100 ? 1 : 0;
    }
    return ink;
}

TEST(ControlLooks, ADisabledButtonDrawsItsTitleGreyed) {
    for (const char* kind : {"rdbt", "cbox", "pbut"}) {
        SCOPED_TRACE(kind);
        DrawingRoot root{240, 30};
        LPane* button = MakePane(root, std::string(R"({ "class": ")") + kind +
                                           R"(", "pane": { "id": "Bttn", "size": [240, 30], "at": [0, 0] },
                "control": { "message": "Bttn", "max": 1 }, "title": "Wide Words Wide Words" })");
        ASSERT_NE(button, nullptr);

        ASSERT_TRUE(button->IsEnabled());
        EXPECT_GT(TitleInk(root, *button), 40) << "the enabled title is drawn in the text colour";
        button->Disable();
        EXPECT_EQ(TitleInk(root, *button), 0);
        button->Enable();
        EXPECT_GT(TitleInk(root, *button), 40);
    }
}

// An edit field is no control, yet shows its state the same way: it asks to be drawn again, its inside greyed
// while disabled.
TEST(ControlLooks, AnEditFieldIsDrawnAgainGreyedWhileDisabled) {
    DrawingRoot root{240, 30};
    LPane* field = MakePane(root, R"({ "class": "etxt", "layout": ["pane", "edit"],
        "pane": { "id": "Edit", "size": [240, 30], "at": [0, 0] },
        "edit": { "text": "", "maxChars": 255, "message": "Edit" } })");
    ASSERT_NE(field, nullptr);
    const auto inside = [&] {
        root.image.fill(Qt::black);
        field->Draw(nullptr);
        return root.image.pixel(120, 15);
    };
    const QRgb enabled = inside();
    root.invalidated.clear();
    field->Disable();
    EXPECT_FALSE(root.invalidated.empty()) << "disabled, it is not drawn again";
    EXPECT_NE(inside(), enabled);
    root.invalidated.clear();
    field->Enable();
    EXPECT_FALSE(root.invalidated.empty()) << "enabled again, it is not drawn again";
    EXPECT_EQ(inside(), enabled);
}

}  // namespace
