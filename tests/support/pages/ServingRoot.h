// A root view that hands its panes the services a test gives it, as a
// document window hands them the application's, and a commander that hands
// them to the windows made under it.
#pragma once

#include "LCommander.h"
#include "PaneServices.h"
#include "PaneTestSupport.h"

template <class Root>
struct ServingRoot : Root, AServicesHost {
    using Root::Root;
    // The panes go while the services they were given are still there.
    ~ServingRoot() override { this->DeleteAllSubPanes(); }
    const SPaneServices& GetPaneServices() const override { return services; }
    SPaneServices services;
};

using ServingRootView = ServingRoot<RootView>;
using ServingTestRootView = ServingRoot<TestRootView>;

struct ServicesCommander : LCommander, AServicesHost {
    explicit ServicesCommander(LCommander* super = nullptr) : LCommander(super) {}
    const SPaneServices& GetPaneServices() const override { return services; }
    SPaneServices services;
};
