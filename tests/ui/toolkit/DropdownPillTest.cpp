#include "ToolkitIcons.h"
#include "support/ComponentSnapshot.h"
#include "support/MenuEntries.h"
#include "support/MessagePump.h"
#include "support/MouseEvents.h"
#include "support/XTestKeyboard.h"
#include "ui/toolkit/DropdownPill.h"
#include "ui/toolkit/Theme.h"

#include <gtest/gtest.h>

namespace
{
    bool menuIsOpen()
    {
        return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0;
    }

    // Closes whatever menu is still open and lets its callback run.
    void closeMenus()
    {
        juce::PopupMenu::dismissAllActiveMenus();
        pumpUntil ([] { return ! menuIsOpen(); });
        pumpMessages (20);
    }

    void releaseMouseOn (juce::Component& c)
    {
        c.mouseUp (mouseEventAt (c, c.getLocalBounds().toFloat().getCentre(), juce::ModifierKeys::leftButtonModifier));
    }

    struct Pill
    {
        Pill()
        {
            pill.setBounds (0, 0, 90, 24);
            pill.setVisible (true);
            pill.setClock ([this] { return now; });
            pill.onIndexChanged = [this] (int i) { changes.push_back (i); };
        }

        ~Pill() { closeMenus(); }

        // Clicks the pill and reports whether that opened its menu (closing it again unchosen).
        bool clickOpensMenu()
        {
            releaseMouseOn (pill);
            const auto opened = menuIsOpen();
            juce::PopupMenu::dismissAllActiveMenus();
            pumpUntil ([] { return ! menuIsOpen(); });
            pumpMessages (20);
            return opened;
        }

        DropdownPill pill { { "2x", "4x", "8x" }, juce::Colour (0xff4c8bd8) };
        juce::uint32 now = 100000;
        std::vector<int> changes;
    };
}

TEST (DropdownPill, LabelIsTheSelectedEntryUpperCased)
{
    Pill p;
    EXPECT_EQ (p.pill.getLabelText(), "2X");
    p.pill.setSelectedIndex (2);
    EXPECT_EQ (p.pill.getLabelText(), "8X");
    p.pill.setSelectedIndex (7);
    EXPECT_EQ (p.pill.getLabelText(), "");
    p.pill.setSelectedIndex (-1);
    EXPECT_EQ (p.pill.getLabelText(), "");
    EXPECT_TRUE (p.changes.empty()) << "setSelectedIndex calls nothing";
}

TEST (DropdownPill, MenuListsTheEntriesAsGivenWithTheSelectionTicked)
{
    Pill p;
    p.pill.setSelectedIndex (1);
    EXPECT_EQ (entriesOf (p.pill.buildMenu()),
               (std::vector<MenuEntry> { { 1, "2x", true, false }, { 2, "4x", true, true }, { 3, "8x", true, false } }));

    p.pill.setSelectedIndex (7);
    for (const auto& e : entriesOf (p.pill.buildMenu()))
        EXPECT_FALSE (e.ticked) << e.text;
}

TEST (DropdownPill, MenuDoesNotReopenWithin200msOfClosing)
{
    Pill p;
    EXPECT_TRUE (p.clickOpensMenu());

    p.pill.menuResult (0);
    EXPECT_FALSE (p.clickOpensMenu()) << "the mouse-up of the click that closed it";
    p.now += 199;
    EXPECT_FALSE (p.clickOpensMenu());
    p.now += 1;
    EXPECT_TRUE (p.clickOpensMenu());
    EXPECT_TRUE (p.changes.empty());
}

TEST (DropdownPill, GuardSurvivesTheCounterWrappingAround)
{
    Pill p;
    p.now = 0xffffff80u;
    p.pill.menuResult (0);

    p.now = 0x00000010u;  // 144 ms later
    EXPECT_FALSE (p.clickOpensMenu());
    p.now = 0x00000050u;  // 208 ms later
    EXPECT_TRUE (p.clickOpensMenu());
}

