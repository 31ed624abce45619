// A keyboard of buttons in a tool window that never takes the focus, so that
// what its keys post reaches the program in front. Keys are placed row by
// row, each as wide as a number of columns; a latching key stays pressed
// while the program says so. The program places the window itself: a window
// manager may put a new window under the pointer, over what the keys are
// clicked beside.
#pragma once

#include <functional>
#include <map>
#include <memory>

#include "ToolboxTypes.h"

class QAbstractButton;
class QGridLayout;
class QObject;
class QWidget;

class LKeyboardWindow {
public:
    using KeyHandler = std::function<void(long inKey)>;
    // The global top-left of the window for its size, the window manager's frame included.
    using Placer = std::function<Point(SInt16 inWidth, SInt16 inHeight)>;

    // inTitle: UTF-8. inClicked hears the number of each key clicked.
    LKeyboardWindow(const char* inTitle, KeyHandler inClicked);
    ~LKeyboardWindow();
    LKeyboardWindow(const LKeyboardWindow&) = delete;
    LKeyboardWindow& operator=(const LKeyboardWindow&) = delete;

    // Places a key after the last one in the row; inCaption: UTF-8.
    void AddKey(long inKey, const char* inCaption, int inColumns, bool inLatching);
    void AddGap(int inColumns);
    void StartRow();
    void Show();
    // Shown where inPlace puts it, and put there again once the frame is known (the window mapped). Where the
    // platform places windows itself, only shown.
    void ShowPlaced(Placer inPlace);

    // A key that is not there is passed over.
    void SetCaption(long inKey, const char* inCaption);
    void SetLatched(long inKey, bool inLatched);

private:
    QAbstractButton* FindKey(long inKey) const;
    void Place();

    KeyHandler mClicked;
    std::unique_ptr<QWidget> mWindow;
    QGridLayout* mGrid;
    std::map<long, QAbstractButton*> mKeys;
    Placer mPlace;
    std::unique_ptr<QObject> mFrameWatch;
    int mRow = 0;
    int mColumn = 0;
};
