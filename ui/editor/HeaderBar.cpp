/*
 * Builds the header, lays it out, paints it and shows hover hints for its pills. Clicks on the
 * preset and help pills open the menus, while the settings pill runs the callback given to the
 * constructor. The preset pill's text is a copy of the preset manager's state, so
 * refreshPresetLabel must run after that state changes. The update flag feeds both the dot painted
 * over the help pill and the help menu's wording.
 */
#include "HeaderBar.h"

#include "HeaderIcons.h"
#include "engine/StringTables.h"
#include "ui/toolkit/KeptComponentImage.h"
#include "ui/toolkit/Theme.h"
#include "ui/views/SolidFill.h"

namespace
{
    // The pills act as push buttons: a click must not leave one latched. The state is set without
    // notification so that no click or state callback runs during construction.
    void makePlainPill (PillButton& pill)
    {
        pill.setClickingTogglesState (false);
        pill.setToggleState (false, juce::dontSendNotification);
    }
}

HeaderBar::HeaderBar (std::function<void()> settingsCallback, std::function<void()>)
    : presetPill (kInitPresetName, Theme::textMuted, 14.0f),
      settingsPill ("SETTINGS", Theme::textMuted, 14.0f),
      helpPill ("Help", Theme::textMuted, 14.0f)
{
    for (auto* pill : { &presetPill, &settingsPill, &helpPill })
        makePlainPill (*pill);

    settingsPill.setIcon (HeaderIcons::gear);
    helpPill.setIcon (HeaderIcons::questionMark);

    settingsPill.onClick = std::move (settingsCallback);
    presetPill.onClick = [this] { showPresetMenu(); };
    helpPill.onClick = [this] { showHelpMenu(); };

    addAndMakeVisible (logo);
    addAndMakeVisible (presetPill);
    addAndMakeVisible (divider);
    addAndMakeVisible (settingsPill);
    addAndMakeVisible (helpPill);

    // paint covers every pixel in the (always opaque) background: nothing beneath is drawn.
    setOpaque (true);

    // Repainted with the window far more often than anything here changes.
    setCachedComponentImage (new KeptComponentImage (*this));
}

HeaderBar::~HeaderBar()
{
    // The bar listens to its own children, so it detaches while the pills still exist; members are
    // destroyed after this body.
    for (auto* pill : { &presetPill, &settingsPill, &helpPill })
        pill->removeMouseListener (this);

    currentHint.reset();
}

void HeaderBar::setHintManager (HintManager* manager)
{
    hintManager = manager;

    for (auto* pill : { &presetPill, &settingsPill, &helpPill })
    {
        pill->removeMouseListener (this);
        // With false, only events on the pill itself arrive, so mouseEnter and mouseExit can
        // compare eventComponent with the pills' addresses.
        pill->addMouseListener (this, false);
    }
}

void HeaderBar::setPresetManager (PresetManager* manager)
{
    presetManager = manager;
    refreshPresetLabel();
}

void HeaderBar::refreshPresetLabel()
{
    // Without a manager the pill keeps the text it had, at first the init preset's name.
    if (presetManager == nullptr)
        return;

    auto label = presetManager->getCurrentPresetName();

    if (presetManager->isModified())
        label << "*";

    presetPill.setButtonText (label);
}

void HeaderBar::setUpdateAvailable (bool available, const juce::String& version)
{
    // A new version number alone also counts as a change, since the help menu prints it.
    if (available == updateAvailable && version == latestVersion)
        return;

    updateAvailable = available;
    latestVersion = version;
    repaint();
}

void HeaderBar::resized()
{
    juce::FlexBox box;
    box.flexDirection = juce::FlexBox::Direction::row;
    box.flexWrap = juce::FlexBox::Wrap::noWrap;
    box.alignItems = juce::FlexBox::AlignItems::center;
    box.justifyContent = juce::FlexBox::JustifyContent::flexStart;

    // A width of 0 means no fixed width, which leaves the size to the grow factor. The fixed items
    // take 120 + 12 + 28 + 8 + 28 = 196, so in a bar 800 wide the logo gets the other 604. The
    // item without a component is just a gap.
    const auto item = [] (juce::FlexItem flexItem, float width, float grow)
    {
        flexItem = flexItem.withHeight (28.0f).withFlex (grow, 1.0f);
        return width > 0.0f ? flexItem.withWidth (width) : flexItem;
    };

    box.items.add (item (juce::FlexItem (logo), 0.0f, 1.0f));
    box.items.add (item (juce::FlexItem (presetPill), 120.0f, 0.0f));
    box.items.add (item (juce::FlexItem (divider), 12.0f, 0.0f));
    box.items.add (item (juce::FlexItem (settingsPill), 28.0f, 0.0f));
    box.items.add (item (juce::FlexItem(), 8.0f, 0.0f));
    box.items.add (item (juce::FlexItem (helpPill), 28.0f, 0.0f));

    box.performLayout (getLocalBounds().toFloat());
}

void HeaderBar::paint (juce::Graphics& g)
{
    SolidFill::fillAllOrDraw (g, Theme::background);

    if (getWidth() > 0)
    {
        // The cast selects the 0..255 overload of withAlpha; 0x4c is 76, about 30 percent. The
        // line blends onto the background filled just before, so the bar stays opaque.
        g.setColour (Theme::border.withAlpha ((juce::uint8) 0x4c));
        g.fillRect (0, getHeight() - 1, getWidth(), 1);
    }
}

// Runs after the children have painted, otherwise the help pill would cover the dot.
void HeaderBar::paintOverChildren (juce::Graphics& g)
{
    if (! updateAvailable)
        return;

    const auto help = helpPill.getBounds();
    g.setColour (Theme::accent);
    // The dot is 6 wide and starts 8 left of the pill's right edge, which leaves a margin of 2.
    // For a pill from x = 100 to 128 it spans 120 to 126.
    g.fillEllipse ((float) (help.getRight() - 8), (float) (help.getY() + 2), 6.0f, 6.0f);
}

void HeaderBar::mouseEnter (const juce::MouseEvent& event)
{
    if (hintManager == nullptr || event.eventComponent == this)
        return;

    const auto* source = event.eventComponent;
    juce::String text;

    if (source == &presetPill)
        text = "Preset menu";
    else if (source == &settingsPill)
        text = "Analyzer settings";
    else if (source == &helpPill)
        text = "Help menu";
    else
        return;

    // Hint and owner are set together, because mouseExit relies on hintOwner naming the pill whose
    // hint is held.
    currentHint = hintManager->push ("CLICK", text);
    hintOwner = source;
}

// If settingsPill reports its enter before presetPill reports its exit, hintOwner is already
// settingsPill and the late exit changes nothing.
void HeaderBar::mouseExit (const juce::MouseEvent& event)
{
    if (hintManager == nullptr || event.eventComponent == this)
        return;

    // Only the pill whose hint is shown takes it away, whichever order enter and exit come in.
    if (event.eventComponent != hintOwner)
        return;

    currentHint.reset();
    hintOwner = nullptr;
}