TEST (DropdownPill, DisabledPillDoesNotOpen)
{
    Pill p;
    p.pill.setEnabled (false);
    EXPECT_FALSE (p.clickOpensMenu());
}

TEST (DropdownPill, ChoosingCallsBackEvenForTheSameEntry)
{
    Pill p;
    p.pill.menuResult (3);
    p.now += 1000;
    p.pill.menuResult (3);
    p.now += 1000;
    p.pill.menuResult (-1);

    EXPECT_EQ (p.changes, (std::vector<int> { 2, 2 }));
    EXPECT_EQ (p.pill.getSelectedIndex(), 2);
}

TEST (DropdownPill, ChoiceFromTheOpenMenuReachesTheOwner)
{
    Pill p;
    releaseMouseOn (p.pill);
    ASSERT_TRUE (menuIsOpen());

    auto* menu = juce::ModalComponentManager::getInstance()->getModalComponent (0);
    ASSERT_NE (menu, nullptr);
    menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));

    ASSERT_TRUE (pumpUntil ([&] { return ! p.changes.empty(); }));
    EXPECT_EQ (p.changes, (std::vector<int> { 1 }));
    EXPECT_EQ (p.pill.getLabelText(), "4X");
}

// Once a window of the process had the keyboard focus, JUCE treats the process as the
// foreground one and no longer closes a menu whose target died: the pill closes it itself.
TEST (DropdownPill, OwnerDeletedWhileTheMenuIsOpen)
{
    for (const bool focusFirst : { false, true })
    {
        XTestKeyboard keyboard;
        int changes = 0;
        auto owner = std::make_unique<juce::Component>();
        owner->setBounds (100, 100, 200, 40);
        owner->setWantsKeyboardFocus (true);

        auto* pill = new DropdownPill ({ "M/S", "L/R", "TRN" }, juce::Colour (0xffd2dae4));
        pill->setBounds (10, 8, 90, 24);
        pill->onIndexChanged = [&changes] (int) { ++changes; };
        owner->addAndMakeVisible (pill);
        owner->addToDesktop (0);
        owner->setVisible (true);

        // The unfocused case has run by then; the focused one needs the display to hand over focus.
        if (focusFirst && ! (keyboard.focus (*owner) && pumpUntil ([] { return juce::Process::isForegroundProcess(); })))
            GTEST_SKIP() << "the test display gave no window of this process the keyboard focus";

        releaseMouseOn (*pill);
        ASSERT_TRUE (menuIsOpen());

        // The editor goes away with the menu still up; the menu goes with it.
        owner->deleteAllChildren();
        owner.reset();

        EXPECT_TRUE (pumpUntil ([] { return ! menuIsOpen(); })) << (focusFirst ? "foreground" : "as the process was");
        pumpMessages (50);
        EXPECT_EQ (changes, 0);
    }
}

TEST (DropdownPill, PaintShowsOutlineOnlyWhenDisabled)
{
    Pill p;
    const auto enabled = snapshotOf (p.pill);
    p.pill.setEnabled (false);
    const auto disabled = snapshotOf (p.pill);

    // Top edge, mid-way: half covered by the body fill, and by the outline when disabled.
    const auto fillOnly = Theme::buttonBackground.withMultipliedAlpha (0.5f);
    EXPECT_TRUE (coloursNear (enabled.getPixelAt (30, 0), fillOnly, 2));
    EXPECT_FALSE (coloursNear (disabled.getPixelAt (30, 0), fillOnly, 8));

    // Separator at x = w - 18 in the content colour at alpha 0x40 over the body.
    const auto separator = Theme::buttonBackground.overlaidWith (p.pill.textColour.withAlpha ((juce::uint8) 0x40));
    EXPECT_TRUE (coloursNear (enabled.getPixelAt (72, 12), separator, 2));
    EXPECT_TRUE (coloursNear (enabled.getPixelAt (72, 3), Theme::buttonBackground, 0)) << "line starts at y = 5";
}
