/*
 * The tests open an editor through EditorRig with services from servicesFor, then call the
 * header's menu handlers directly and read the outcome from alerts, recorded addresses, rendered
 * pixels or the requests a loopback server received. A version for the update dot comes either
 * from Settings, stored before the editor opens, or from a reply queued on the server before it
 * opens. The checker and the analytics sender work on their own threads, so tests that depend on
 * them pump messages until the result shows, with a time limit.
 */
#include "EditorRig.h"

#include "services/AnalyticsManager.h"
#include "services/Settings.h"
#include "support/CapturingLogger.h"
#include "support/ComponentSnapshot.h"
#include "support/LoopbackHttpServer.h"
#include "support/MenuEntries.h"
#include "support/MessagePump.h"
#include "support/ModalWindows.h"
#include "ui/toolkit/Theme.h"

// The header's help menu through the real editor: About box, the two web pages through a
// recording opener, the update dot from a loopback update site, and the usage events of
// the preset callbacks through a real sender.

namespace
{
    using Reply = LoopbackHttpServer::Reply;

    // The opener keeps the caller's list by pointer, so that list must still exist whenever a page
    // is opened. With a null list the address is dropped, and no browser starts in either case.
    EditorServices servicesFor (const LoopbackHttpServer* updateSite, juce::StringArray* opened = nullptr,
                                const juce::String& siteHost = "www.example.test")
    {
        EditorServices services;
        services.updateEndpoint = updateSite != nullptr ? UpdateChecker::Endpoint { updateSite->getBaseUrl(), true }
                                                        : UpdateChecker::Endpoint {};
        services.siteHost = siteHost;
        services.openUrl = [opened] (const juce::URL& url)
        {
            // Passing true keeps the query parameters in the text, so tests compare the full
            // address.
            if (opened != nullptr)
                opened->add (url.toString (true));
        };
        return services;
    }

    // Builds the menu afresh on each call, so the text reflects the header's state at that moment.
    // Gives an empty string when the menu has no update entry.
    juce::String updateItemText (HeaderBar& header)
    {
        for (const auto& entry : entriesOf (header.buildHelpMenu()))
            if (entry.id == HeaderBar::updateItem)
                return entry.text;

        return {};
    }

    // Pixels of the accent colour around the help pill's top right corner.
    int dotPixels (HeaderBar& header)
    {
        // The square starts 9 pixels left of the pill's right edge and 1 below its top, and is 8
        // wide. For a right edge at 1000 and a top at 8 it covers x 991 to 998 and y 9 to 16. The
        // pill's bounds are relative to its parent, the image to the header.
        const auto image = snapshotOf (header);
        const auto help = header.getHelpPill().getBounds();
        return countPixelsNear (image, Theme::accent, 20, { help.getRight() - 9, help.getY() + 1, 8, 8 });
    }
}

TEST (EditorHelp, AboutBoxSaysVersionMakerAndSite)
{
    EditorRig rig;
    auto& editor = rig.open (servicesFor (nullptr));

    // Choosing the item by its id skips the popup, so the test doesn't depend on an open menu.
    editor.getHeaderBar()->helpMenuItemChosen (HeaderBar::aboutItem);

    auto* alert = waitForAlert();
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->getName(), "Talvenor");
    // Only the end of the text is compared, so whatever stands before the version line is free to
    // change. The version is a literal here and must follow the one the build reports; the last
    // line is servicesFor's default host.
    EXPECT_TRUE (alert->getDescription().endsWith ("Version: 1.0.8\nManufacturer: Cindervale\n\nSpectrum Analyzer\nwww.example.test"))
        << alert->getDescription();
    // Comparing the whole list of labels also fails on a second button, not just on a wrong label.
    juce::StringArray buttons;

    for (auto* child : alert->getChildren())
        if (auto* button = dynamic_cast<juce::Button*> (child))
            buttons.add (button->getButtonText());

    EXPECT_EQ (buttons, juce::StringArray { "OK" });
    closeAlerts();
}

