/*
 * Implements several small, mostly independent panes. The tabs control passes its refresh to an
 * implementation object chosen at construction, and the command bevel buttons enter themselves in
 * a shared list for as long as they live.
 */
#include "CSmallPanes.h"

#include <algorithm>

#include "Icons.h"
#include "LDrawingAttachments.h"
#include "QDGuards.h"
#include "UReanimator.h"

void CWindowEraseView::DrawSelf() {
    // Black on white serves when no colour erase is attached. The chosen colours stay set in the
    // port after the erase.
    RGBColor fore{0, 0, 0}, back{0xFFFF, 0xFFFF, 0xFFFF};
    if (auto* colors = FindAttachment<LColorEraseAttachment>()) {
        fore = colors->GetForeColor();
        back = colors->GetBackColor();
    }
    ::RGBForeColor(&fore);
    ::RGBBackColor(&back);
    Rect frame;
    CalcLocalFrameRect(frame);
    ::EraseRect(&frame);
}

void CIconSuitePane::DrawSelf() {
    if (mIconID == 0) return;
    Rect frame;
    CalcLocalFrameRect(frame);
    // A missing icon draws nothing.
    (void)::PlotIconID(&frame, kAlignAbsoluteCenter, kTransformNone, mIconID);
}

CTabsControl::CTabsControl(LStream* inStream) : LTabsControl(inStream) { MakeImp(); }

CTabsControl::CTabsControl(const SPaneInfo& inPaneInfo, MessageT inValueMessage)
    : LTabsControl(inPaneInfo, inValueMessage) {
    MakeImp();
}

CTabsControl::~CTabsControl() = default;

// Both constructors call this, and the fallback guarantees an implementation, which is why
// RefreshControlPane uses mImp without a null check.
void CTabsControl::MakeImp() {
    if (URegistrar::IsRegistered(kTabsControlImpID))
        mImp.reset(URegistrar::CreateObject(kTabsControlImpID, nullptr).imp);
    if (mImp == nullptr) mImp = std::make_unique<CAMTabsControlImp>();
}

void CTabsControl::RefreshControlPane() { mImp->RefreshControlPane(*this); }

void CAMTabsControlImp::RefreshControlPane(LControl& inControl) {
    if (!inControl.IsVisible()) {
        return;
    }
    Rect frame;
    inControl.CalcPortFrameRect(frame);
    // Starts as the whole frame in port coordinates; each sibling view's frame is then cut out, so
    // refreshing the tabs does not make the panels redraw. Siblings that are plain panes are not
    // cut out.
    StNewRgn area(frame);
    if (LView* super = inControl.GetSuperView()) {
        for (LPane* sibling : super->GetSubPanes()) {
            if (dynamic_cast<LView*>(sibling) != nullptr) {
                Rect panel;
                sibling->CalcPortFrameRect(panel);
                ::DiffRgn(area, StNewRgn(panel), area);
            }
        }
    }
    inControl.InvalPortRgn(area);
}

// Holds plain pointers and owns nothing. Creating or destroying a button changes the vector, so a
// loop over it must do neither.
std::vector<CCmdBevelButton*> CCmdBevelButton::sList;

CCmdBevelButton::CCmdBevelButton(LStream* inStream) : LCmdBevelButton(inStream) { sList.push_back(this); }

CCmdBevelButton::CCmdBevelButton(const SPaneInfo& inPaneInfo, CommandT inCommand, ConstStringPtr inTitle)
    : LCmdBevelButton(inPaneInfo, inCommand, inTitle) {
    sList.push_back(this);
}

CCmdBevelButton::~CCmdBevelButton() { std::erase(sList, this); }
