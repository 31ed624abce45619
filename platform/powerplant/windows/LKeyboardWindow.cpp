#include "LKeyboardWindow.h"

#include <QGridLayout>
#include <QToolButton>
#include <QWidget>
#include <utility>

LKeyboardWindow::LKeyboardWindow(const char* inTitle, KeyHandler inClicked)
    : mClicked(std::move(inClicked)), mWindow(std::make_unique<QWidget>()) {
    // A tool window (a utility window to the window manager) that is never given the focus.
    mWindow->setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    mWindow->setAttribute(Qt::WA_ShowWithoutActivating);
    mWindow->setFocusPolicy(Qt::NoFocus);
    mWindow->setWindowTitle(QString::fromUtf8(inTitle));
    mGrid = new QGridLayout(mWindow.get());
    mGrid->setSpacing(2);
}

LKeyboardWindow::~LKeyboardWindow() = default;

void LKeyboardWindow::AddKey(long inKey, const char* inCaption, int inColumns, bool inLatching) {
    auto* button = new QToolButton(mWindow.get());
    button->setText(QString::fromUtf8(inCaption));
    button->setFocusPolicy(Qt::NoFocus);
    button->setCheckable(inLatching);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    QObject::connect(button, &QToolButton::clicked, [this, inKey] { mClicked(inKey); });
    mGrid->addWidget(button, mRow, mColumn, 1, inColumns);
    mKeys[inKey] = button;
    AddGap(inColumns);
}

void LKeyboardWindow::AddGap(int inColumns) { mColumn += inColumns; }

void LKeyboardWindow::StartRow() {
    ++mRow;
    mColumn = 0;
}

void LKeyboardWindow::Show() { mWindow->show(); }

QAbstractButton* LKeyboardWindow::FindKey(long inKey) const {
    const auto found = mKeys.find(inKey);
    return found != mKeys.end() ? found->second : nullptr;
}

void LKeyboardWindow::SetCaption(long inKey, const char* inCaption) {
    if (QAbstractButton* key = FindKey(inKey)) key->setText(QString::fromUtf8(inCaption));
}

void LKeyboardWindow::SetLatched(long inKey, bool inLatched) {
    if (QAbstractButton* key = FindKey(inKey)) key->setChecked(inLatched);
}