TEST (EditorHelp, UpdateAndManualItemsOpenTheSitesPagesThroughTheOpener)
{
    struct Case
    {
        int item;
        const char* siteHost;
        // Null means that no page may open.
        const char* opened;
    };

    const Case cases[] = {
        { HeaderBar::updateItem, "www.example.test", "https://www.example.test/plugins/talvenor.html#download" },
        { HeaderBar::manualItem, "www.example.test", "https://www.example.test/documentation.html" },
        { HeaderBar::updateItem, "", nullptr },
        { HeaderBar::manualItem, "", nullptr },
    };

    for (const auto& c : cases)
    {
        // A new rig and list for each row, so an address opened by one row can't satisfy the next.
        EditorRig rig;
        juce::StringArray opened;
        auto& editor = rig.open (servicesFor (nullptr, &opened, c.siteHost));

        editor.getHeaderBar()->helpMenuItemChosen (c.item);

        if (c.opened != nullptr)
            EXPECT_EQ (opened, juce::StringArray { c.opened }) << c.item;
        else
            EXPECT_TRUE (opened.isEmpty()) << "a build without the site's host opens nothing: " << opened.joinIntoString (" ");
    }
}

namespace
{
    // The help menu as it opens from the header's pill: the newest window on the desktop.
    juce::Component* openHelpMenu (HeaderBar& header)
    {
        auto& desktop = juce::Desktop::getInstance();
        // Counted before the menu is asked for, because its window may only appear once messages
        // are pumped. If the count doesn't rise in time the caller gets null.
        const auto before = desktop.getNumComponents();
        header.showHelpMenu();

        if (! pumpUntil ([&] { return desktop.getNumComponents() > before; }))
            return nullptr;

        return desktop.getComponent (desktop.getNumComponents() - 1);
    }
}

// Without the maker's site in the build, the items that lead there are greyed under a note
// saying why, choosing them does nothing, and the About box says it where the host would be.
TEST (EditorHelp, WithoutASiteTheItemsThatGoThereAreGreyedAndDoNothing)
{
    struct Case
    {
        const char* siteHost;
        const char* stored;   // what the last update check found
        std::vector<MenuEntry> menu;
        const char* aboutLastLine;
        int pagesOpened;
    };

    // The host and the stored version act separately: an empty host disables items 2 and 3 and
    // adds item 4, while a stored 2.0 only changes the text of item 2.
    const Case cases[] {
        { "", "1.0.8",
          { { 1, "About Talvenor", true, false }, { 2, "Check for Updates", false, false }, menuSeparator,
            { 3, "Manual", false, false }, { 4, "No web site in this build", false, false } },
          "No web site in this build", 0 },
        { "", "2.0",
          { { 1, "About Talvenor", true, false }, { 2, "Update available: 2.0", false, false }, menuSeparator,
            { 3, "Manual", false, false }, { 4, "No web site in this build", false, false } },
          "No web site in this build", 0 },
        { "www.example.test", "1.0.8",
          { { 1, "About Talvenor", true, false }, { 2, "Check for Updates", true, false }, menuSeparator,
            { 3, "Manual", true, false } },
          "www.example.test", 2 },
        { "www.example.test", "2.0",
          { { 1, "About Talvenor", true, false }, { 2, "Update available: 2.0", true, false }, menuSeparator,
            { 3, "Manual", true, false } },
          "www.example.test", 2 },
    };

    for (const auto& c : cases)
    {
        // Names both the trace and the saved pictures, so the four rows write to different files,
        // such as "HelpMenu-no-site-2.0".
        const auto name = juce::String (c.siteHost).isEmpty() ? juce::String ("no-site-") + c.stored
                                                               : juce::String ("site-") + c.stored;
        SCOPED_TRACE (name);
        EditorRig rig;
        LoopbackHttpServer site;
        // Dated today, so the header shows the stored version without asking the site, which has
        // no reply queued here.
        ASSERT_TRUE (Settings::setUpdateCheckResult (UpdateChecker::getTodayString(), c.stored));
        juce::StringArray opened;
        auto& editor = rig.open (servicesFor (&site, &opened, c.siteHost));
        auto& header = *editor.getHeaderBar();

        EXPECT_EQ (entriesOf (header.buildHelpMenu()), c.menu);

        // The handler gets all three ids even where the menu greys or lacks them, so it has to
        // refuse by itself. With a host, update and manual open one page each and the note opens
        // none, which gives 2.
        for (const auto item : { HeaderBar::updateItem, HeaderBar::manualItem, HeaderBar::noSiteItem })
            header.helpMenuItemChosen (item);

        EXPECT_EQ (opened.size(), c.pagesOpened) << opened.joinIntoString (" ");

        // As a person sees it: the open menu, then the About box. Another window taking the
        // focus may close the menu at any message, so it is drawn at once.
        const juce::Component::SafePointer<juce::Component> menu (openHelpMenu (header));
        ASSERT_NE (menu, nullptr);
        saveSnapshot (snapshotOf (*menu), "HelpMenu-" + name);
        juce::PopupMenu::dismissAllActiveMenus();
        // The safe pointer turns null once the menu is deleted. Waiting for that gets the menu out
        // of the way before the About box opens.
        pumpUntil ([&] { return menu == nullptr; });

        header.helpMenuItemChosen (HeaderBar::aboutItem);
        auto* alert = waitForAlert();
        ASSERT_NE (alert, nullptr);
        const auto lines = juce::StringArray::fromLines (alert->getDescription());
        // An empty description would give index -1, for which StringArray returns an empty string,
        // so the check fails instead of reading out of bounds.
        EXPECT_EQ (lines[lines.size() - 1], c.aboutLastLine) << alert->getDescription();
        saveSnapshot (snapshotOf (*alert), "AboutBox-" + name);
        closeAlerts();
    }
}

