/*
 * Drives one shared download window from the messages of the downloads it follows. The window is
 * created when the first boot is accepted and deleted when its RemoveDownload reports that none is
 * left. The manager owns it in between and also listens to it, so that mWindow becomes null if the
 * window dies by another hand.
 */
#include "CDownloadManager.h"

#include "CDownloadWindow.h"
#include "CLaserDSPDownload.h"
#include "FrameworkMessages.h"
#include "LApplication.h"

CDownloadManager::~CDownloadManager() {
    if (mWindow) {
        mWindow->RemoveListener(this);
        delete mWindow;
    }
}

void CDownloadManager::Follow(CLaserDSPDownload& download) { download.AddListener(this); }

void CDownloadManager::ListenToMessage(MessageT message, void* parameter) {
    switch (message) {
        case msg_DownloadBootAccepted:
            AddDownload(static_cast<CLaserDSPDownload*>(parameter));
            return;
        case msg_DownloadStopped:
            RemoveDownload(static_cast<CLaserDSPDownload*>(parameter));
            return;
        case msg_BroadcasterDied:
            // The message carries the address of the broadcaster base, which can differ from the
            // window's own address, hence the cast before comparing.
            if (mWindow && parameter == static_cast<LBroadcaster*>(mWindow)) mWindow = nullptr;
            return;
        default:
            return;
    }
}

void CDownloadManager::AddDownload(CLaserDSPDownload* download) {
    if (!download) return;
    if (!mWindow) {
        LCommander* super = mSuper ? mSuper : LApplication::GetApplication();
        mWindow = dynamic_cast<CDownloadWindow*>(LWindow::CreateWindow(CDownloadWindow::kResourceID, super));
        if (!mWindow) return;
        mWindow->AddListener(this);
    }
    mWindow->AddDownload(download);
    // While suppressed, downloads are still added, so the window is complete when it is shown
    // later.
    if (!mSuppressed) mWindow->Show();
}

void CDownloadManager::RemoveDownload(CLaserDSPDownload* download) {
    if (!mWindow || !download) return;
    if (mWindow->RemoveDownload(download)) return;
    mWindow->RemoveListener(this);
    delete mWindow;
    mWindow = nullptr;
}

void CDownloadManager::SuppressDownloadWindow(bool suppress) {
    mSuppressed = suppress;
    if (!mWindow) return;
    if (suppress)
        mWindow->Hide();
    else
        mWindow->Show();
}
