// What a modal dialog that ends itself asks of the application running it: to
// delete it at the start of the next event-loop step, outside its own call
// chain. The application skeleton implements it and installs itself while it
// runs.
#pragma once

class CModalDialog;

class ADialogDisposer {
public:
    virtual ~ADialogDisposer() = default;
    virtual void SafeDialogDelete(CModalDialog* inDialog) = 0;

    // nullptr while no application runs.
    static ADialogDisposer* Installed() { return sInstalled; }
    static void Install(ADialogDisposer* inDisposer) { sInstalled = inDisposer; }

private:
    static inline ADialogDisposer* sInstalled = nullptr;
};
