// Bringing the live board's notes and a page into one coordinate system. The
// projected screen lies on the board as a quadrilateral, and a page that shows
// the screen is taken to fill it: either the notes are carried into the
// page's coordinates (AddNotes), or the page, its backdrop warped to match, is
// carried into the board's (AddNotesDistort).
#pragma once

#include "ADocumentProjector.h"

class CBoardMetrics;
class CPenList;

namespace NotesCompositing {

// The page grows to hold the notes (a copy of them goes in front of its strokes) and its backdrop is
// nested in a new picture of the grown frame. False, with the page unchanged, when the corners give
// no mapping.
bool AddNotes(CPenList& page, const CPenList& notes, const SScreenQuad& screen);

// The page's strokes move onto the screen quadrilateral, the notes go in front of them, the page takes
// the board's metrics and its backdrop is warped into the quadrilateral over the whole board. False,
// with the page unchanged, when the corners give no mapping or their bounding box has no width or
// no height.
bool AddNotesDistort(CPenList& page, const CPenList& notes, const CBoardMetrics& board, const SScreenQuad& screen);

}  // namespace NotesCompositing
