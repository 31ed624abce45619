// A started application with its document and window, titled pages to fill
// its snapshot list, the document's undo item as the Edit menu shows it, and
// a watch on which pages die.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CDocViewLink.h"
#include "CSnapListView.h"
#include "DocumentCommandFixture.h"
#include "FrameworkMessages.h"
#include "LBroadcaster.h"
#include "LListener.h"
#include "LUndoer.h"
#include "TextUtils.h"

namespace ActionTest {

// Records every page that announces its death.
class DeathWatch : public LListener {
public:
    void Watch(CPenList* page) { page->AddListener(this); }
    void ListenToMessage(MessageT message, void* param) override {
        if (message == msg_BroadcasterDied) mDied.push_back(param);
    }
    int TimesDied(CPenList* page) const {
        return int(std::count(mDied.begin(), mDied.end(), static_cast<void*>(static_cast<LBroadcaster*>(page))));
    }
    std::vector<void*> mDied;
};

class ActionsFixture : public AppTest::DocumentCommandFixture {
protected:
    void SetUp() override {
        DocumentCommandFixture::SetUp();
        if (HasFatalFailure()) return;
        mLink = dynamic_cast<CDocViewLink*>(CDocViewLink::FindForPane(mWindow));
        ASSERT_NE(mLink, nullptr);
        mListView = dynamic_cast<CSnapListView*>(mWindow->FindPaneByID(FourCC("ThmL")));
        ASSERT_NE(mListView, nullptr);
    }
    // The documents close with their held actions, as at the end of a run.
    void TearDown() override {
        if (mDoc != nullptr) mDoc->DocSetModified(false);
        if (mApp) QuitAndEnd();
        DocumentCommandFixture::TearDown();
    }

    // A page with a dot, titled.
    static CPenList* Page(const std::string& title) {
        auto* page = new CPenList(640, 480);
        AppTest::DrawDot(*page);
        page->SetTitle(CString(title));
        return page;
    }
    // Appends snapshots titled by the letters; returns them in order.
    std::vector<CPenList*> AddSnaps(const std::string& letters) {
        std::vector<CPenList*> pages;
        for (char c : letters) {
            pages.push_back(Page(std::string(1, c)));
            mDoc->GetSnapList().AddSnap(pages.back(), -1, msg_SnapAdded);
        }
        return pages;
    }
    // The snapshot titles in order, one letter each.
    std::string Titles() const {
        std::string out;
        for (CPenList* page : Snaps()) out += page->GetStoredTitle().GetString();
        return out;
    }
    std::string ClipTitles() {
        std::string out;
        for (const auto& page : mApp->GetScrap().GetPrivateClip()) out += page->GetStoredTitle().GetString();
        return out;
    }

    void Post(LAction* action) {
        ASSERT_NE(action, nullptr);
        mDoc->PostAction(action);
    }
    LUndoer& Undoer() { return *mDoc->FindAttachment<LUndoer>(); }
    // The undo and redo items, as the Edit menu asks for them: "on Undo Cut", "off Can't Undo".
    std::string UndoItem() { return EditItem(cmd_Undo); }
    std::string RedoItem() { return EditItem(cmd_Redo); }
    std::string EditItem(CommandT inCommand) {
        Boolean enabled = false, usesMark = false;
        UInt16 mark = 0;
        Str255 name = {0};
        mDoc->ProcessCommandStatus(inCommand, enabled, usesMark, mark, name);
        return std::string(enabled ? "on " : "off ") + PString::ToString(name);
    }
    void UndoCommand() { mDoc->ProcessCommand(cmd_Undo); }
    void RedoCommand() { mDoc->ProcessCommand(cmd_Redo); }

    CDocViewLink* mLink = nullptr;
    CSnapListView* mListView = nullptr;
};

}  // namespace ActionTest
