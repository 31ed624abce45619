#include "LKeyboardWindow.h"

#include <QEvent>
#include <QGridLayout>
#include <QMetaObject>
#include <QToolButton>
#include <QWidget>
#include <QWindow>
#include <utility>

#include "LWindowWidget.h"

namespace {

// Calls back once, after the window's first exposure: the window manager has framed the window by then.
class FirstExposure : public QObject {
public:
    explicit FirstExposure(std::function<void()> inExposed) : mExposed(std::move(inExposed)) {}

    bool eventFilter(QObject* inWatched, QEvent* inEvent) override {
        auto* window = qobject_cast<QWindow*>(inWatched);
        if (mExposed && inEvent->type() == QEvent::Expose && window != nullptr && window->isExposed()) {
            QMetaObject::invokeMethod(this, std::exchange(mExposed, nullptr), Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::function<void()> mExposed;
};

}  // namespace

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

void LKeyboardWindow::ShowPlaced(Placer inPlace) {
    if (LWindowWidget::PlatformReportsPositions()) {
        mPlace = std::move(inPlace);
        mWindow->adjustSize();
        mWindow->winId();
        mFrameWatch = std::make_unique<FirstExposure>([this] { Place(); });
        mWindow->windowHandle()->installEventFilter(mFrameWatch.get());
        Place();
    }
    mWindow->show();
}

// The frame's margins are nought until the window manager has put the frame on. The window is placed by its
// content, not by its frame: a window manager asked for a frame's place while the window is first mapped may
// take it for the content's, and leave the frame a title bar higher.
void LKeyboardWindow::Place() {
    const QMargins frame = mWindow->windowHandle()->frameMargins();
    const QSize whole = mWindow->size().grownBy(frame);
    const Point place = mPlace(SInt16(whole.width()), SInt16(whole.height()));
    const QPoint content = LWindowWidget::FromGlobal(place) + QPoint(frame.left(), frame.top());
    mWindow->setGeometry(QRect(content, mWindow->size()));
}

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
