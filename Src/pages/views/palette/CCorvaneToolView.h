// The palette of annotation tools (arrow, pens, highlighter, erasers, pen
// widths, print, snapshot, projector). Its buttons broadcast their pane ids
// to whoever is connected (the document or the projector's dashboard); the
// palette only keeps the buttons in step with the board's pen, the
// document's pen width and the projector mode.
#pragma once

#include <string>

#include "CReorientableView.h"
#include "LListener.h"

class ASnapDocument;
class LPane;

class CCorvaneToolView : public CReorientableView, public LListener {
public:
    static constexpr ClassIDT class_ID = FourCC("TbrV");
    explicit CCorvaneToolView(LStream* inStream);
    CCorvaneToolView(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo);

    void FinishCreateSelf() override;
    void ListenToMessage(MessageT inMessage, void* ioParam) override;
    // The name of a tool or width button, whose face shows only a picture.
    std::string GetHelpTextFor(const LPane& inPane) const override;

    void ShowAnnotationTools(bool inShow);
    void ConnectAnnotationTools(LListener* inListener, bool inConnect);
    void MakeSomeoneListen(LListener* inListener, PaneIDT inPaneID, bool inConnect);
    void MakeDocListen(ASnapDocument* inDoc, PaneIDT inPaneID, bool inConnect);
    void SetAnnotationArrow();
    void EnableErasers(bool inEnable);
    OSType GetPenLineType();
    void SetPenLineType(OSType inLineType);
    ASnapDocument* GetDoc() const { return mDoc; }

private:
    // The colour group's button of the board pen kind, at once or, while the group is not yet finished (its
    // subpanes are finished after this view), once it is; nothing for a kind the palette has no button for.
    void ShowPenChosen(SInt32 inPenKind, bool inGroupFinished);

    ASnapDocument* mDoc = nullptr;
};

// Enables or disables the pane when it is a control; nothing otherwise.
void EnableControl(LPane* inPane, bool inEnable);
