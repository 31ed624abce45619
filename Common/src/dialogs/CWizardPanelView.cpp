/*
 * Delivers a page's message directly to its wizard's ListenToMessage, without queuing.
 */
#include "CWizardPanelView.h"

#include "CWizardHandler.h"

void CWizardPanelView::TellWizard(long inMessage, void* ioParam) {
    if (mWizard != nullptr) mWizard->ListenToMessage(MessageT(inMessage), ioParam);
}
