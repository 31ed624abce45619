// A view that keeps the place of a pane shown elsewhere for a while: it takes
// one pane from wherever it is, shows it centred in its own frame, and gives
// it back to the view it came from, at its old place, when asked.
#pragma once

#include "LView.h"

class LPlaceHolder : public LView {
public:
    explicit LPlaceHolder(LStream* inStream) : LView(inStream) {}
    LPlaceHolder(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo) : LView(inPaneInfo, inViewInfo) {}

    // Moves inOccupant here, centred; an occupant already here goes back first.
    void InstallOccupant(LPane* inOccupant);
    // Returns the occupant to its former view (which must still exist) and place; nullptr when there is
    // none. An occupant still here when the place holder goes is one of its sub-panes and goes with it.
    LPane* RemoveOccupant();
    LPane* GetOccupant() const { return mOccupant; }

    void RemoveSubPane(LPane* inSub) override;

private:
    LPane* mOccupant = nullptr;
    LView* mFormerView = nullptr;
    SPoint32 mFormerPlace{};  // in the former view's frame
};
