// Windows with a header and an object column list, read from layouts given
// as JSON, and the keys and clicks a user gives them.
#pragma once

#include <QApplication>
#include <string>

#include "CObjectColumn.h"
#include "CSubviewExtender.h"
#include "CTextColumn.h"
#include "LHandleStream.h"
#include "LWindow.h"
#include "UReanimator.h"
#include "URegistrar.h"
#include "ViewCompiler.h"

inline QApplication& ListTestApp() {
    static int argc = 1;
    static char name[] = "common_list_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = QApplication::instance() != nullptr ? qApp : new QApplication(argc, argv);
    return *app;
}

inline void RegisterListClasses() {
    URegistrar::RegisterFrameworkClasses();
    TRegistrar<CObjectColumn>::Register();
    TRegistrar<CTextColumn>::Register();
    TRegistrar<CSubviewExtender>::Register();
    TRegistrar<CListHeaderView>::Register();
}

inline LWindow* ReadWindow(const std::string& inJson) {
    const std::string bytes = ViewCompiler::CompileObjects(nlohmann::json::parse(inJson));
    LHandleStream stream;
    stream.WriteBlock(bytes.data(), SInt32(bytes.size()));
    stream.SetMarker(0, streamFrom_Start);
    return dynamic_cast<LWindow*>(UReanimator::ReadObjects(stream).pane);
}

inline EventRecord KeyEvent(UInt8 inChar, EventModifiers inModifiers = 0) {
    EventRecord event;
    event.what = keyDown;
    event.message = inChar;
    event.modifiers = inModifiers;
    return event;
}

// A click in the middle of a row of the list (rows from 1).
inline void ClickRow(CObjectColumn& inList, TableIndexT inRow, SInt16 inClickCount = 1) {
    Rect cell;
    inList.GetLocalCellRect({inRow, 1}, cell);
    Point where{SInt16((cell.top + cell.bottom) / 2), SInt16(cell.left + 10)};
    inList.LocalToPortPoint(where);
    SMouseDownEvent click;
    click.wherePort = where;
    click.macEvent.what = mouseDown;
    LPane::SetClickCount(inClickCount);
    inList.Click(click);
    LPane::SetClickCount(1);
}
