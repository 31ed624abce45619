/*
 * Carries notices to the desktop's notification service over D-Bus without blocking, and falls
 * back to a small Qt window when there is no bus or the call fails. Post adds an entry to mShown,
 * and the service's reply gives that entry the number by which later signals find it. Button
 * clicks and service signals end in NMActed or NMAnswered, run under RunGuarded. Withdraw removes
 * an entry, or only marks it while the reply is still due.
 */
#include "CDesktopNotifications.h"

#include <QApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>

#include "EventPump.h"
#include "ProductIdentity.h"
#include "Sounds.h"

namespace {

// The service's reasons for a closed notice; the program's own closing is no answer of the user's.
constexpr uint kClosedByCall = 3;

void MarkWindows() {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible()) QApplication::alert(window);
    }
}

// A notice that wants the presenter's attention (a board lost) stays until answered; news of done work goes
// after the desktop's own time, so it never lingers on the projected screen.
int ExpiryOf(const SNotice& inNotice) {
    constexpr int kUntilAnswered = 0, kDesktopDefault = -1;
    return inNotice.markApplication ? kUntilAnswered : kDesktopDefault;
}

QString AppName() { return QString::fromStdString(ProductIdentity::Get().mName); }

// What the notice offers is its button and also what a click on the notice itself does.
constexpr const char* kActionKey = "act";
constexpr const char* kDefaultKey = "default";

// The list holds key and label in turn, so the action "Open" gives four strings for two actions.
// An empty action gives an empty list and so no button.
QStringList ActionsOf(const SNotice& inNotice) {
    if (inNotice.action.empty()) return {};
    const QString label = QString::fromStdString(inNotice.action);
    return {kDefaultKey, label, kActionKey, label};
}

}  // namespace

// The notice leaves the screen at once, while the object lives on until the event loop runs its
// deferred deletions.
void CDesktopNotifications::SDeleteLater::operator()(QWidget* inWindow) const {
    inWindow->hide();
    inWindow->deleteLater();
}

CDesktopNotifications::CDesktopNotifications(QDBusConnection inBus) : mBus(std::move(inBus)) {
    if (mBus.isConnected()) {
        // The string form finds the slots by signature, so their argument types must match those
        // the D-Bus signals carry.
        mBus.connect(kService, kPath, kInterface, "NotificationClosed", this, SLOT(NotificationClosed(uint, uint)));
        mBus.connect(kService, kPath, kInterface, "ActionInvoked", this, SLOT(ActionInvoked(uint, QString)));
    }
}

CDesktopNotifications::~CDesktopNotifications() {
    for (const auto& shown : mShown) {
        // An id of 0 leaves nothing to close on the service: the reply is still due, the notice
        // has its own window, or the service has let it go.
        if (shown->id != 0) CloseOnService(shown->id);
    }
    if (mBus.isConnected()) {
        mBus.disconnect(kService, kPath, kInterface, "NotificationClosed", this, SLOT(NotificationClosed(uint, uint)));
        mBus.disconnect(kService, kPath, kInterface, "ActionInvoked", this, SLOT(ActionInvoked(uint, QString)));
    }
}

CDesktopNotifications::SShown* CDesktopNotifications::Find(const NMRec* inRec) {
    for (const auto& shown : mShown) {
        // Withdrawn entries are passed over, so a record withdrawn and posted again is found as
        // its new entry while the old one still awaits its reply.
        if (shown->rec == inRec && !shown->withdrawn) return shown.get();
    }
    return nullptr;
}

// An entry the service has not answered yet stays until it does: its answer still refers to it.
void CDesktopNotifications::Forget(const NMRec* inRec) {
    std::erase_if(mShown,
                  [inRec](const std::unique_ptr<SShown>& shown) { return shown->rec == inRec && !shown->pending; });
}

void CDesktopNotifications::Post(NMRec* inRec, const SNotice& inNotice) {
    mShown.push_back(std::make_unique<SShown>());
    SShown* shown = mShown.back().get();
    shown->rec = inRec;
    if (inNotice.markApplication) MarkWindows();
    if (!mBus.isConnected()) {
        ShowOwnWindow(*shown, inNotice);
        return;
    }
    QVariantMap hints;
    hints.insert("desktop-entry", QString::fromStdString(ProductIdentity::Get().mAppID));
    // The hint is a byte on the bus; a plain 1 would travel as an int, which is another D-Bus
    // type.
    hints.insert("urgency", QVariant::fromValue(uchar(1)));
    if (inNotice.alertSound) hints.insert("sound-name", QString("dialog-warning"));
    // The arguments go in by position and their types form the call's signature, hence uint(0),
    // which asks for no earlier notice to be replaced.
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, "Notify");
    // Services may read markup in a body; a notice's text is plain, file names with markup included.
    call << AppName() << uint(0) << QString("corvane") << AppName()
         << QString::fromStdString(inNotice.text).toHtmlEscaped() << ActionsOf(inNotice) << hints << ExpiryOf(inNotice);
    // From here until the reply, Withdraw and Forget leave the entry in place. That keeps the
    // pointer captured below valid, and since entries are separate heap objects, growth of the
    // list does not move them.
    shown->pending = true;
    // Asked without waiting: a slow or missing service never holds up the board's status.
    auto* watcher = new QDBusPendingCallWatcher(mBus.asyncCall(call), this);
    // The notice is captured by value, as the caller's may be gone when the reply comes and the
    // fallback window still needs its text.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, shown, inNotice](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        QDBusPendingReply<uint> reply = *w;
        shown->pending = false;
        // Withdrawn while the reply was due: the number is known only now, so the notice is closed
        // here. The entry is erased by its address, because Forget goes by record and could take a
        // newer entry of the same record.
        if (shown->withdrawn) {
            if (!reply.isError()) CloseOnService(reply.value());
            std::erase_if(mShown, [shown](const std::unique_ptr<SShown>& s) { return s.get() == shown; });
            return;
        }
        if (reply.isError()) {
            ShowOwnWindow(*shown, inNotice);
        } else {
            shown->id = reply.value();
        }
    });
}

