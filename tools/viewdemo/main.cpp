// viewdemo [seconds] [screenshot.png] [dialog]: opens window 9000 of the
// framework demo layout and runs the event loop; with a file name, saves the
// window's image before it quits. With "dialog", runs modal dialog 9001 with
// zero-tick passes for the time given instead.
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "CBorderAttachment.h"
#include "CColorEraseAttachment.h"
#include "CPicture.h"
#include "CScrollerView.h"
#include "CSplitterBar.h"
#include "CStaticText.h"
#include "EventPump.h"
#include "LApplication.h"
#include "LListener.h"
#include "LWindow.h"
#include "StDialogHandler.h"
#include "UReanimator.h"

namespace {

// Serves as both the application and the listener, so a button's message can end the event loop
// directly.
struct DemoApp : LApplication, LListener {
    void ListenToMessage(MessageT inMessage, void*) override {
        if (inMessage == msg_OK || inMessage == msg_Cancel) DoQuit();
    }
    void ProcessNextEvent() override {
        // Handles a std::exception per event: it is printed and goes no further than this call.
        // Other exception types still pass through.
        try {
            LApplication::ProcessNextEvent();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "viewdemo: %s\n", e.what());
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    // Qt needs its application object before any widget exists, so this precedes the window.
    QApplication qt(argc, argv);
    // Text that is not a number gives 0, which means no time limit in the normal mode.
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 0;
    const char* screenshot = argc > 2 ? argv[2] : nullptr;

    URegistrar::RegisterFrameworkClasses();
    TRegistrar<CStaticText>::Register();
    TRegistrar<CScrollerView>::Register();
    TRegistrar<CSplitterBar>::Register();
    TRegistrar<CPicture>::Register();
    TRegistrar<CBorderAttachment>::Register();
    TRegistrar<CColorEraseAttachment>::Register();

    DemoApp app;
    LWindow* window = LWindow::CreateWindow(9000, &app);
    UReanimator::LinkListenerToBroadcasters(&app, window, 9000);
    window->Show();
    window->Select();

    if (argc > 3 && std::strcmp(argv[3], "dialog") == 0) {
        StDialogHandler handler(9001, &app);
        handler.SetSleepTime(0);
        QElapsedTimer elapsed;
        elapsed.start();
        MessageT message = msg_Nothing;
        // With 0 seconds the body never runs, and the dialog is only captured if asked for. With 3
        // it makes passes until a message arrives or 3000 ms have gone by.
        while (message == msg_Nothing && elapsed.elapsed() < seconds * 1000) {
            message = handler.DoDialog();
        }
        if (screenshot != nullptr) {
            // The capture happens while the handler is still in scope.
            handler.GetDialog()->GetWidget()->grab().save(screenshot);
        }
        delete window;
        return 0;
    }
    if (seconds > 0) {
        QTimer::singleShot(seconds * 1000, [&] {
            // The timer only posts the work. Both lambdas refer to locals of main, which exist
            // until Run has returned.
            UEventPump::PostFrameworkCall([&] {
                // The image is taken before DoQuit, while the window is still there; it is deleted
                // after Run.
                if (screenshot != nullptr) {
                    window->GetWidget()->grab().save(screenshot);
                }
                app.DoQuit();
            });
        });
    }
    app.Run();
    delete window;
    return 0;
}
