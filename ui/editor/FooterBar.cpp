/*
 * Builds the row of pills and toggles under the views and turns clicks into calls on the spectrum
 * and oscilloscope interfaces. Channel choices also go to the processor, which keeps them as
 * display properties and, for the channel mode, passes them to its DSP. viewMode decides which of
 * two control groups is visible and takes part in the layout, so a change of mode needs both
 * updates. Either view pointer may be null, and the handlers check before each use. The parameter
 * listeners added during construction are removed in the destructor.
 */
#include "FooterBar.h"

#include "FooterIcons.h"
#include "engine/ChannelMode.h"
#include "engine/DisplayValues.h"
#include "engine/ParameterLayout.h"
#include "engine/StringTables.h"
#include "engine/TalvenorAudioProcessor.h"
#include "ui/toolkit/KeptComponentImage.h"
#include "ui/toolkit/Theme.h"
#include "ui/views/SolidFill.h"
#include "ui/views/IOscilloscopeControls.h"
#include "ui/views/ISpectrumControls.h"

namespace
{
    constexpr float toggleFontHeight = 14.0f;
    constexpr float modeIconSize = 10.0f;
    constexpr float dotIconSize = 6.0f;
    constexpr float dividerVerticalInset = 8.0f;
    constexpr float dividerHorizontalInset = 4.0f;

    // Keys of the stored channel visibility, read when the toggles are built and written on each
    // click. Renaming one would leave the values already stored under the old key unread.
    const juce::Identifier primaryVisibleId { "primaryVisible" };
    const juce::Identifier secondaryVisibleId { "secondaryVisible" };

    // The captions of the two channel buttons and the icon of the mode pill, kept together so that
    // they change as one.
    struct ChannelModeLook
    {
        const char* first;
        const char* second;
        const char* icon;
    };

    // Mode 0 and any value without a case of its own share the mid/side look, in line with the
    // fallback in setChannelMode.
    ChannelModeLook lookOf (int mode)
    {
        switch (mode)
        {
            case 1:  return { "LEFT", "RIGHT", FooterIcons::leftRight };
            case 2:  return { "TRANS", "TONAL", FooterIcons::transient };
            default: return { "MID", "SIDE", FooterIcons::midSide };
        }
    }
}

FooterBar::FooterBar (TalvenorAudioProcessor& owner, ISpectrumControls* spectrum, IOscilloscopeControls* scope)
    : processor (owner),
      spectrumControls (spectrum),
      scopeControls (scope),
      viewModePill (kViewModeLabels, Theme::accentBlue),
      divider1 (dividerVerticalInset, dividerHorizontalInset),
      channelModePill (kChannelModeLabels, Theme::accentBlue),
      channel1Button ("MID", Theme::accent, toggleFontHeight),
      channel2Button ("SIDE", Theme::traceSecondary, toggleFontHeight),
      divider2 (dividerVerticalInset, dividerHorizontalInset),
      referenceButton ("REF", Theme::accentBlue, toggleFontHeight),
      ghostButton ("GHOST", Theme::referencePrimary, toggleFontHeight),
      divider3 (dividerVerticalInset, dividerHorizontalInset),
      freezeButton ("FREEZE", Theme::accentBlue, toggleFontHeight),
      divider4 (dividerVerticalInset, dividerHorizontalInset),
      holdButton ("HOLD", Theme::accentBlue, toggleFontHeight),
      saveButton ("SAVE", Theme::accentBlue, toggleFontHeight),
      divider5 (dividerVerticalInset, dividerHorizontalInset),
      loadButton ("LOAD", Theme::accentBlue, toggleFontHeight),
      targetButton ("TARGET", Theme::accentBlue, toggleFontHeight),
      divider6 (dividerVerticalInset, dividerHorizontalInset),
      verticalScalePill (kVerticalScaleLabels, Theme::accentBlue),
      timeDivisionPill (kTimeDivisionLabels, Theme::accentBlue),
      spectralButton ("SPECTRAL", Theme::accentBlue, toggleFontHeight),
      lufsButton ("LUFS", Theme::accentBlue, toggleFontHeight),
      stereoButton ("STEREO", Theme::accent, toggleFontHeight)
{
    // The dividers are only drawn, so a click on one passes through to the bar.
    for (auto* divider : { &divider1, &divider2, &divider3, &divider4, &divider5, &divider6 })
        divider->setInterceptsMouseClicks (false, false);

    buildModeControls();
    buildChannelToggles();
    buildSpectrumGroup();
    buildScopeGroup();

    // Has the last word on the accent colours: the table in updateColours replaces those given to
    // the button constructors.
    updateColours();
    // Must follow the build methods, because they make most controls of both groups visible. This
    // call hides the group that does not belong to the starting mode.
    updateModeVisibility();
    startTimer (strikeThroughPollMs);

    // paint covers every pixel in the (always opaque) background: nothing beneath is drawn.
    setOpaque (true);

    // Repainted with the window far more often than anything here changes.
    setCachedComponentImage (new KeptComponentImage (*this));
}