void CDesktopNotifications::ShowOwnWindow(SShown& ioShown, const SNotice& inNotice) {
    // The beep comes before the application check, so a run without widgets still sounds the
    // notice although it gets no window.
    if (inNotice.alertSound) ::SysBeep(1);
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return;
    std::unique_ptr<QWidget, SDeleteLater> window(new QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint));
    // Keeps the notice from taking the keyboard focus away from the window in use.
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->setWindowTitle(AppName());
    auto* row = new QHBoxLayout;
    auto* icon = new QLabel;
    const int side = window->style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
    icon->setPixmap(QApplication::windowIcon().pixmap(side, side));
    auto* text = new QLabel(QString::fromStdString(inNotice.text));
    // A file name that holds markup shows as it is written, in line with the escaped body sent to
    // the service.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setMinimumWidth(260);
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addWidget(text, 1);
    auto* ok = new QPushButton(QObject::tr("OK"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // The buttons keep only the record, which is what NMActed and NMAnswered take, and do not
    // touch the entry.
    NMRec* rec = ioShown.rec;
    if (!inNotice.action.empty()) {
        auto* act = new QPushButton(QString::fromStdString(inNotice.action));
        buttons->addWidget(act);
        connect(act, &QPushButton::clicked, this, [rec] { UEventPump::RunGuarded([rec] { NMActed(rec); }); });
    }
    buttons->addWidget(ok);
    auto* column = new QVBoxLayout(window.get());
    column->addLayout(row);
    column->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [rec] { UEventPump::RunGuarded([rec] { NMAnswered(rec); }); });
    // Sizes the window now, because the placement below needs its final width. With a right edge
    // of 1919 and a width of 300, the left edge goes to 1919 - 300 - 16 = 1603.
    window->adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        window->move(area.right() - window->width() - 16, area.top() + 16);
    }
    window->show();
    // From here the entry owns the window, so erasing the entry also takes the notice off the
    // screen.
    ioShown.window = std::move(window);
}

void CDesktopNotifications::Withdraw(NMRec* inRec) {
    SShown* shown = Find(inRec);
    if (shown == nullptr) return;
    if (shown->pending) {
        shown->withdrawn = true;  // closed once the service tells its number
        return;
    }
    // With an id of 0 the notice has its own window or the service has closed it already, and
    // erasing the entry is enough.
    if (shown->id != 0) CloseOnService(shown->id);
    Forget(inRec);
}

void CDesktopNotifications::CloseOnService(uint inID) {
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, "CloseNotification");
    call << inID;
    mBus.asyncCall(call);
}

QWidget* CDesktopNotifications::GetNoticeWindow(const NMRec* inRec) const {
    for (const auto& shown : mShown) {
        if (shown->rec == inRec && !shown->withdrawn) return shown->window.get();
    }
    return nullptr;
}

CDesktopNotifications::SShown* CDesktopNotifications::FindShown(uint inID) {
    // Entries without a service number all hold 0, so 0 must not match one of them.
    if (inID == 0) return nullptr;
    for (const auto& shown : mShown) {
        if (shown->id == inID && !shown->withdrawn) return shown.get();
    }
    return nullptr;
}

void CDesktopNotifications::ActionInvoked(uint inID, const QString& inKey) {
    const SShown* shown = FindShown(inID);
    if (shown == nullptr || (inKey != kActionKey && inKey != kDefaultKey)) return;
    // The record is copied out first, so nothing here touches the entry after NMActed starts, even
    // if that withdraws the notice.
    NMRec* rec = shown->rec;
    UEventPump::RunGuarded([rec] { NMActed(rec); });
}

void CDesktopNotifications::NotificationClosed(uint inID, uint inReason) {
    SShown* shown = FindShown(inID);
    // Other reasons, running out of time included, count as an answer.
    if (shown == nullptr || inReason == kClosedByCall) return;
    NMRec* rec = shown->rec;
    // Cleared before NMAnswered runs, so a Withdraw made from there sends no close request for a
    // number no longer in use.
    shown->id = 0;  // the service has let it go
    UEventPump::RunGuarded([rec] { NMAnswered(rec); });
}
