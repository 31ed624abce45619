// Template part of UReanimator.h.
#pragma once

#include "LException.h"
#include "LView.h"

namespace UReanimator {

struct StDefaults {
    StDefaults(LView* inView, LCommander* inCommander)
        : mView(LView::GetDefaultView()), mCommander(LCommander::GetDefaultCommander()) {
        LView::SetDefaultView(inView);
        LCommander::SetDefaultCommander(inCommander);
    }
    ~StDefaults() {
        LView::SetDefaultView(mView);
        LCommander::SetDefaultCommander(mCommander);
    }
    LView* mView;
    LCommander* mCommander;
};

template <class T>
T* CreateView(ResIDT inID, LView* inSuper, LCommander* inCommander) {
    SReanimated made;
    {
        StDefaults defaults(inSuper, inCommander);
        made = ReadObjects(FourCC("PPob"), inID);
    }
    T* result = nullptr;
    if constexpr (std::is_base_of_v<LPane, T>) {
        result = dynamic_cast<T*>(made.pane);
    } else if constexpr (std::is_base_of_v<LCommander, T>) {
        result = dynamic_cast<T*>(made.commander);
    }
    if (result == nullptr) {
        delete made.pane;
        Throw_(err_BadObjectStream);
    }
    return result;
}

}  // namespace UReanimator
