// The view reader: builds a pane tree from a view resource's object stream,
// nesting panes inside the view before each sub-object list, hanging
// attachments on the object whose list holds them, making commanders the
// subs of the commander above, and calling FinishCreate once the tree stands.
//
// The stream, big-endian: 'objd' length class-id data | 'begs' | 'ends' | 'end.'
// (length counts the class id and the data).
#pragma once

#include <string>

#include "URegistrar.h"

class LListener;
class LView;

namespace UReanimator {

using ::err_BadObjectStream;

// Panes read at the top level go into the default view; commanders under the default commander.
SReanimated ReadObjects(LStream& inStream);
SReanimated ReadObjects(ResType inType, ResIDT inID);  // throws resNotFound for a missing resource

// The resource's objects, made under inSuper and inCommander; the top object as T (throws when it is not one).
template <class T>
T* CreateView(ResIDT inID, LView* inSuper, LCommander* inCommander);

// Adds inListener to every broadcaster in inContainer named by 'RidL' resource inRidLID.
void LinkListenerToBroadcasters(LListener* inListener, LView* inContainer, ResIDT inRidLID);

}  // namespace UReanimator

// Compiled view resources: every *.rsrc file of the views folder (beside the other resources).
namespace UViewResources {
void SetFolder(const std::string& inFolder);  // empty: <resource root>/views
bool GetResource(ResType inType, ResIDT inID, std::string& outBytes);
}  // namespace UViewResources

#include "UReanimator.inl"
