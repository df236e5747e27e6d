#include "SavePresetDialog.h"

namespace SavePresetDialog
{
    namespace
    {
        constexpr const char* fieldName = "name";
        constexpr int saveResult = 1;
        constexpr int cancelResult = 0;
    }

    juce::String nameToSave (int result, const juce::String& typed)
    {
        return result == saveResult ? typed.trim() : juce::String();
    }

    juce::AlertWindow* show (juce::Component& owner, const juce::String& currentPresetName,
                             std::function<void (const juce::String&)> save)
    {
        auto* window = new juce::AlertWindow ("Save Preset", "Enter preset name:", juce::MessageBoxIconType::NoIcon);
        window->addTextEditor (fieldName, currentPresetName == "Init" ? juce::String() : currentPresetName);
        window->addButton ("Save", saveResult, juce::KeyPress (juce::KeyPress::returnKey));
        window->addButton ("Cancel", cancelResult, juce::KeyPress (juce::KeyPress::escapeKey));

        // The modal manager calls back before it deletes the window, exactly once.
        juce::Component::SafePointer<juce::Component> safeOwner (&owner);
        auto finished = [safeOwner, window, save = std::move (save)] (int result)
        {
            if (safeOwner == nullptr)
                return;

            const auto name = nameToSave (result, window->getTextEditorContents (fieldName));

            if (name.isNotEmpty() && save)
                save (name);
        };

        window->enterModalState (true, juce::ModalCallbackFunction::create (std::move (finished)), true);

        // Typing goes into the name at once (the buttons come first in the focus order);
        // the field selects its text when focused, so typing replaces the offered name.
        if (auto* field = window->getTextEditor (fieldName))
            field->grabKeyboardFocus();

        return window;
    }
}
