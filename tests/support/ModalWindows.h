#pragma once

#include "MessagePump.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The message boxes and dialogs a test opened: the topmost one once it is up, and closing
// all of them until none is left on the desktop.

inline juce::AlertWindow* waitForAlert()
{
    auto* modals = juce::ModalComponentManager::getInstance();

    if (! pumpUntil ([modals] { return modals->getNumModalComponents() > 0; }))
        return nullptr;

    return dynamic_cast<juce::AlertWindow*> (modals->getModalComponent (0));
}

inline bool anyAlertOnTheDesktop()
{
    auto& desktop = juce::Desktop::getInstance();

    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (dynamic_cast<juce::AlertWindow*> (desktop.getComponent (i)) != nullptr)
            return true;

    return false;
}

// Dismissed windows go after their callbacks, a few messages later.
inline void closeAlerts()
{
    juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
    pumpUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0
                           && ! anyAlertOnTheDesktop(); });
}
