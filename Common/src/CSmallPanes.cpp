/*
 * Draws an erased background and a centred icon, invalidates the part of a tab control that
 * sibling views leave uncovered, and keeps a shared list of live command buttons.
 */
#include "CSmallPanes.h"

#include <QImage>
#include <algorithm>

#include "LDrawingAttachments.h"
#include "QDGuards.h"
#include "StQtPortPainter.h"
#include "UReanimator.h"

void CWindowEraseView::DrawSelf() {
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
    // An id of 0, a missing resource or data that cannot be decoded leaves the pane blank, with no
    // error raised.
    if (mIconID == 0) {
        return;
    }
    std::string bytes;
    if (!UViewResources::GetResource(FourCC("icns"), mIconID, bytes)) {
        return;
    }
    QImage icon;
    if (!icon.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), int(bytes.size()))) {
        return;
    }
    StQtPortPainter painter;
    if (!painter.IsActive()) {
        return;
    }
    Rect frame;
    CalcLocalFrameRect(frame);
    const QRect box = StQtPortPainter::ToQRect(frame);
    // Icons are shrunk but not enlarged: 128 by 128 in a 32 by 48 box becomes 32 by 32, while 16
    // by 16 stays as it is.
    const QImage scaled = icon.size().width() > box.width() || icon.size().height() > box.height()
                              ? icon.scaled(box.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)
                              : icon;
    painter->drawImage(box.center() - QPoint(scaled.width() / 2, scaled.height() / 2), scaled);
}

void CTabsControl::RefreshControlPane() {
    if (!IsVisible()) {
        return;
    }
    Rect frame;
    CalcPortFrameRect(frame);
    StNewRgn area(frame);
    if (LView* super = GetSuperView()) {
        for (LPane* sibling : super->GetSubPanes()) {
            // Sibling views are cut out of the area, so refreshing the tabs does not redraw the
            // panels; siblings that are plain panes stay in it.
            if (dynamic_cast<LView*>(sibling) != nullptr) {
                Rect panel;
                sibling->CalcPortFrameRect(panel);
                ::DiffRgn(area, StNewRgn(panel), area);
            }
        }
    }
    InvalPortRgn(area);
}

std::vector<CCmdBevelButton*> CCmdBevelButton::sList;

CCmdBevelButton::CCmdBevelButton(LStream* inStream) : LCmdBevelButton(inStream) {
    sList.push_back(this);
}

CCmdBevelButton::CCmdBevelButton(const SPaneInfo& inPaneInfo, CommandT inCommand, ConstStringPtr inTitle)
    : LCmdBevelButton(inPaneInfo, inCommand, inTitle) {
    sList.push_back(this);
}

CCmdBevelButton::~CCmdBevelButton() {
    // Without this the list would keep a dangling pointer, which CApp::UpdateMenus would call.
    std::erase(sList, this);
}
