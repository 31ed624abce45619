// A view whose content is read from another view resource, named in its own
// data; the content may adapt to the view's size or the view to the content's.
#pragma once

#include "CBaseView.h"
#include "LCommander.h"

class CFocusBorder;

class CInsertView : public CBaseView, public LCommander {
public:
    static constexpr ClassIDT class_ID = FourCC("Insr");
    // View data, then the content's view resource id (32-bit), fit-content and fit-view flags.
    explicit CInsertView(LStream* inStream);
    // A nonzero inContentID replaces the stream's content id (which is still read).
    CInsertView(LStream* inStream, short inContentID);

    void FinishCreateSelf() override;

protected:
    void InitInsertView(LStream* inStream, short inContentID);
};

// An insert view with a focus ring that shows while it is on duty.
class CCommanderInsertView : public CInsertView {
public:
    static constexpr ClassIDT class_ID = FourCC("CmIn");
    explicit CCommanderInsertView(LStream* inStream) : CInsertView(inStream) {}

    void FinishCreateSelf() override;
    void PutOnDuty(LCommander* inNewTarget) override;
    void TakeOffDuty() override;
    CFocusBorder* GetFocusBorder() const { return mFocusBorder; }

private:
    CFocusBorder* mFocusBorder = nullptr;
};
