// An accepted change in the preferences dialog, as an undoable action: it
// holds the settings before and after, and each step copies one of them
// over the live settings, then tells everyone and rewrites the file.
#pragma once

#include <functional>

#include "CAction.h"
#include "CCorvaneSettings.h"

class CChangePreferencesAction : public CAction {
public:
    static constexpr long kDescription = (2102L << 16) | 17;

    // inChanged runs after every copy (the application announces and saves there).
    CChangePreferencesAction(CCorvaneSettings& ioLive, CCorvaneSettings& inNew, std::function<void()> inChanged);

protected:
    void RedoSelf() override;
    void UndoSelf() override;

private:
    CCorvaneSettings& mLive;
    CCorvaneSettings mOld;
    CCorvaneSettings mNew;
    std::function<void()> mChanged;
};
