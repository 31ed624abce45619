// An edit field: drawn as a field with its text, and edited in a native line
// edit laid over its frame while it is the target. Return, Enter, Escape and
// Tab stay the framework's (default and cancel buttons, tabbing).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "LBroadcaster.h"
#include "LCommander.h"
#include "LPane.h"

class QLineEdit;
class QObject;

class LEditText : public LPane, public LCommander, public LBroadcaster {
public:
    // Accepts or refuses one typed character (Mac OS Roman).
    using KeyFilter = std::function<bool(UInt8 inChar)>;

    LEditText(const SPaneInfo& inPaneInfo, ConstStringPtr inText, SInt16 inMaxChars, ResIDT inTraits,
              MessageT inValueMessage = 0);
    explicit LEditText(LStream* inStream);  // pane data, text, maximum length, text traits, value message
    ~LEditText() override;

    StringPtr GetDescriptor(Str255 outDescriptor) const override;
    void SetDescriptor(ConstStringPtr inDescriptor) override;
    const std::string& GetText() const;
    void SetMaxChars(SInt16 inMaxChars);
    void SetKeyFilter(KeyFilter inFilter) { mKeyFilter = std::move(inFilter); }
    void SelectAll();
    // Selects characters inStart up to inEnd, now or when editing starts.
    void SetSelection(SInt16 inStart, SInt16 inEnd);
    // Shows bullets in place of the text, on screen and in the line edit.
    void SetPasswordEntry(bool inPassword);
    bool IsEditing() const { return mLineEdit != nullptr; }
    QLineEdit* GetLineEdit() const { return mLineEdit; }

    void DrawSelf() override;
    void ClickSelf(const SMouseDownEvent& inMouseDown) override;
    bool ObeyCommand(CommandT inCommand, void* ioParam) override;

protected:
    void BeTarget() override;
    void DontBeTarget() override;
    void HideSelf() override;
    // Drawn again, greyed or not; a line edit open over the field follows.
    void EnableSelf() override;
    void DisableSelf() override;

private:
    void TakeTextFromEditor() const;
    void PlaceEditor();
    mutable std::string mText;  // Mac OS Roman
    SInt16 mMaxChars = 255;
    ResIDT mTextTraitsID = 0;
    MessageT mValueMessage = 0;
    KeyFilter mKeyFilter;
    QLineEdit* mLineEdit = nullptr;
    std::unique_ptr<QObject> mKeyForwarder;
    bool mSelectAllOnEdit = true;
    SInt16 mSelectionStart = -1;  // a selection asked for before editing started, when not -1
    SInt16 mSelectionEnd = -1;
    bool mPasswordEntry = false;
};
