// A document window standing in for the real one (it records what the
// snapshot views ask of it) and a snapshot list bound to a fake document.
#pragma once

#include <QApplication>

#include "CSnapListView.h"
#include "CSnapPane.h"
#include "SnapTestSupport.h"
#include "ViewTestSupport.h"

inline QApplication& TestApp() {
    static int argc = 1;
    static char name[] = "pages_snapshot_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

struct FakeDocWindow : ServingRootView, ADocumentWindow {
    FakeDocWindow() : ServingRootView(800, 600) {}
    void SelectBoard(CPenList* page, bool flag) override { selected.push_back({page, flag}); }
    void GoToSelectionPanel() override { ++selectionPanels; }
    void GetCurrentBoard(CPenList*& outPage, bool& outIsLive) override {
        outPage = nullptr;
        outIsLive = true;
    }
    std::vector<SSelectBoard> selected;
    int selectionPanels = 0;
};

// A snapshot list of the given frame in a fake document window, bound to a document of n pages.
struct SnapListFixture {
    explicit SnapListFixture(int pages, SInt16 width = 230, SInt16 height = 400) {
        TestApp();
        for (int i = 0; i < pages; ++i) doc.Append();
        services.HandTo(window.services);
        list = new CSnapListView(PaneIn(&window, 0, 0, width, height), ImageOf(0, 0));
        list->FinishCreate();
    }
    ~SnapListFixture() { LCommander::SwitchTarget(nullptr); }
    CSnapPane* Pane(int i) const { return list->GetSnapPanes().at(size_t(i)); }

    FakeSnapDoc doc;
    SnapFakes services{&doc};
    FakeDocWindow window;
    CSnapListView* list;  // deleted with the window
};
