// A started application with its one untitled document and window, the
// front process, and the status of a command as the menus ask for it.
#pragma once

#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "CCorvaneCommandDoc.h"
#include "CCorvaneWindow.h"
#include "CPenList.h"
#include "CWhiteboard.h"
#include "PaneServices.h"
#include "UFrontProcess.h"

namespace AppTest {

class DocumentCommandFixture : public AppFixture {
protected:
    struct Status {
        bool enabled = false;
        bool usesMark = false;
        UInt16 mark = 0;
    };

    void SetUp() override {
        AppFixture::SetUp();
        UFrontProcess::SetOracle([] { return true; });
        Start().StartUp();
        Idle();
        mDoc = dynamic_cast<CCorvaneCommandDoc*>(CCorvaneDoc::FindFrontDoc());
        ASSERT_NE(mDoc, nullptr);
        mWindow = dynamic_cast<CCorvaneWindow*>(mDoc->GetDocWindow());
        ASSERT_NE(mWindow, nullptr);
    }
    void TearDown() override {
        UFrontProcess::SetOracle(nullptr);
        AppFixture::TearDown();
    }
    CPenList& Live() { return mApp->GetWhiteboard()->GetLivePage(); }
    // What the panes of the document's window find.
    const SPaneServices& WindowServices() const { return PaneServices::Of(mWindow); }
    Status StatusOf(CommandT command) {
        Status status;
        Boolean enabled = false, usesMark = false;
        Str255 name = {0};
        mDoc->ProcessCommandStatus(command, enabled, usesMark, status.mark, name);
        status.enabled = enabled;
        status.usesMark = usesMark;
        return status;
    }
    bool Enabled(CommandT command) { return StatusOf(command).enabled; }
    // 0xFFFF for a command that shows no mark.
    UInt16 Mark(CommandT command) {
        const Status status = StatusOf(command);
        return status.usesMark ? status.mark : UInt16(0xFFFF);
    }
    SInt32 SnapCount() const { return mDoc->GetSnapList().Count(); }
    const std::vector<CPenList*>& Snaps() const { return mDoc->GetSnapList().GetSnaps(); }

    CCorvaneCommandDoc* mDoc = nullptr;
    CCorvaneWindow* mWindow = nullptr;
};

}  // namespace AppTest
