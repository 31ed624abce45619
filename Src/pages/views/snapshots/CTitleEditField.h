// The in-place editor of a snapshot's title: a one-line field over the
// title strip that takes printing characters up to 255 of them, ends on
// Return, Enter or losing the target, then broadcasts its pane id and goes.
#pragma once

#include <string>

#include "LBroadcaster.h"
#include "LCommander.h"
#include "LPane.h"

class CTitleEditField : public LPane, public LCommander, public LBroadcaster {
public:
    static constexpr size_t kMaxChars = 255;
    CTitleEditField(const SPaneInfo& inPaneInfo, LCommander* inSuper, const std::string& inText);
    ~CTitleEditField() override;

    const std::string& GetText() const { return mText; }  // Mac OS Roman bytes
    bool IsEditing() const { return !mEnded; }
    // Broadcasts the pane id once, hides the field and deletes it at the next framework step.
    void EndEditing();

    StringPtr GetDescriptor(Str255 outDescriptor) const override;
    void SetDescriptor(ConstStringPtr inDescriptor) override;
    bool HandleKeyPress(const EventRecord& inKeyEvent) override;
    void DrawSelf() override;

    // Deletes the field unless it is already gone (its super view or commander may delete it first).
    static void DeleteIfAlive(CTitleEditField* inField);

protected:
    void DontBeTarget() override { EndEditing(); }

private:
    std::string mText;
    bool mEnded = false;
};
