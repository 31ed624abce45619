/*
 * Sets up the progress bar as busy, then follows the download's messages, switching the bar
 * between busy and measured and replacing the caption.
 */
#include "CDownloadStatusView.h"

#include <string>

#include "CLaserDSPDownload.h"
#include "LProgressBar.h"
#include "LStaticText.h"
#include "LStr255.h"

void CDownloadStatusView::FinishCreateSelf() {
    if (auto* bar = dynamic_cast<LProgressBar*>(FindPaneByID(kProgressBar))) {
        bar->SetMinValue(0);
        bar->SetMaxValue(100);
        bar->SetIndeterminateFlag(true);
        bar->Start();
    }
}

void CDownloadStatusView::ListenToMessage(MessageT message, void* parameter) {
    if (message == msg_DownloadProgress) {
        auto* bar = dynamic_cast<LProgressBar*>(FindPaneByID(kProgressBar));
        if (!bar || !parameter) return;
        const double p = *static_cast<double*>(parameter);
        // Busy at the start and while the board checks itself.
        const bool indeterminate = p == 1.0 || p < 0.1;
        if (indeterminate != bar->IsIndeterminate()) {
            // The animation is stopped while the bar is still indeterminate, before the flag
            // changes.
            if (!indeterminate && bar->IsAnimating()) bar->Stop();
            bar->SetIndeterminateFlag(indeterminate);
        }
        // Adding 0.5 rounds to the nearest percent: 0.456 becomes 45.6, then 46.1, and is cut to
        // 46.
        if (!indeterminate) bar->SetValue(SInt32(p * 100 + 0.5));
    } else if (message == msg_DownloadStatusText) {
        if (auto* caption = FindPaneByID(kCaption); caption && parameter)
            caption->SetDescriptor(LStr255(*static_cast<std::string*>(parameter)));
    }
}