FooterBar::~FooterBar()
{
    // The timer and the parameter listeners go first, so neither calls into the bar while its
    // members are being destroyed.
    stopTimer();
    processor.parameters.removeParameterListener (ParameterIds::outputPrimaryEnable, this);
    processor.parameters.removeParameterListener (ParameterIds::outputSecondaryEnable, this);
    hoverHint.reset();
}

void FooterBar::buildModeControls()
{
    viewModePill.setIcon (FooterIcons::spectrum, modeIconSize);
    viewModePill.setSelectedIndex (0);
    viewModePill.onIndexChanged = [this] (int index)
    {
        // Index 1 is the oscilloscope and anything else the spectrum. The bar switches before the
        // callback runs, so its owner finds the new group already in place.
        const auto mode = index == 1 ? 1 : 0;
        setDisplayMode (mode);

        if (onViewModeChanged != nullptr)
            onViewModeChanged (mode);
    };
    addAndMakeVisible (viewModePill);
    addAndMakeVisible (divider1);
    addAndMakeVisible (divider2);

    referenceButton.setToggleState (false, juce::dontSendNotification);
    addAndMakeVisible (referenceButton);

    channelModePill.setIcon (FooterIcons::midSide, modeIconSize);
    channelModePill.setSelectedIndex (0);
    channelModePill.onIndexChanged = [this] (int index) { setChannelMode (index); };
    addAndMakeVisible (channelModePill);
}

// Sets up one of the two channel toggles, restoring its stored visibility and the strike-through
// of its output parameter. A plain click reaches channelClicked and a click with a modifier key
// reaches toggleOutputEnable, so showing a channel and enabling its output stay separate.
void FooterBar::buildChannelToggle (ToggleButton& button, const juce::Identifier& visibleProperty,
                                    const juce::String& outputParameter, bool secondary)
{
    button.setInlineIcon (FooterIcons::dot, dotIconSize);
    button.setHandlesModifierClicks (true);
    button.onClick = nullptr;

    const auto stored = DisplayValues::finiteNumber (processor.getDisplayProperty (visibleProperty));
    // Only a stored 0 hides the channel. With no usable number, as in a new project, the toggle
    // starts on.
    button.setToggleState (! stored.has_value() || *stored != 0.0, juce::dontSendNotification);

    button.onToggle = [this, secondary] { channelClicked (secondary); };
    button.onModifierClick = [this, secondary] (const juce::ModifierKeys&) { toggleOutputEnable (secondary); };

    // getValue is normalised to 0..1, so below 0.5 means the output is off. The pointer is null
    // for an unknown parameter ID.
    if (const auto* output = processor.parameters.getParameter (outputParameter))
        button.setStruckThrough (output->getValue() < 0.5f);

    addAndMakeVisible (button);
}

