/*
 * Reads a compiled menu resource into a list of items and, where a widget application and a system
 * tray exist, mirrors that list in a Qt menu under a tray icon. A click is posted to the framework
 * side and reaches the handler through Choose. The item list is the record of the check marks, and
 * SetCommandMark writes each change to it first and then to the Qt actions.
 */
#include "CCorvaneTrayMenu.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QMenu>
#include <QSystemTrayIcon>

#include "AppCommands.h"
#include "BigEndian.h"
#include "EventPump.h"
#include "LException.h"
#include "MacRoman.h"
#include "ResourceStore.h"
#include "UReanimator.h"

namespace {

// The compiled menu: title, item count, then text, command, key and enabled flag per item.
std::vector<CCorvaneTrayMenu::SItem> ReadMenu(ResIDT inMenuID) {
    std::string bytes;
    if (!UViewResources::GetResource(FourCC("MENU"), inMenuID, bytes)) Throw_(resNotFound);
    std::size_t at = 0;
    auto need = [&](std::size_t n) {
        // Compared by subtraction, as at never passes the size and so no sum can overflow: with 10
        // bytes and at 8, asking for 3 compares 3 with 2 and throws.
        if (n > bytes.size() - at) Throw_(UReanimator::err_BadObjectStream);
        const auto* p = reinterpret_cast<const UInt8*>(bytes.data()) + at;
        at += n;
        return p;
    };
    auto pstring = [&] {
        const UInt8 length = *need(1);
        const UInt8* p = need(length);
        return std::string(reinterpret_cast<const char*>(p), length);
    };
    pstring();  // the title: a tray menu shows none
    const SInt16 count = SInt16(BigEndian::Read16(need(2)));
    std::vector<CCorvaneTrayMenu::SItem> items;
    for (SInt16 i = 0; i < count; ++i) {
        CCorvaneTrayMenu::SItem item;
        item.text = pstring();
        item.command = CommandT(BigEndian::Read32(need(4)));
        need(2);  // key equivalent and enabled flag: the tray menu has neither
        items.push_back(item);
    }
    return items;
}

}  // namespace

CCorvaneTrayMenu::CCorvaneTrayMenu(ResIDT inMenuID, Handler inHandler, bool inShowIcon)
    : mItems(ReadMenu(inMenuID)), mHandler(std::move(inHandler)) {
    // Widgets need a QApplication; the cast also gives nullptr for a core application or none. The
    // items are read by now, so marks and Choose work without an icon.
    if (!inShowIcon || qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr ||
        !QSystemTrayIcon::isSystemTrayAvailable()) {
        return;
    }
    mMenu = std::make_unique<QMenu>();
    for (const SItem& item : mItems) {
        if (item.text == "-") {
            mMenu->addSeparator();
            continue;
        }
        QAction* action = mMenu->addAction(QString::fromStdString(MacRoman::ToUtf8(item.text)));
        // Without this, setChecked in SetCommandMark would have no effect.
        action->setCheckable(true);
        action->setData(int(item.command));
        const CommandT command = item.command;
        QObject::connect(action, &QAction::triggered,
                         [this, command] { UEventPump::PostFrameworkCall([this, command] { Choose(command); }); });
    }
    // The installed theme icon, else the one among the program's resources.
    const QIcon own(QString::fromStdString(ResourceStore::GetRoot() + "/desktop/corvane.png"));
    // The menu is the icon's QObject parent and deletes it, which is why mIcon is a plain pointer.
    mIcon = new QSystemTrayIcon(QIcon::fromTheme("corvane", own), mMenu.get());
    mIcon->setToolTip("Corvane");
    mIcon->setContextMenu(mMenu.get());
    mIcon->show();
}

// Defaulted here because the deleter of mMenu needs the complete QMenu, which the header only
// declares.
CCorvaneTrayMenu::~CCorvaneTrayMenu() = default;

void CCorvaneTrayMenu::SetCommandMark(CommandT inCommand, bool inMarked) {
    for (SItem& item : mItems) {
        if (item.command == inCommand) item.marked = inMarked;
    }
    if (!mMenu) return;
    for (QAction* action : mMenu->actions()) {
        if (action->data().toInt() == int(inCommand)) action->setChecked(inMarked);
    }
}

bool CCorvaneTrayMenu::IsMarked(CommandT inCommand) const {
    for (const SItem& item : mItems) {
        if (item.command == inCommand) return item.marked;
    }
    return false;
}

OSStatus CCorvaneTrayMenu::Choose(CommandT inCommand) {
    if (!mHandler) return kEventNotHandled;
    try {
        return mHandler(inCommand);
    } catch (...) {
        // An exception from the handler ends here and gives the same answer as having no handler.
        return kEventNotHandled;
    }
}
