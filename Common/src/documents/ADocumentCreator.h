// What a document's file sheets ask of the application running them: the
// creator code its files carry. The application skeleton implements it and
// installs itself while it runs.
#pragma once

#include "ToolboxTypes.h"

class ADocumentCreator {
public:
    virtual ~ADocumentCreator() = default;
    virtual OSType GetCreator() const = 0;

    // nullptr while no application runs.
    static const ADocumentCreator* Installed() { return sInstalled; }
    static void Install(const ADocumentCreator* inCreator) { sInstalled = inCreator; }

private:
    static inline const ADocumentCreator* sInstalled = nullptr;
};
