// A board view in a root view that draws into an image, bound to the fake
// document, settings and board manager of the view tests.
#pragma once

#include <memory>

#include "CBoardView.h"
#include "ServingRoot.h"
#include "ViewFakes.h"

// Records the text the view puts into its title pane.
struct TitlePane : LPane {
    TitlePane() = default;
    void SetDescriptor(ConstStringPtr text) override { title.assign(reinterpret_cast<const char*>(text + 1), text[0]); }
    std::string title;
};

// Collects the rectangles drawn outside the update cycle, as a window shows them.
struct ShowingRootView : ServingTestRootView {
    using ServingTestRootView::ServingTestRootView;
    void NoteDrawingAt(const Rect& r) override { shown.push_back(r); }
    std::vector<Rect> shown;
};

struct BoardViewFixture {
    explicit BoardViewFixture(SInt16 width = 420, SInt16 height = 320, bool withDocument = true)
        : services(withDocument ? &doc : nullptr), root(width, height) {
        root.GiveImage();
        services.HandTo(root.services);
        HandViewFakes(root.services, &settings, &board, &projector);
        SPaneInfo info = PaneAt(&root, FourCC("BrdV"), 10, 10, SInt16(width - 20), SInt16(height - 20));
        info.visible = true;
        info.enabled = true;
        view = new CBoardView(info, ImageOf(width - 20, height - 20));
        view->FinishCreate();
        view->mTitlePane = &title;
    }
    ~BoardViewFixture() { root.DeleteAllSubPanes(); }
    UInt32 At(int x, int y) const { return root.image.pixel(x, y) & 0xFFFFFFu; }

    FakeViewDoc doc;
    SnapFakes services;
    FakeViewSettings settings;
    FakeBoardManager board;
    FakeProjector projector;
    ShowingRootView root;
    TitlePane title;
    CBoardView* view = nullptr;
};
