// What a document's file sheets ask of the application running them: the
// creator code its files carry. The application skeleton implements it.
#pragma once

#include "ToolboxTypes.h"

class ADocumentCreator {
public:
    virtual ~ADocumentCreator() = default;
    virtual OSType GetCreator() const = 0;
};
