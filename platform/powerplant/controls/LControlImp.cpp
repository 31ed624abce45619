/*
 * Calls LPane's Refresh by qualified name, so overrides of Refresh are bypassed.
 */
#include "LControlImp.h"

#include "LControl.h"

void LControlImp::RefreshControlPane(LControl& inControl) { inControl.LPane::Refresh(); }
