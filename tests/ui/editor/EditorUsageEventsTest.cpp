// The editor's usage events as the collection service receives them, through the real
// sender pointed at a loopback server, with the user's consent.

#include "EditorRig.h"

#include "engine/StringTables.h"
#include "services/AnalyticsManager.h"
#include "services/Settings.h"
#include "support/LoopbackHttpServer.h"
#include "support/X11KeyPress.h"

namespace
{
    // "name" or "name mode", in the order the service received them.
    juce::StringArray receivedEvents (const LoopbackHttpServer& server)
    {
        juce::StringArray events;

        for (const auto& request : server.getRequests())
        {
            // Reads only the first entry of "events", so the list is right as long as each request
            // carries a single event.
            const auto event = juce::JSON::parse (juce::String (request.body))["events"][0];
            const auto mode = event["params"]["mode"].toString();
            // An event without a mode parameter gives an empty text and is listed by its name
            // alone, such as "plugin_loaded".
            events.add (event["name"].toString() + (mode.isEmpty() ? "" : " " + mode));
        }

        return events;
    }

    // The sender sends in the order queued and drops events it does not know: once a second
    // "editor_opened", queued last, has arrived, so has everything before it.
    juce::StringArray eventsUpToMarker (TalvenorAudioProcessor& processor, const LoopbackHttpServer& server)
    {
        const auto marker = juce::String ("editor_opened");
        processor.analytics->trackEvent (UsageEvent (marker));
        // The result of the wait is not looked at here; if the marker does not arrive within 10
        // seconds, the check of the last event below fails.
        pumpUntil ([&]
        {
            const auto events = receivedEvents (server);
            // Looks for a second marker behind the first. With the first at index 1 the search
            // starts at 2; with none received, indexOf gives -1, the search starts at 0 and finds
            // nothing, so the wait goes on.
            return events.indexOf (marker, false, events.indexOf (marker) + 1) >= 0;
        }, 10000);
        auto events = receivedEvents (server);
        EXPECT_EQ (events[events.size() - 1], marker);
        // The marker belongs to this helper, so it is taken off and the tests compare only what
        // the editor reported.
        events.remove (events.size() - 1);
        return events;
    }

    // A processor with an open editor whose events go to a loopback server. The constructor sets
    // everything up in the order the events need, and the destructor takes it down in reverse.
    struct ReportingRig
    {
        explicit ReportingRig (const juce::ValueTree& display = {})
        {
            Settings::setAnalyticsConsent (true);
            // Has to be in place before the editor opens, or "editor_opened" would not reach this
            // server, and eventsUpToMarker counts on that first one.
            rig.processor.analytics = std::make_unique<AnalyticsManager> (
                "VST3", AnalyticsManager::Endpoint { server.getBaseUrl(), "G-TEST123456", "abcdefghijklmnopqrstuv", true });

            // A default-constructed tree is invalid and leaves the processor's own display state
            // alone. A valid one is handed over before opening, since the editor applies it at
            // open.
            if (display.isValid())
                rig.processor.replaceDisplayState (display);

            rig.open (false);
        }

        ~ReportingRig()
        {
            // The editor goes first, while the analytics object it reports to still exists; then
            // the sender goes, while the server is still running.
            rig.close();
            rig.processor.analytics.reset();
        }

        // Call it once per rig: the wait ends at the second "editor_opened", which a repeated call
        // would find already there.
        juce::StringArray events()   { return eventsUpToMarker (rig.processor, server); }

        // Declared before the rig so that it is destroyed after it and outlives the sender.
        LoopbackHttpServer server;
        EditorRig rig;
    };
}

TEST (EditorUsageEventsThread, ViewModeEventsOnlyForRealChanges)
{
    ReportingRig r;
    auto& editor = r.rig.get();
    auto& pill = r.rig.get().getFooterBar().viewModePill;

    pill.menuResult (1);                                // the spectrum, already shown
    pill.menuResult (2);                                // the oscilloscope
    pill.menuResult (2);
    editor.keyPressed (x11Press ('V'), &editor);        // back to the spectrum
    // The spectrum is already showing again, so this direct call adds no event either; of the six
    // steps, three change the view and three are reported.
    editor.setViewMode (0);
    editor.keyPressed (x11Press ('V'), &editor);

    EXPECT_EQ (r.events(), (juce::StringArray { "plugin_loaded", "editor_opened", "view_mode_changed Oscilloscope",
                                                "view_mode_changed Spectrum", "view_mode_changed Oscilloscope" }));
}

TEST (EditorUsageEventsThread, ChannelModeTextsFromThePillAndTheShortcut)
{
    ReportingRig r;
    auto& editor = r.rig.get();
    auto& pill = editor.getFooterBar().channelModePill;

    pill.menuResult (2);                                // L/R
    editor.keyPressed (x11Press (juce::KeyPress::tabKey), &editor);   // TRN
    editor.keyPressed (x11Press (juce::KeyPress::tabKey), &editor);   // M/S
    pill.menuResult (3);

    // The pill and the Tab key have to report the same wording for a mode: Tonal/Transient comes
    // once from Tab and once from the menu.
    EXPECT_EQ (r.events(), (juce::StringArray { "plugin_loaded", "editor_opened", "channel_mode_changed Left/Right",
                                                "channel_mode_changed Tonal/Transient", "channel_mode_changed Mid/Side",
                                                "channel_mode_changed Tonal/Transient" }));
}

TEST (EditorUsageEventsThread, ADisplayStateAppliedAtOpenReportsItsViewModeButNotItsChannelMode)
{
    struct Case
    {
        int channelMode;
        int viewMode;
        juce::StringArray expected;
    };

    // The first row restores both a channel mode and a view mode, but only the view is reported.
    // Mode 7 lies outside the three known modes and must not cause an event either.
    const Case cases[] = {
        { 1, 1, { "plugin_loaded", "editor_opened", "view_mode_changed Oscilloscope" } },
        { 2, 0, { "plugin_loaded", "editor_opened" } },
        { 7, 0, { "plugin_loaded", "editor_opened" } },
    };

    for (const auto& c : cases)
    {
        juce::ValueTree display { StateIds::Display };
        display.setProperty (StateIds::channelMode, c.channelMode, nullptr);
        display.setProperty (StateIds::viewMode, c.viewMode, nullptr);

        ReportingRig r (display);
        // The unknown mode 7 falls back to index 0, mid/side; modes 1 and 2 are shown as stored.
        EXPECT_EQ (r.rig.get().getFooterBar().channelModePill.getSelectedIndex(), c.channelMode == 7 ? 0 : c.channelMode);
        EXPECT_EQ (r.events(), c.expected) << "channel mode " << c.channelMode << ", view mode " << c.viewMode;
    }
}
