// The application's services as the panes of a window see them: the board
// manager, the settings, the projector's state, the application, the
// clipboard, export, annotation and the way to the owner document. The
// creator of a window hands them over, and each pane asks its window: the
// first view above the pane, or commander above its window, that hands
// services out. A pane of no such window sees every service missing and
// offers nothing that needs one.
#pragma once

#include <functional>
#include <string>

#include "SnapServices.h"
#include "ViewServices.h"

class AAnnotationServices;
class LCommander;
class LPane;

struct SPaneServices {
    ABoardManager* mBoardManager = nullptr;
    AViewSettingsSource* mSettings = nullptr;
    AProjectorState* mProjector = nullptr;
    ASnapApplication* mApplication = nullptr;
    ASnapClipboard* mClipboard = nullptr;
    ASnapExport* mExport = nullptr;
    AAnnotationServices* mAnnotation = nullptr;
    SAppCapabilities mCapabilities;
    // The document owning the window a pane is in; empty, or nullptr from it, for none.
    std::function<ASnapDocument*(LPane*)> mFindDocument;
    // Why no board can be reached, as the user is told it (UTF-8), while none works: a port the user named
    // that cannot be opened, say. Empty when nothing is known.
    std::function<std::string()> mDescribeBoardProblem;

    ASnapDocument* FindOwnerDoc(LPane* pane) const;
    // The owner document when it is a whiteboard document with board views.
    AViewDocument* FindViewDoc(LPane* pane) const;
    SViewSettings CurrentSettings() const;  // the defaults without a source
    // The board manager, or err_NilPointer.
    ABoardManager& RequireBoardManager() const;
    std::string DescribeBoardProblem() const;
    // The drop sound and the beep; nothing without an application.
    void PlayDropSound() const;
    void Beep() const;
};

// What hands a window's panes their services: the window itself, or a commander it stands under.
class AServicesHost {
public:
    virtual ~AServicesHost() = default;
    virtual const SPaneServices& GetPaneServices() const = 0;
};

namespace PaneServices {

// The services of the pane's window; none (every slot empty) when nothing above the pane hands any out.
const SPaneServices& Of(const LPane* pane);
// Every slot empty: what a pane of no application sees.
const SPaneServices& None();
// The services of the first of the commander and those above it that hands any out, or of the window
// of the first that is a pane.
const SPaneServices& OfCommander(const LCommander* commander);

// The document window holding the pane (the root of its view tree), or nullptr.
ADocumentWindow* FindDocumentWindow(LPane* pane);

}  // namespace PaneServices
