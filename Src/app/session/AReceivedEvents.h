// What the application's D-Bus interface asks of the application: a received
// event carried out by its number, a file opened as a document, and the look
// at a file that tells whether it is one. The application implements it.
#pragma once

#include "Files.h"
#include "ToolboxTypes.h"

class AReceivedEvents {
public:
    virtual ~AReceivedEvents() = default;
    // False for a number nobody answers.
    virtual bool HandleAppleEvent(SInt32 inNumber) = 0;
    // False when it did not open; the user is told why.
    virtual bool OpenDocumentFile(FSSpec& inSpec) = 0;
    // Throws when the file is no document this program opens.
    virtual void CheckDocumentFile(FSSpec& inSpec) = 0;
};
