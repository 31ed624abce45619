// The base of the preference panels: a view of the preferences dialog that
// shows a group of settings in its controls, checks them and stores them
// back. A panel never writes the settings it is loaded from; the dialog
// asks it to store only after OK, into its own copy.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

#include "AlertIDs.h"
#include "CBaseView.h"
#include "LEditText.h"
#include "LException.h"

class CCorvaneSettings;
class CExportGraphics;
class LControl;

class CCorvanePrefView : public CBaseView {
public:
    explicit CCorvanePrefView(LStream* inStream) : CBaseView(inStream) {}

    // Shows the settings in the controls and listens to the controls the panel follows.
    virtual void SetPreferences(CCorvaneSettings& inSettings) = 0;
    virtual void GetPreferences(CCorvaneSettings& ioSettings) = 0;
    // false after telling the user; *outBadPane then names the control to focus (0 for none).
    virtual bool Validate(long* outBadPane) = 0;

    // Alert 1014: the value must lie from ^0 to ^1. The user's attention is asked for first.
    static void WarnRange(const std::string& inLowest, const std::string& inHighest);

    // What the panels reach of the running program, from the dialog that shows them; a dialog shown without
    // the program hands them neither.
    struct SPanelServices {
        std::function<void(int inCode)> mPlayBoardSound;  // on the board, through the board manager
        const CExportGraphics* mExportGraphics = nullptr;
    };
    // Before the panel is first loaded.
    void SetPanelServices(SPanelServices inServices) { mPanelServices = std::move(inServices); }
    const SPanelServices& GetPanelServices() const { return mPanelServices; }

protected:
    // The control of that id inside the panel; err_NilPointer when the layout lacks it.
    LControl& ControlOf(PaneIDT inID);
    LPane& PaneOf(PaneIDT inID) { return *FindPaneByIDOrFail(inID); }
    // The pane of that id as the class the panel needs; err_NilPointer when it is another.
    template <class T>
    T& PaneAs(PaneIDT inID) {
        auto* typed = dynamic_cast<T*>(FindPaneByIDOrFail(inID));
        ThrowIfNil_(typed);
        return *typed;
    }
    void SetShown(PaneIDT inID, bool inShown);
    // Turns on the radio button inOn and every other of inRadios off; inOn 0 leaves them all off.
    void SetRadioOn(std::initializer_list<PaneIDT> inRadios, PaneIDT inOn);
    // The first of inRadios that is on; 0 when none is.
    PaneIDT RadioOn(std::initializer_list<PaneIDT> inRadios);
    void SetEnabled(PaneIDT inID, bool inEnabled);
    void SetChecked(PaneIDT inID, bool inOn);
    bool IsChecked(PaneIDT inID);
    SInt32 NumberOf(PaneIDT inID) { return PaneOf(inID).GetValue(); }
    void SetNumber(PaneIDT inID, SInt32 inValue) { PaneOf(inID).SetValue(inValue); }

private:
    SPanelServices mPanelServices;
};

// A field that holds a whole number: its value is the number typed (0 when
// the text does not begin with one), and it takes digits and a leading minus only.
class CPrefNumberField : public LEditText {
public:
    static constexpr ClassIDT class_ID = FourCC("NmEt");

    explicit CPrefNumberField(LStream* inStream);

    SInt32 GetValue() const override;
    void SetValue(SInt32 inValue) override;
};
