#include "CWhiteboardAppLink.h"

#include "CCorvaneDocApp.h"

void CWhiteboardAppLink::BroadcastGlobalColor(SInt32 inPenKind) { mApp.BroadcastGlobalColor(inPenKind); }

void CWhiteboardAppLink::SetBoardStatus(SInt32 inStatus) { mApp.SetBoardStatus(inStatus); }

void CWhiteboardAppLink::ToggleProjector(bool inFromBoard) { mApp.ToggleProjector(inFromBoard); }

void CWhiteboardAppLink::AddApplicationListener(LListener& inListener) { mApp.AddListener(&inListener); }
