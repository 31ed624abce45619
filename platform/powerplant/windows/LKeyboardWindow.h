// A keyboard of buttons in a tool window that never takes the focus, so that
// what its keys post reaches the program in front. Keys are placed row by
// row, each as wide as a number of columns; a latching key stays pressed
// while the program says so.
#pragma once

#include <functional>
#include <map>
#include <memory>

class QAbstractButton;
class QGridLayout;
class QWidget;

class LKeyboardWindow {
public:
    using KeyHandler = std::function<void(long inKey)>;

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

    // A key that is not there is passed over.
    void SetCaption(long inKey, const char* inCaption);
    void SetLatched(long inKey, bool inLatched);

private:
    QAbstractButton* FindKey(long inKey) const;

    KeyHandler mClicked;
    std::unique_ptr<QWidget> mWindow;
    QGridLayout* mGrid;
    std::map<long, QAbstractButton*> mKeys;
    int mRow = 0;
    int mColumn = 0;
};
