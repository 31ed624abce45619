/*
 * Takes mouse events for utility windows away from the host: a press goes to the window under it,
 * a release to the pane last clicked. A handled event becomes a nullEvent and the host is told not
 * to run.
 */
#include "CSysUtilWindowEventAttachment.h"

#include "Events.h"
#include "LCommander.h"
#include "LPane.h"
#include "LWindow.h"

namespace {

bool IsUtility(const LWindow* inWindow) { return inWindow != nullptr && inWindow->HasAttribute(windAttr_Utility); }

}  // namespace

void CSysUtilWindowEventAttachment::ExecuteSelf(MessageT, void* ioParam) {
    // Set anew on each call, or the false left by a swallowed event would last.
    SetExecuteHost(true);
    auto* event = static_cast<EventRecord*>(ioParam);
    if (event == nullptr) return;
    if (event->what == mouseDown) {
        LWindow* window = nullptr;
        const SInt16 part = LWindow::FindWindow(event->where, &window);
        if (!IsUtility(window)) return;
        if (part == inContent) LCommander::SetUpdateCommandStatus(true);
        window->HandleClick(*event, part);
        SetExecuteHost(false);
        event->what = nullEvent;
    } else if (event->what == mouseUp) {
        LPane* pane = LPane::GetLastPaneClicked();
        if (pane == nullptr || !IsUtility(LWindow::FetchWindowObjectForPort(pane->GetMacPort()))) return;
        pane->EventMouseUp(*event);
        SetExecuteHost(false);
        event->what = nullEvent;
    }
}
