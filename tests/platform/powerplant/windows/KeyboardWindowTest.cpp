/*
 * Builds a small on-screen keyboard of two rows and checks it from outside, through the Qt widgets
 * it creates. The helpers find the window by its title and a key by its current caption, while the
 * keyboard's own calls name keys by number. Grid places, reported clicks, latching, relabelling
 * and the window's lifetime are checked in turn.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QGridLayout>
#include <QWidget>
#include <vector>

#include "LKeyboardWindow.h"
#include "WindowTestSupport.h"

namespace {

// The keyboard window's own widget: the one tool window the test made.
QWidget* KeyboardWidget() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->windowTitle() == "Keys") return widget;
    }
    return nullptr;
}

QAbstractButton* Key(QWidget* window, const char* caption) {
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (button->text() == QString::fromUtf8(caption)) return button;
    }
    return nullptr;
}

}  // namespace

TEST(KeyboardWindow, PlacesKeysInRowsAndColumnsTellsClicksAndLatchesOnlyLatchingKeys) {
    TestApp();
    // Declared outside the block because the keyboard's callback holds a reference to it and must
    // not outlive it.
    std::vector<long> clicked;
    {
        LKeyboardWindow keyboard("Keys", [&clicked](long key) { clicked.push_back(key); });
        keyboard.AddKey(1, "Esc", 4, false);
        // Widths count grid columns: Esc fills 0 to 3, the gap takes 4 and 5, so F1 starts at
        // column 6.
        keyboard.AddGap(2);
        keyboard.AddKey(2, "F1", 4, false);
        keyboard.StartRow();
        keyboard.AddKey(86, "Shift", 9, true);
        keyboard.Show();

        QWidget* window = KeyboardWidget();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus))
            << "the keys act on the front program";
        auto* grid = qobject_cast<QGridLayout*>(window->layout());
        ASSERT_NE(grid, nullptr);
        struct SPlace {
            const char* caption;
            int row, column, columns;
        };
        for (const SPlace& place : {SPlace{"Esc", 0, 0, 4}, SPlace{"F1", 0, 6, 4}, SPlace{"Shift", 1, 0, 9}}) {
            QAbstractButton* key = Key(window, place.caption);
            ASSERT_NE(key, nullptr) << place.caption;
            // These starting values match no expected place, so a position left unwritten fails
            // the checks.
            int row = -1, column = -1, rows = 0, columns = 0;
            grid->getItemPosition(grid->indexOf(key), &row, &column, &rows, &columns);
            EXPECT_EQ(row, place.row) << place.caption;
            EXPECT_EQ(column, place.column) << place.caption << ": a gap moves the row on";
            EXPECT_EQ(columns, place.columns) << place.caption;
        }

        Key(window, "F1")->click();
        Key(window, "Shift")->click();
        EXPECT_EQ(clicked, (std::vector<long>{2, 86}));

        // Three cases: a latching key, one added without latching, and a number no key has, which
        // must be ignored without disturbing the others.
        keyboard.SetLatched(86, true);
        keyboard.SetLatched(1, true);
        keyboard.SetLatched(999, true);
        EXPECT_TRUE(Key(window, "Shift")->isChecked());
        EXPECT_FALSE(Key(window, "Esc")->isChecked()) << "a key that does not latch never stays pressed";
        // Key 2 keeps its number and changes its caption, so the lookup must now use the new one.
        keyboard.SetCaption(2, "F2");
        keyboard.SetCaption(999, "none");
        EXPECT_NE(Key(window, "F2"), nullptr);
    }
    EXPECT_EQ(KeyboardWidget(), nullptr) << "the window goes with its keyboard";
}
