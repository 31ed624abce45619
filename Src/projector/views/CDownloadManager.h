// Shows every firmware download that the board's boot loader took in the
// download window, and closes the window when the last one stops. The board
// selection dialog hides the window while it runs.
#pragma once

#include "LListener.h"

class CDownloadWindow;
class CLaserDSPDownload;
class LCommander;

class CDownloadManager : public LListener {
public:
    explicit CDownloadManager(LCommander* super = nullptr) : mSuper(super) {}
    ~CDownloadManager() override;
    CDownloadManager(const CDownloadManager&) = delete;
    CDownloadManager& operator=(const CDownloadManager&) = delete;

    // Hears the download's messages from now on.
    void Follow(CLaserDSPDownload& download);
    void ListenToMessage(MessageT message, void* parameter) override;
    void AddDownload(CLaserDSPDownload* download);
    void RemoveDownload(CLaserDSPDownload* download);
    void SuppressDownloadWindow(bool suppress);
    bool IsDownloadWindowSuppressed() const { return mSuppressed; }

    CDownloadWindow* GetWindow() const { return mWindow; }

private:
    LCommander* mSuper;
    CDownloadWindow* mWindow = nullptr;
    bool mSuppressed = false;
};
