// Where a dialog was last left during this run, kept in memory, so that it
// reopens there.
#pragma once

#include "LHandleStream.h"

class CDialog;

class CDialogLocation {
public:
    CDialogLocation() = default;
    virtual ~CDialogLocation() = default;

    void SaveLocation(CDialog* inDialog);
    // Before any save, the dialog stays where its view resource put it.
    void RestoreLocation(CDialog* inDialog);

private:
    LHandleStream mPlace;
};
