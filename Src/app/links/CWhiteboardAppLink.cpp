/*
 * Passes the board manager's requests unchanged to the application's controls, and its listener to
 * the broadcaster; both are held by reference and must outlive the link.
 */
#include "CWhiteboardAppLink.h"

#include "LBroadcaster.h"

void CWhiteboardAppLink::BroadcastGlobalColor(SInt32 inPenKind) { mControls.BroadcastGlobalColor(inPenKind); }

void CWhiteboardAppLink::SetBoardStatus(SInt32 inStatus) { mControls.SetBoardStatus(inStatus); }

void CWhiteboardAppLink::ToggleProjector(bool inFromBoard) { mControls.ToggleProjector(inFromBoard); }

void CWhiteboardAppLink::AddApplicationListener(LListener& inListener) { mBroadcaster.AddListener(&inListener); }
