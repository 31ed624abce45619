// The text column: rows that keep their own texts as rows come and go, and
// the texts drawn in their rows.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "LHandleStream.h"
#include "LTextColumn.h"
#include "UReanimator.h"
#include "ViewCompiler.h"
#include "ViewTestSupport.h"

namespace {

// Qt keeps references to argc and argv, so they are static and outlive the call. The application
// is made at the first call and never deleted, as a process may have only one.
QApplication& App() {
    static int argc = 1;
    static char name[] = "powerplant_library_pane_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

struct TextColumnFixture : ::testing::Test {
    TextColumnFixture() {
        App();
        TRegistrar<LTextColumn>::Register(FourCC("txcl"));
        const std::string bytes = ViewCompiler::CompileObjects(nlohmann::json::parse(R"({
            "class": "txcl", "pane": { "id": "List", "size": [200, 100], "at": [0, 0] },
            "column": { "rowHeight": 20, "selection": "List" } })"));
        LHandleStream stream;
        stream.WriteBlock(bytes.data(), SInt32(bytes.size()));
        // Writing leaves the marker at the end, and reading starts from the marker.
        stream.SetMarker(0, streamFrom_Start);
        UReanimator::StDefaults defaults(&root, nullptr);
        // Null if the object read is no text column, hence the check that opens each test.
        column = dynamic_cast<LTextColumn*>(UReanimator::ReadObjects(stream).pane);
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (TableIndexT row = 1; row <= column->GetRowCount(); ++row) texts.push_back(column->GetText(row));
        return texts;
    }
    // Dark pixels inside a row's rectangle.
    int InkIn(TableIndexT row) {
        Rect cell;
        EXPECT_TRUE(column->GetLocalCellRect({row, 1}, cell));
        int ink = 0;
        for (int y = cell.top; y < cell.bottom; ++y) {
            for (int x = cell.left; x < cell.right; ++x) ink += qGray(root.image.pixel(x, y)) < 128 ? 1 : 0;
        }
        return ink;
    }

    // As large as the column, which sits at 0, 0, so a cell's local coordinates are also pixel
    // positions in the image.
    DrawingRoot root{200, 100};
    LTextColumn* column = nullptr;
};

TEST_F(TextColumnFixture, RowsKeepTheirTextsAsRowsComeAndGo) {
    ASSERT_NE(column, nullptr);
    char one[] = "one";
    char three[] = "three";
    column->InsertRows(1, 0, one, false);
    column->InsertRows(2, 1, three, false);
    // Goes in after row 1 with no text, between "one" and the two rows of "three"; SetText then
    // fills it.
    column->InsertRows(1, 1, nullptr, false);
    column->SetText(2, "two");
    EXPECT_EQ(Texts(), (std::vector<std::string>{"one", "two", "three", "three"}));
    column->SelectCell({4, 1});

    // Takes away rows 2 and 3, so the selected row 4 becomes row 2.
    column->RemoveRows(2, 2, false);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"one", "three"}));
    EXPECT_EQ(column->GetFirstSelectedCell(), (STableCell{2, 1})) << "the selection moves with its row";
    // Five asked for from row 2, where one is left: the count is cut to the rows there are.
    column->RemoveRows(5, 2, false);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"one"}));
    EXPECT_EQ(column->GetText(2), "");
    // A row past the end is ignored, and none is added to reach it.
    column->SetText(9, "nowhere");
    EXPECT_EQ(column->GetRowCount(), 1u);
}

TEST_F(TextColumnFixture, DrawsEachRowsText) {
    ASSERT_NE(column, nullptr);
    char text[] = "Wide Words";
    column->InsertRows(1, 0, text, false);
    column->InsertRows(1, 1, nullptr, false);
    column->Draw(nullptr);
    EXPECT_GT(InkIn(1), 20);
    EXPECT_EQ(InkIn(2), 0);
}

}  // namespace
