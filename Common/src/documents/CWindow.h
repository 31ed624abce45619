// The base of the document-related windows: a link back to the document
// that made it, the compact saved place, a close that asks the super
// commander and then only hides the window, and lookups of the window,
// document or display that a pane or window belongs to.
#pragma once

#include "CStreamable.h"
#include "DisplayList.h"
#include "LWindow.h"

class CDoc;

class CWindow : public LWindow, public CStreamable {
public:
    // The window knows the document that is creating it (CDoc::sCreatingDoc) from the start,
    // so its subclasses' FinishCreateSelf may use it.
    CWindow(LCommander* inSuper, const Rect& inBounds, ConstStringPtr inTitle,
            UInt32 inAttributes = windAttr_Regular | windAttr_CloseBox | windAttr_Targetable);
    // Window data of a view resource, under the default commander.
    explicit CWindow(LStream* inStream);
    ~CWindow() override;

    virtual void SavePlace(LStream* outPlace);
    virtual void RestorePlace(LStream* inPlace);
    // Asks the super commander; when it agrees, records the close and hides the window (never deletes it).
    void AttemptClose() override;
    void DoClose() override;

    // Moves the content's right and bottom edges by the given amounts.
    virtual void ResizeWindow(long inWidthDelta, long inHeightDelta);
    // Throws a CErr reading "bad pane id: 'Prog' (1349676903)" when there is no such pane.
    virtual LPane* FindPaneByIDOrFail(long inPaneID);
    virtual void SetOwnerDoc(CDoc* inDoc) { mOwnerDoc = inDoc; }
    virtual CDoc* GetOwnerDoc() const { return mOwnerDoc; }

    // The display the window mostly lies on; the main display when it lies on none.
    GDHandle FindHomeDevice() const;

    static CWindow* FindOwnerWind(LPane* inPane);
    static CDoc* FindOwnerDoc(LPane* inPane);

private:
    bool AskSuperToRemove();

    CDoc* mOwnerDoc = nullptr;
};