void FooterBar::buildChannelToggles()
{
    buildChannelToggle (channel1Button, primaryVisibleId, ParameterIds::outputPrimaryEnable, false);
    buildChannelToggle (channel2Button, secondaryVisibleId, ParameterIds::outputSecondaryEnable, true);

    // The toggles were restored without a notification, so the views have to be told their state
    // here.
    const auto primary = channel1Button.getToggleState();
    const auto secondary = channel2Button.getToggleState();
    forEachView ([primary] (IVisualizerControls& view) { view.setPrimaryVisible (primary); });
    forEachView ([secondary] (IVisualizerControls& view) { view.setSecondaryVisible (secondary); });

    processor.parameters.addParameterListener (ParameterIds::outputPrimaryEnable, this);
    processor.parameters.addParameterListener (ParameterIds::outputSecondaryEnable, this);

    // On, but the views hear of it only from the sidechain state or a click.
    ghostButton.setToggleState (true, juce::dontSendNotification);
    ghostButton.onClick = [this]
    {
        const auto on = ghostButton.getToggleState();
        forEachView ([on] (IVisualizerControls& view) { view.setGhostVisible (on); });
    };
    addAndMakeVisible (ghostButton);

    // No click handler is set here. The editor's meteringToggleClicked reads these toggle states
    // and switches one off when the other comes on.
    for (auto* button : { &lufsButton, &stereoButton })
    {
        button->setInlineIcon (FooterIcons::dot, dotIconSize);
        button->setToggleState (false, juce::dontSendNotification);
        addAndMakeVisible (*button);
    }

    addAndMakeVisible (divider3);

    freezeButton.setInlineIcon (FooterIcons::freeze, modeIconSize);
    freezeButton.setToggleState (false, juce::dontSendNotification);
    freezeButton.onClick = [this]
    {
        const auto on = freezeButton.getToggleState();
        forEachView ([on] (IVisualizerControls& view) { view.setFrozen (on); });
    };
    addAndMakeVisible (freezeButton);
    // Added without being shown; updateModeVisibility decides that at the end of construction.
    addChildComponent (divider4);
}

// Two pairs depend on each other here: SAVE is usable only while HOLD is on, and TARGET only after
// LOAD has brought in a curve.
void FooterBar::buildSpectrumGroup()
{
    holdButton.setInlineIcon (FooterIcons::lock, modeIconSize);
    holdButton.setToggleState (false, juce::dontSendNotification);
    holdButton.onClick = [this]
    {
        const auto on = holdButton.getToggleState();

        if (spectrumControls != nullptr)
            spectrumControls->setPeakHold (on);

        // Switching HOLD off disables SAVE again, even when there is no spectrum view to receive
        // the command.
        saveButton.setEnabled (on);
        saveButton.repaint();
    };
    addAndMakeVisible (holdButton);

    saveButton.setInlineIcon (FooterIcons::save, modeIconSize);
    // SAVE is a momentary action, as is LOAD below: a click must not leave the button lit.
    saveButton.setClickingTogglesState (false);
    saveButton.setEnabled (false);
    saveButton.onClick = [this]
    {
        if (spectrumControls != nullptr)
            spectrumControls->saveTargetCurve();
    };
    addAndMakeVisible (saveButton);
    addAndMakeVisible (divider5);

    loadButton.setInlineIcon (FooterIcons::folder, modeIconSize);
    loadButton.setClickingTogglesState (false);
    loadButton.onClick = [this]
    {
        if (spectrumControls == nullptr)
            return;

        // The result may arrive after the bar is gone, and the SafePointer is null by then. A load
        // that did not succeed leaves TARGET and the curve shown so far as they were.
        spectrumControls->loadTargetCurve ([safeThis = juce::Component::SafePointer<FooterBar> (this)] (bool loaded)
        {
            if (safeThis == nullptr || ! loaded)
                return;

            safeThis->targetButton.setEnabled (true);
            safeThis->targetButton.setToggleState (true, juce::dontSendNotification);

            // Setting the toggle without a notification skips its onClick, so the view is told
            // directly.
            if (safeThis->spectrumControls != nullptr)
                safeThis->spectrumControls->setTargetVisible (true);
        });
    };
    addAndMakeVisible (loadButton);

    targetButton.setInlineIcon (FooterIcons::target, modeIconSize);
    targetButton.setToggleState (false, juce::dontSendNotification);
    targetButton.setEnabled (false);
    targetButton.onClick = [this]
    {
        if (spectrumControls != nullptr)
            spectrumControls->setTargetVisible (targetButton.getToggleState());
    };
    addAndMakeVisible (targetButton);
    addChildComponent (divider6);
}

void FooterBar::buildScopeGroup()
{
    // 0.75x: the oscilloscope's own starting scale.
    verticalScalePill.setSelectedIndex (1);
    verticalScalePill.onIndexChanged = [this] (int index)
    {
        // The check keeps an index outside the table from reading past its ends. The scope
        // receives the scale value itself here, but the bare index for the time division below.
        if (scopeControls != nullptr && juce::isPositiveAndBelow (index, numVerticalScales))
            scopeControls->setVerticalScale (verticalScales[index]);
    };
    addAndMakeVisible (verticalScalePill);

    timeDivisionPill.setSelectedIndex (2);
    timeDivisionPill.onIndexChanged = [this] (int index)
    {
        if (scopeControls != nullptr && juce::isPositiveAndBelow (index, numTimeDivisions))
            scopeControls->setTimeDivision (index);
    };
    addAndMakeVisible (timeDivisionPill);

    spectralButton.setInlineIcon (FooterIcons::dot, dotIconSize);
    spectralButton.setToggleState (false, juce::dontSendNotification);
    spectralButton.onClick = [this]
    {
        if (scopeControls != nullptr)
            scopeControls->setSpectralColouring (spectralButton.getToggleState());
    };
    addAndMakeVisible (spectralButton);
}

