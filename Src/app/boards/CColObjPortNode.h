// A row of the board selection's port list: one port node, with a copy of
// what the row last showed of it (the node's state, the board's identifier
// and metrics) so that the dialog redraws only rows that changed. A row
// forgets its node when the node goes; a port once seen in use stays marked.
#pragma once

#include "CBoardIdentifier.h"
#include "CBoardMetrics.h"
#include "CColObj.h"
#include "LBroadcaster.h"
#include "LListener.h"
#include "SPortNodeState.h"
#include "StringListIDs.h"

class CPortNode;

class CColObjPortNode : public CColObj, public LListener, public LBroadcaster {
public:
    CColObjPortNode(const SPortNodeState& inState, const CBoardIdentifier& inIdentifier, const CBoardMetrics& inMetrics,
                    CPortNode* inNode, bool inPortInUse);

    // The port's name; empty without a node or port.
    std::string GetDescriptor() const override;
    // Probing mark, state text and icon, board icon, kind and size, port name, remote filter.
    void DrawSelf(CObjectColumn& inList, const STableCell& inCell, const Rect& inCellRect) override;
    bool IsEqual(const CColObj* inOther) const override;
    void ListenToMessage(MessageT inMessage, void* ioParam) override;

    bool Enabled() const;      // the board is ready
    bool IsPortInUse() const;  // the port is in use by another program

    // The state text of string list 1005 and the state icon (0: none) of a state.
    static std::string StateText(const SPortNodeState& inState);
    static SInt16 StateIcon(const SPortNodeState& inState);
    // The label of a remote-ID filter value.
    static std::string RemoteFilterLabel(SInt32 inFilter);

    SPortNodeState mPortState;
    CBoardIdentifier mBoardIdentifier;
    CBoardMetrics mBoardMetrics;
    CPortNode* mPortNode;
    bool mPortInUse;

    // The row selected in the open board selection dialog.
    static CColObjPortNode* sSelected;
};
