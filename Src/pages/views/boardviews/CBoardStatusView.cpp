/*
 * Turns a status number into an icon and a text, unless a board problem is there to be described
 * instead. The number comes from the application, once when the view is finished and then with
 * each status message. SetStatus picks the icon and the text, and the two setters touch their
 * panes only when something differs.
 */
#include "CBoardStatusView.h"

#include <algorithm>
#include <cstdint>

#include "CSmallPanes.h"
#include "LException.h"
#include "MacRoman.h"
#include "PaneServices.h"
#include "ResourceStore.h"
#include "SnapMessages.h"
#include "SnapServices.h"
#include "StringListIDs.h"
#include "TextUtils.h"

namespace {

constexpr PaneIDT kIconPane = FourCC("icSt");
constexpr PaneIDT kTextPane = FourCC("MeSt");
constexpr SInt32 kWorking = 2;
constexpr SInt32 kRemoved = 3;

}  // namespace

SInt16 CBoardStatusView::IconOfStatus(SInt32 inStatus) {
    // Statuses 4 and 5 share an icon, and a status without a case gets 0.
    switch (inStatus) {
        case kWorking:
            return 1021;
        case kRemoved:
            return 1019;
        case 4:  // not responding
        case 5:
            return 1020;  // asleep
        default:
            return 0;
    }
}

void CBoardStatusView::FinishCreateSelf() {
    CBaseView::FinishCreateSelf();
    if (ASnapApplication* app = PaneServices::Of(this).mApplication) {
        app->GetBroadcaster()->AddListener(this);
        // The broadcaster reports changes, so the present status has to be fetched once here.
        SetStatus(app->GetBoardStatus());
    }
}

void CBoardStatusView::ListenToMessage(MessageT inMessage, void* ioParam) {
    // The parameter is the status number itself, stored in the pointer, and must not be
    // dereferenced.
    if (inMessage == msg_BoardStatusChanged) SetStatus(SInt32(reinterpret_cast<std::intptr_t>(ioParam)));
}

void CBoardStatusView::SetStatus(SInt32 inStatus) {
    try {
        Str255 text;
        // Until a board works, what keeps one from working says more than the search or the loss does.
        const std::string problem =
            inStatus == kWorking ? std::string() : PaneServices::Of(this).DescribeBoardProblem();
        if (!problem.empty()) {
            // A problem borrows the icon of the removed status, whatever status came in.
            SetTheIcon(IconOfStatus(kRemoved));
            PString::Assign(text, MacRoman::FromUtf8(problem));
            SetTheMessage(text);
            return;
        }
        SetTheIcon(IconOfStatus(inStatus));
        // The status doubles as the index into the string list, which counts from 1.
        GetIndString(text, STRx_BoardStatus, SInt16(inStatus));
        SetTheMessage(text);
    } catch (...) {
        // A status that cannot be shown leaves the strip as it was.
    }
}

void CBoardStatusView::SetTheIcon(SInt16 inIconID) {
    auto* icon = dynamic_cast<CIconSuitePane*>(FindPaneByID(kIconPane));
    if (icon == nullptr || icon->mIconID == inIconID) return;
    icon->mIconID = inIconID;
    icon->Refresh();
}

void CBoardStatusView::SetTheMessage(ConstStringPtr inMessage) {
    LPane* text = FindPaneByIDOrFail(kTextPane);
    Str255 current;
    text->GetDescriptor(current);
    // Compares the length byte and then the characters, 6 bytes for a text of 5. Differing lengths
    // end the comparison at the first byte, so leftover bytes behind the current text are not
    // looked at.
    if (!std::equal(inMessage, inMessage + inMessage[0] + 1, current)) text->SetDescriptor(inMessage);
}

void CBoardStatusView::Click(SMouseDownEvent&) {
    ASnapApplication* app = PaneServices::Of(this).mApplication;
    ThrowIfNil_(app);
    app->WakeUpBoards();
}