TEST (EditorHelp, UpdateDotFromTheSitesAnswer)
{
    struct Case
    {
        const char* version;
        bool dot;
        const char* item;
    };

    const Case cases[] = {
        { "1.1.0", true, "Update available: 1.1.0" },
        { "1.0.8", false, "Check for Updates" },
    };

    for (const auto& c : cases)
    {
        EditorRig rig;
        LoopbackHttpServer site;
        // The version is sent with a space on both sides, while the expected menu text has none: "
        // 1.1.0 " must come out as "1.1.0". The reply is queued before the editor opens, since
        // opening is what sends the request.
        site.addReply (Reply::json (std::string ("{\"version\":\" ") + c.version + " \"}"));

        auto& editor = rig.open (servicesFor (&site));
        auto& header = *editor.getHeaderBar();

        // Wait for the answer to be stored first. The header starts without a dot, so the 1.0.8
        // row would otherwise pass before any answer had arrived.
        ASSERT_TRUE (pumpUntil ([] { return Settings::getLatestKnownVersion().isNotEmpty(); })) << c.version;
        // The result is ignored on purpose: a timeout shows up in the expectations below, with the
        // version in the message.
        pumpUntil ([&] { return header.isUpdateAvailable() == c.dot; }, 1000);

        EXPECT_EQ (header.isUpdateAvailable(), c.dot) << c.version;
        EXPECT_EQ (updateItemText (header), c.item);
        EXPECT_EQ (dotPixels (header) > 0, c.dot) << c.version;

        const auto requests = site.getRequests();
        // Must hold before requests[0] is read, and also shows that one opening asks once.
        ASSERT_EQ (requests.size(), 1u);
        EXPECT_EQ (requests[0].method, "GET");
        EXPECT_EQ (requests[0].target, UpdateChecker::versionPath);
    }
}

TEST (EditorHelp, UpdateDotFromTheStoredStateWithoutAsking)
{
    struct Case
    {
        const char* stored;
        bool dot;
        const char* item;
    };

    // The last row starts with a higher number but isn't a plain version, so it must give neither
    // a dot nor a menu text that quotes it.
    const Case cases[] = {
        { "2.0", true, "Update available: 2.0" },
        { "1.0.8", false, "Check for Updates" },
        { "9.9<script>", false, "Check for Updates" },
    };

    for (const auto& c : cases)
    {
        EditorRig rig;
        LoopbackHttpServer site;
        ASSERT_TRUE (Settings::setUpdateCheckResult (UpdateChecker::getTodayString(), c.stored));

        auto& editor = rig.open (servicesFor (&site));
        auto& header = *editor.getHeaderBar();

        // Shown at once, from the settings file.
        EXPECT_EQ (header.isUpdateAvailable(), c.dot) << c.stored;
        EXPECT_EQ (updateItemText (header), c.item) << c.stored;
        EXPECT_EQ (dotPixels (header) > 0, c.dot) << c.stored;

        // Connections are counted after closing, so one made at any time while the editor was open
        // is included.
        rig.close();
        EXPECT_EQ (site.getNumConnections(), 0) << "checked today already: " << c.stored;
    }
}