// Runs the command on the spectrum first and then on the oscilloscope, skipping a null pointer, so
// callers need no checks of their own.
void FooterBar::forEachView (const std::function<void (IVisualizerControls&)>& command)
{
    if (spectrumControls != nullptr)
        command (*spectrumControls);

    if (scopeControls != nullptr)
        command (*scopeControls);
}

// The button has already flipped when this runs. The new state goes to both views and into the
// display properties, from which buildChannelToggle restores it the next time a bar is built.
void FooterBar::channelClicked (bool secondary)
{
    const auto& button = secondary ? channel2Button : channel1Button;
    const auto visible = button.getToggleState();

    if (secondary)
        forEachView ([visible] (IVisualizerControls& view) { view.setSecondaryVisible (visible); });
    else
        forEachView ([visible] (IVisualizerControls& view) { view.setPrimaryVisible (visible); });

    processor.setDisplayProperty (secondary ? secondaryVisibleId : primaryVisibleId, visible);
}

void FooterBar::setChannelMode (int requestedMode)
{
    // A mode from outside 0..2 (an old or damaged project) is mid/side everywhere.
    const auto mode = ChannelMode::fromInt (requestedMode);

    // The pill moves only when the request was replaced, for example when 7 becomes 0. Otherwise
    // its index is left alone, as the pill's own callback passes the index it already shows.
    if (mode != requestedMode)
        channelModePill.setSelectedIndex (mode);

    const auto look = lookOf (mode);
    channel1Button.setButtonText (look.first);
    channel2Button.setButtonText (look.second);
    channelModePill.setIcon (look.icon, modeIconSize);

    forEachView ([mode] (IVisualizerControls& view) { view.setChannelMode (mode); });

    processor.dsp.setChannelMode (mode);
    processor.setDisplayProperty (StateIds::channelMode, mode);

    // Called last, once the buttons, the views, the DSP and the stored property all hold the new
    // mode.
    if (onChannelModeChanged != nullptr)
        onChannelModeChanged (mode);
}

void FooterBar::setDisplayMode (int mode)
{
    if (mode == viewMode)
        return;

    // Stored before the pill is moved, so a nested call with the same mode ends at the check
    // above.
    viewMode = mode;
    viewModePill.setSelectedIndex (mode == 1 ? 1 : 0);
    viewModePill.setIcon (mode == 1 ? FooterIcons::oscilloscope : FooterIcons::spectrum, modeIconSize);

    const auto scaleIndex = verticalScalePill.getSelectedIndex();

    // Entering the oscilloscope sends the pill's scale again, so what the view draws matches what
    // the pill shows.
    if (mode == 1 && scopeControls != nullptr && juce::isPositiveAndBelow (scaleIndex, numVerticalScales))
        scopeControls->setVerticalScale (verticalScales[scaleIndex]);

    // Visibility and the row's contents both follow viewMode, so both are refreshed after it has
    // changed. Without the new layout, the incoming group would keep outdated bounds.
    updateModeVisibility();
    resized();
}

void FooterBar::updateModeVisibility()
{
    const auto spectrumShown = viewMode == 0;

    for (auto* control : std::initializer_list<juce::Component*> { &divider4, &holdButton, &saveButton, &divider5, &loadButton, &targetButton })
        control->setVisible (spectrumShown);

    for (auto* control : std::initializer_list<juce::Component*> { &divider6, &verticalScalePill, &timeDivisionPill, &spectralButton })
        control->setVisible (! spectrumShown);
}

// Only shows the state: without a notification the button's click handler does not run.
void FooterBar::setReferenceState (bool on)
{
    referenceButton.setToggleState (on, juce::dontSendNotification);
}

