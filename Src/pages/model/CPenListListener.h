// The base of everything bound to one page: board views, snapshot panes,
// replay, the projector and the page-bound undo actions. It keeps the binding
// right when the page is exchanged for another or dies.
#pragma once

#include "LListener.h"

class CPenList;
class LBroadcaster;

class CPenListListener : public LListener {
public:
    explicit CPenListListener(CPenList* page = nullptr);
    ~CPenListListener() override = default;

    // Unbinds on the bound page's death; subclasses handle the page's
    // messages and pass the rest on to this one.
    void ListenToMessage(MessageT message, void* param) override;
    // pageIsDying: the old page is being destroyed and is not touched.
    // Subclasses react to the change and call this base form.
    virtual void SetPenList(CPenList* page, bool pageIsDying = false);
    virtual CPenList* GetPenList() const { return mPenList; }

protected:
    CPenList* mPenList = nullptr;

private:
    void Bind(CPenList* page);

    // The bound page as the broadcaster that announces its death; taken while
    // the page is whole, since a dying page is no longer a CPenList.
    LBroadcaster* mBroadcaster = nullptr;
};
