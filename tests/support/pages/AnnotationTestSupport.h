// Board views inside a document window that draws into an image and records
// what the views ask of it, with the fakes of the board view tests.
#pragma once

#include <QApplication>

#include "CBoardView.h"
#include "ServingRoot.h"
#include "ViewFakes.h"

// Built on the first call and never deleted, so each later call answers the same application. The
// argument count and vector are static because QApplication keeps referring to them after its
// constructor returns.
inline QApplication& AnnotationApp() {
    static int argc = 1;
    static char name[] = "pages_annotation_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

struct DocWindowRoot : ServingTestRootView, ADocumentWindow {
    using ServingTestRootView::ServingTestRootView;
    // Only recorded: current stays as the test set it, so GetCurrentBoard does not follow a
    // selection.
    void SelectBoard(CPenList* page, bool flag) override { selected.push_back({page, flag}); }
    void GoToSelectionPanel() override { ++selectionPanels; }
    void GetCurrentBoard(CPenList*& outPage, bool& outIsLive) override {
        outPage = current;
        outIsLive = currentIsLive;
    }
    std::vector<SSelectBoard> selected;
    int selectionPanels = 0;
    CPenList* current = nullptr;
    bool currentIsLive = true;
};

template <class View>
struct DocWindowFixture {
    // The default 420 x 320 root holds a 400 x 300 view at (10, 10), a margin of 10 pixels on each
    // side. The fakes are handed over before the view is made, so it can find them from its
    // construction on.
    explicit DocWindowFixture(SInt16 width = 420, SInt16 height = 320) : root(width, height) {
        AnnotationApp();
        root.GiveImage();
        services.HandTo(root.services);
        HandViewFakes(root.services, &settings, &board, &projector);
        SPaneInfo info = PaneAt(&root, FourCC("BrdV"), 10, 10, SInt16(width - 20), SInt16(height - 20));
        view = new View(info, ImageOf(width - 20, height - 20));
        view->FinishCreate();
    }
    ~DocWindowFixture() {
        // The target is cleared before the panes go, so it cannot be left pointing at a deleted
        // view.
        LCommander::SwitchTarget(nullptr);
        root.DeleteAllSubPanes();
    }
    UInt32 At(int x, int y) const { return root.image.pixel(x, y) & 0xFFFFFFu; }

    FakeViewDoc doc;
    SnapFakes services{&doc};
    FakeViewSettings settings;
    FakeBoardManager board;
    FakeProjector projector;
    DocWindowRoot root;
    View* view = nullptr;
};