void FooterBar::setSidechainAvailable (bool available)
{
    for (auto* button : { &referenceButton, &ghostButton })
    {
        button->setEnabled (available);
        button->repaint();
    }

    // The ghost shows only if a sidechain is available and the toggle is on. The toggle itself is
    // not changed, so a ghost switched on disappears with the sidechain and returns with it.
    const auto ghost = available && ghostButton.getToggleState();
    forEachView ([ghost] (IVisualizerControls& view) { view.setGhostVisible (ghost); });
}

// The buttons and pills hold copies of the Theme colours, so a change of theme reaches them only
// when this runs. The table is built at each call and therefore picks up the current values.
void FooterBar::updateColours()
{
    const std::pair<ToggleButton*, juce::Colour> toggles[] {
        { &channel1Button, Theme::accent },       { &channel2Button, Theme::traceSecondary },
        { &referenceButton, Theme::accentBlue },  { &ghostButton, Theme::referencePrimary },
        { &freezeButton, Theme::accentBlue },     { &holdButton, Theme::accentBlue },
        { &saveButton, Theme::accentBlue },       { &loadButton, Theme::accentBlue },
        { &targetButton, Theme::accentBlue },     { &spectralButton, Theme::accent },
        { &lufsButton, Theme::accentBlue },       { &stereoButton, Theme::accent },
    };

    for (const auto& [button, colour] : toggles)
    {
        button->accentColour = colour;
        button->repaint();
    }

    for (auto* pill : { &viewModePill, &channelModePill, &verticalScalePill, &timeDivisionPill })
    {
        pill->textColour = Theme::accentBlue;
        pill->repaint();
    }

    repaint();
}

void FooterBar::paint (juce::Graphics& g)
{
    SolidFill::fillAllOrDraw (g, Theme::background);

    if (getWidth() <= 0)
        return;

    // An alpha of 0x4c is 76 of 255, about 30 percent, for the one-pixel lines along the top and
    // bottom edges.
    g.setColour (Theme::border.withAlpha ((juce::uint8) 0x4c));
    g.fillRect (0, 0, getWidth(), 1);
    g.fillRect (0, getHeight() - 1, getWidth(), 1);
}

// Lays out the shared controls, the group of the current mode, a flexible spacer and the two
// metering buttons in one row. The fixed widths add up to 584 + 340 + 152 = 1076 with the spectrum
// group and 584 + 236 + 152 = 972 with the oscilloscope group. The narrowest window, 1100 less two
// side margins of 12, leaves exactly 1076, so a wider control or another gap in the spectrum group
// needs a larger minimum width, or the items shrink.
void FooterBar::resized()
{
    juce::FlexBox row;
    row.flexDirection = juce::FlexBox::Direction::row;
    row.flexWrap = juce::FlexBox::Wrap::noWrap;
    row.alignItems = juce::FlexBox::AlignItems::center;
    row.justifyContent = juce::FlexBox::JustifyContent::flexStart;

    constexpr float itemHeight = 28.0f;
    const auto item = [&row] (juce::Component& component, float width)
    {
        row.items.add (juce::FlexItem (component).withWidth (width).withHeight (itemHeight));
    };
    const auto gap = [&row] { row.items.add (juce::FlexItem().withWidth (4.0f).withHeight (itemHeight)); };

    item (viewModePill, 84);
    gap(); item (divider1, 12); gap();
    item (channelModePill, 84);
    gap(); item (channel1Button, 64); gap(); item (channel2Button, 64);
    gap(); item (divider2, 12); gap();
    item (referenceButton, 64); gap(); item (ghostButton, 64);
    gap(); item (divider3, 12); gap();
    item (freezeButton, 84); gap();

    // The test matches updateModeVisibility. The hidden group gets no items, so it takes no space
    // and keeps its earlier bounds.
    if (viewMode == 0)
    {
        item (divider4, 12); gap(); item (holdButton, 84); gap(); item (saveButton, 64); gap();
        item (divider5, 12); gap(); item (loadButton, 64); gap(); item (targetButton, 84);
    }
    else
    {
        item (divider6, 12); gap(); item (verticalScalePill, 64); gap();
        item (timeDivisionPill, 64); gap(); item (spectralButton, 84);
    }

    // Takes up the remaining width and so holds LUFS and STEREO at the right edge. In a bar 1076
    // wide it is 0 with the spectrum group and 104 with the oscilloscope group.
    row.items.add (juce::FlexItem().withFlex (1.0f).withHeight (itemHeight));
    item (lufsButton, 64); gap(); item (stereoButton, 84);

    row.performLayout (getLocalBounds().toFloat());
    repaint();
}
