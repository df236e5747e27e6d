#pragma once

#include "engine/TalvenorAudioProcessor.h"
#include "support/HostLikePrepare.h"
#include "support/MessagePump.h"
#include "support/TemporaryHome.h"
#include "ui/editor/TalvenorAudioProcessorEditor.h"

#include <gtest/gtest.h>

// A real processor and the editor it makes, as a host opens it: on the desktop in a window
// of its own unless asked otherwise. The settings file lives in a home folder of the rig's
// own, so what one test's editor writes at close never reaches another test.
struct EditorRig
{
    EditorRig()
    {
        prepareLikeAHost (processor, 48000.0, 512);
    }

    ~EditorRig()
    {
        close();
    }

    TalvenorAudioProcessorEditor& open (bool onDesktop = true)
    {
        close();
        editor.reset (processor.createEditor());
        return show (onDesktop);
    }

    // The editor with its outside world replaced: update site, web site host, browser.
    TalvenorAudioProcessorEditor& open (EditorServices services, bool onDesktop = true)
    {
        close();
        editor = std::make_unique<TalvenorAudioProcessorEditor> (processor, std::move (services));
        return show (onDesktop);
    }

    TalvenorAudioProcessorEditor& show (bool onDesktop)
    {
        if (onDesktop)
        {
            editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar | juce::ComponentPeer::windowIsResizable);
            editor->setVisible (true);
        }

        return get();
    }

    void close()
    {
        editor.reset();
    }

    TalvenorAudioProcessorEditor& get()
    {
        auto* window = dynamic_cast<TalvenorAudioProcessorEditor*> (editor.get());
        EXPECT_NE (window, nullptr);
        return *window;
    }

    TemporaryHome home;
    TalvenorAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};
