// What follows a page while it is drawn on: board views draw the new segment,
// snapshot panes their thumbnail, the document counts as changed. A page calls
// each of its listeners that is one, in the order they were added, once for
// every sample it takes.
#pragma once

class CPenList;

class APenListListener {
public:
    virtual ~APenListListener() = default;

    virtual void PenPositionAdded(CPenList& page) = 0;
};
