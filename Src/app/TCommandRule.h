// One row of a command table: the command, when it is enabled, which mark
// it shows and what it does, each as the table's own enumeration.
#pragma once

#include <span>

#include "ToolboxTypes.h"

template <class EEnable, class EMark, class EAction>
struct TCommandRule {
    CommandT command;
    EEnable enable;
    EMark mark;
    EAction action;
};

// The row of the command, nullptr when the table has none.
template <class Rule>
const Rule* FindCommandRule(std::span<const Rule> inRules, CommandT inCommand) {
    for (const Rule& rule : inRules) {
        if (rule.command == inCommand) return &rule;
    }
    return nullptr;
}
