// The standard buttons drawn in the desktop's style: a disabled one shows its
// title greyed, as the style greys it, not in the text colour of an enabled one.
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
    TestApp();
    UControlRegistry::RegisterAMClasses();
    for (const char* kind : {"rdbt", "cbox", "pbut"}) {
        SCOPED_TRACE(kind);
        DrawingRoot root{240, 30};
        const std::string bytes = ViewCompiler::CompileObjects(
            nlohmann::json::parse(std::string(R"({ "class": ")") + kind +
                                  R"(", "pane": { "id": "Bttn", "size": [240, 30], "at": [0, 0] },
                "control": { "message": "Bttn", "max": 1 }, "title": "Wide Words Wide Words" })"));
        LHandleStream stream;
        stream.WriteBlock(bytes.data(), SInt32(bytes.size()));
        stream.SetMarker(0, streamFrom_Start);
        UReanimator::StDefaults defaults(&root, nullptr);
        LPane* button = UReanimator::ReadObjects(stream).pane;
        ASSERT_NE(button, nullptr);

        ASSERT_TRUE(button->IsEnabled());
        EXPECT_GT(TitleInk(root, *button), 40) << "the enabled title is drawn in the text colour";
        button->Disable();
        EXPECT_EQ(TitleInk(root, *button), 0);
        button->Enable();
        EXPECT_GT(TitleInk(root, *button), 40);
    }
}

}  // namespace
