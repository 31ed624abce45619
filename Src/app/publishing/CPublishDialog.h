// The Publish dialog (view resource 2009): web pages or a PDF, which pages,
// image quality and size, PDF orientation, the heading of the web pages, and
// the destination (a folder or an FTP server) with its summary.
#pragma once

#include "CDialog.h"
#include "StringListIDs.h"

class CPublishPrefs;

class CPublishDialog : public CDialog {
public:
    static constexpr ClassIDT class_ID = FourCC("HtmD");
    static constexpr ResIDT kResourceID = 2009;

    using CDialog::CDialog;

    // Runs the dialog directly on the record; true when the user chose Publish.
    static bool HandleDialog(LCommander* inSuper, CPublishPrefs& ioPrefs);

    // The destination summary, lines joined by "\r", at most 255 characters (Mac OS Roman).
    static std::string Summary(const CPublishPrefs& inPrefs, bool inToServer, const std::string& inFolderPath);
};
