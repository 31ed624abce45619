/*
 * Maps each class id to the function that builds the class, which CreateObject looks up and calls
 * with the stream.
 */
#include "URegistrar.h"

#include <map>

#include "LException.h"

namespace {
std::map<ClassIDT, URegistrar::ClassCreatorFunc>& Creators() {
    // Built on first use, so classes can be registered even during static initialization.
    static std::map<ClassIDT, URegistrar::ClassCreatorFunc> creators;
    return creators;
}
}  // namespace

void URegistrar::RegisterClass(ClassIDT inClassID, ClassCreatorFunc inCreator) {
    // Registering an id again replaces its creator.
    Creators()[inClassID] = std::move(inCreator);
}

bool URegistrar::IsRegistered(ClassIDT inClassID) { return Creators().count(inClassID) != 0; }

SReanimated URegistrar::CreateObject(ClassIDT inClassID, LStream* inStream) {
    auto it = Creators().find(inClassID);
    if (it == Creators().end()) {
        Throw_(err_UnknownClassID);
    }
    return it->second(inStream);
}