TEST (EditorHelp, ClosingTheEditorMidRequestStopsTheCheckerThreadWithoutForce)
{
    for (const auto trickle : { false, true })
    {
        EditorRig rig;
        const CapturingLogger logger;
        LoopbackHttpServer site;
        // The long padding keeps the trickled reply arriving while the editor closes; the hanging
        // variant covers a server that stops answering.
        Reply reply = Reply::json (R"({"version":"3.0.0","pad":")" + std::string (3000, 'x') + "\"}");
        reply.hang = ! trickle;
        reply.trickleIntervalMs = trickle ? 5 : 0;
        site.addReply (reply);

        rig.open (servicesFor (&site));
        // Closing before the request arrives would not test a checker that is in the middle of
        // one.
        ASSERT_TRUE (site.waitForRequests (1, 5000));

        rig.close();
        pumpMessages (20);
        // The server lets go only after the editor has closed, so its release can't be what ended
        // the checker's wait.
        site.release();

        // JUCE logs this text when a thread outlasts the timeout of stopThread and is killed.
        EXPECT_FALSE (logger.contains ("killing thread by force")) << (trickle ? "trickle" : "hang");
        // An interrupted check leaves no date. With today's date stored, the next editor would not
        // ask again.
        EXPECT_EQ (Settings::getLastUpdateCheckDate(), "");

        // The next editor asks again, and shows what it hears.
        site.addReply (Reply::json (R"({"version":"3.0.0"})"));
        auto& editor = rig.open (servicesFor (&site));
        EXPECT_TRUE (pumpUntil ([&] { return editor.getHeaderBar()->isUpdateAvailable(); })) << (trickle ? "trickle" : "hang");
    }
}

TEST (EditorHelp, PresetEventsGoWithoutNamesThroughTheSenderThread)
{
    EditorRig rig;
    LoopbackHttpServer collector;
    Settings::setAnalyticsConsent (true);
    // Replaced before the editor opens, so the events of the calls below go to the loopback
    // collector.
    rig.processor.analytics = std::make_unique<AnalyticsManager> (
        "VST3", AnalyticsManager::Endpoint { collector.getBaseUrl(), "G-TEST123456", "abcdefghijklmnopqrstuv", true });

    auto& editor = rig.open (servicesFor (nullptr));
    auto& header = *editor.getHeaderBar();

    // "Secret" in the name is the marker that collect looks for in the request bodies.
    editor.savePresetDialogFinished ("My Secret Mix");
    editor.savePresetDialogFinished ("../refused");           // not saved: no event
    // Choosing the init item counts as loading a preset, and so does the first listed one, which
    // gives one saved and two loaded events.
    header.presetMenuItemChosen (HeaderBar::initItem, {});
    header.presetMenuItemChosen (HeaderBar::firstPresetItem, editor.getPresetManager().getPresetList());

    juce::StringArray presetEvents;

    const auto collect = [&]
    {
        // Runs again on every poll, and getRequests returns what has arrived so far, so without
        // clearing the same events would be added repeatedly.
        presetEvents.clear();

        for (const auto& request : collector.getRequests())
        {
            const auto body = juce::JSON::parse (juce::String (request.body));
            const auto name = body["events"][0]["name"].toString();

            // Other usage events may reach the collector too; they are skipped and don't count
            // towards the three.
            if (name.startsWith ("preset_"))
            {
                presetEvents.add (name);
                EXPECT_FALSE (juce::String (request.body).contains ("Secret")) << request.body;
                EXPECT_FALSE (body["events"][0]["params"].hasProperty ("name")) << request.body;
            }
        }

        return presetEvents.size() >= 3;
    };

    // Not an assertion that stops the test: after a timeout the comparison below still shows which
    // events did arrive.
    EXPECT_TRUE (pumpUntil (collect, 10000));
    closeAlerts();
    EXPECT_EQ (presetEvents, (juce::StringArray { "preset_saved", "preset_loaded", "preset_loaded" }));
}
