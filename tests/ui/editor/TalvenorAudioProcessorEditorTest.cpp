/*
 * Opens the real editor on a processor held by a rig, works its buttons and divider, and compares
 * the resulting bounds, visibility and state. The later tests cover what reaches beyond one
 * editor: the default look-and-feel and the typeface cache belong to the whole process, so closing
 * an editor has to give them back. The last test puts bad values into the stored display state
 * before opening, then checks that the controls, the oscilloscope, the DSP and the saved tree
 * agree on the repaired values.
 */
#include "EditorRig.h"

#include "engine/StringTables.h"
#include "support/MouseEvents.h"
#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/Theme.h"

TEST (TalvenorAudioProcessorEditor, ProcessorMakesThisEditorResizableWithinLimits)
{
    EditorRig rig;
    auto& editor = rig.open();

    EXPECT_TRUE (rig.processor.hasEditor());
    EXPECT_EQ (editor.getWidth(), 1100);
    EXPECT_EQ (editor.getHeight(), 600);
    EXPECT_TRUE (editor.isResizable());
    ASSERT_NE (editor.getConstrainer(), nullptr);
    // The opening size is also the minimum, and the maximum is twice that in both directions.
    EXPECT_EQ (editor.getConstrainer()->getMinimumWidth(), 1100);
    EXPECT_EQ (editor.getConstrainer()->getMaximumWidth(), 2200);
    EXPECT_EQ (editor.getConstrainer()->getMinimumHeight(), 600);
    EXPECT_EQ (editor.getConstrainer()->getMaximumHeight(), 1200);
    EXPECT_EQ (editor.getHintManager().getCurrentHint().key, "HOVER");
    EXPECT_EQ (editor.getHintManager().getCurrentHint().text, "To see tooltips");
}

TEST (TalvenorAudioProcessorEditor, ResizingStopsAtTheLimits)
{
    EditorRig rig;
    auto& editor = rig.open();

    // Width and height are limited separately, with no fixed aspect ratio: 5000 x 100 becomes 2200
    // x 600.
    struct { juce::Rectangle<int> asked; int width, height; } cases[] = {
        { { 0, 0, 5000, 100 }, 2200, 600 },
        { { 0, 0, 900, 2000 }, 1100, 1200 },
        { { 0, 0, 1500, 800 }, 1500, 800 },
    };

    for (const auto& c : cases)
    {
        // This call goes through the constrainer; a plain setSize would take the size as asked and
        // test nothing.
        editor.setBoundsConstrained (c.asked);
        EXPECT_EQ (editor.getWidth(), c.width);
        EXPECT_EQ (editor.getHeight(), c.height);
    }
}

TEST (TalvenorAudioProcessorEditor, LayoutOfTheBarsAndTheMeteringColumn)
{
    EditorRig rig;
    auto& editor = rig.open();
    auto& footer = editor.getFooterBar();

    // The bars are stacked to fill the 600 pixels: header 40, content 484, footer 52 from y = 524,
    // hint bar 24 from y = 576. The header and footer keep 12 pixels free at both sides, so they
    // are 1100 - 24 = 1076 wide.
    EXPECT_EQ (footer.getBounds(), juce::Rectangle<int> (12, 524, 1076, 52));
    EXPECT_EQ (editor.getHeaderBarBounds(), juce::Rectangle<int> (12, 0, 1076, 40));
    EXPECT_EQ (editor.getHintBarBounds(), juce::Rectangle<int> (0, 576, 1100, 24));
    EXPECT_FALSE (editor.getMeteringDivider().isVisible());

    clickOn (footer.stereoButton);
    EXPECT_TRUE (editor.getMeteringDivider().isVisible());
    // The panel starts 180 wide and ends at the right margin: 1100 - 12 - 180 = 908, and the 5
    // pixel divider sits just left of that, at 903.
    EXPECT_EQ (editor.getMeteringDivider().getBounds(), juce::Rectangle<int> (903, 40, 5, 484));

    editor.setSize (1500, 800);
    // Fullscreen hides the footer and the divider but keeps the hint bar, now at 800 - 24 = 776.
    editor.setFullscreen (true);
    EXPECT_FALSE (footer.isVisible());
    EXPECT_FALSE (editor.getMeteringDivider().isVisible());
    EXPECT_EQ (editor.getHintBarBounds(), juce::Rectangle<int> (0, 776, 1500, 24));

    editor.setFullscreen (false);
    EXPECT_TRUE (footer.isVisible());
    // The panel choice has to survive fullscreen without another click. The divider is then laid
    // out for the new size: x = 1500 - 12 - 180 - 5 = 1303, height = 800 - 40 - 52 - 24 = 684.
    EXPECT_TRUE (editor.isStereoPanelVisible());
    EXPECT_EQ (editor.getMeteringDivider().getBounds(), juce::Rectangle<int> (1303, 40, 5, 684));
}

TEST (TalvenorAudioProcessorEditor, StereoAndLufsPanelsExcludeEachOther)
{
    struct Case
    {
        const char* name;
        std::vector<const char*> clicks;
        bool stereo, lufs;
    };

    const Case cases[] = {
        { "stereo", { "STEREO" }, true, false },
        { "lufs", { "LUFS" }, false, true },
        { "stereo then lufs", { "STEREO", "LUFS" }, false, true },
        { "lufs then stereo", { "LUFS", "STEREO" }, true, false },
        { "stereo on and off", { "STEREO", "STEREO" }, false, false },
        { "lufs, stereo, stereo off", { "LUFS", "STEREO", "STEREO" }, false, false },
    };

    for (const auto& c : cases)
    {
        EditorRig rig;
        auto& editor = rig.open (false);
        auto& footer = editor.getFooterBar();

        // The clicks go to one editor in order, so a second click on the same button switches its
        // panel off, and a click on the other button swaps the panels.
        for (const auto* name : c.clicks)
            clickOn (juce::String (name) == "STEREO" ? footer.stereoButton : footer.lufsButton);

        EXPECT_EQ (editor.isStereoPanelVisible(), c.stereo) << c.name;
        EXPECT_EQ (editor.isLufsPanelVisible(), c.lufs) << c.name;
        EXPECT_EQ (footer.stereoButton.getToggleState(), c.stereo) << c.name;
        EXPECT_EQ (footer.lufsButton.getToggleState(), c.lufs) << c.name;
        EXPECT_EQ (editor.getMeteringDivider().isVisible(), c.stereo || c.lufs) << c.name;
    }
}

TEST (TalvenorAudioProcessorEditor, DividerDragStopsAtBothLimits)
{
    EditorRig rig;
    auto& editor = rig.open (false);
    clickOn (editor.getFooterBar().lufsButton);
    auto& divider = editor.getMeteringDivider();

    // The steps build on each other, from width 180 and x = 903, so their order matters. A
    // positive step widens the panel and moves the divider left: 20 gives 200 and 883. At the
    // limits of 320 and 160 the excess is dropped: after the step of 500, -40 gives 280 at once.
    struct { int step; int width; int dividerX; } steps[] = {
        { 20, 200, 883 }, { 500, 320, 763 }, { 1, 320, 763 }, { -40, 280, 803 }, { -500, 160, 923 }, { -1, 160, 923 },
    };

    for (const auto& s : steps)
    {
        divider.onDrag (s.step);
        EXPECT_EQ (editor.getMeteringPanelWidth(), s.width) << s.step;
        EXPECT_EQ (divider.getX(), s.dividerX) << s.step;
    }
}

TEST (TalvenorAudioProcessorEditor, LookAndFeelIsTheDefaultOnlyWhileItsEditorLives)
{
    EditorRig first, second;
    auto& a = first.open (false);
    auto* lookOfA = &a.getLookAndFeel();
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), lookOfA);
    EXPECT_EQ (&a.getFooterBar().getLookAndFeel(), lookOfA);

    auto& b = second.open (false);
    auto* lookOfB = &b.getLookAndFeel();
    EXPECT_NE (lookOfA, lookOfB);

    // The older editor closes first, and that must not take the default away from the one still
    // open.
    first.close();
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), lookOfB);

    second.close();
    // Just the address is compared; lookOfB must not be dereferenced once its editor is closed.
    EXPECT_NE (&juce::LookAndFeel::getDefaultLookAndFeel(), lookOfB);
}

// Typefaces are cached process-wide by name and style: a face resolved through one default
// look-and-feel must not be handed out under another.
TEST (TalvenorAudioProcessorEditor, FacesResolvedUnderItsLookAndFeelStayWithIt)
{
    // Builds a new font on each call, so the style shows what the typeface cache gives out at that
    // moment.
    const auto resolvedStyle = [] { return Fonts::monoBold (14.0f).getTypefacePtr()->getStyle(); };
    // Taken before the editor exists, which also puts the face of the earlier default into the
    // cache. Opening the editor must not leave that face in use.
    const auto systemStyle = resolvedStyle();

    EditorRig rig;
    auto& editor = rig.open (false);
    // Asks the editor's look-and-feel directly, while the next line resolves the same font the
    // usual way; both must give the same face object.
    const auto ours = editor.getLookAndFeel().getTypefaceForFont (Fonts::monoBold (14.0f));
    EXPECT_EQ (Fonts::monoBold (14.0f).getTypefacePtr(), ours);

    rig.close();
    EXPECT_EQ (resolvedStyle(), systemStyle);
}

TEST (TalvenorAudioProcessorEditor, HostileDisplayValuesLeaveEverythingConsistent)
{
    struct Case
    {
        const char* name;
        juce::var value;
        int channelMode;    // pill, toggles, DSP and tree alike
        // 0 and 1 are kept, and 2 is already out of range: 2.5 counts as 2 for the channel mode
        // but gives view mode 0.
        int viewMode;
        int scaleIndex;
        // 7 is a valid division although it is no valid channel mode. -1 ends at 0, while text and
        // non-finite numbers leave the starting division, 2.
        int division;
    };

    // Every display value of the tree set to the same value; the pills start at 0.75x and 1/4.
    const Case cases[] = {
        { "seven", 7, 0, 0, 1, 7 },
        { "minus one", -1, 0, 0, 1, 0 },
        { "text", "abc", 0, 0, 1, 2 },
        { "NaN", std::nan (""), 0, 0, 1, 2 },
        { "NaN text", "nan", 0, 0, 1, 2 },
        { "infinite", HUGE_VAL, 0, 0, 1, 2 },
        { "numeric text", "1", 1, 1, 1, 1 },
        { "fraction", 2.5, 2, 0, 2, 2 },
    };

    for (const auto& c : cases)
    {
        EditorRig rig;
        juce::ValueTree display { StateIds::Display };

        // Spectral colouring, FFT order, overlap, decay and slope have no expected value in the
        // table; the loop over the saved properties covers them.
        for (const auto& id : { StateIds::channelMode, StateIds::viewMode, StateIds::vScale, StateIds::timeDivision,
                                StateIds::spectralColoring, StateIds::fftOrder, StateIds::overlapFactor,
                                StateIds::curveDecay, StateIds::slope })
            display.setProperty (id, c.value, nullptr);

        rig.processor.replaceDisplayState (display);
        // Starts the DSP in a mode other than the expected one, so its check passes only if
        // opening the editor passes the repaired mode on. If 2 is expected it starts at 1,
        // otherwise at 2.
        rig.processor.dsp.setChannelMode (c.channelMode == 2 ? 1 : 2);

        auto& editor = rig.open (false);
        auto& footer = editor.getFooterBar();
        const auto labels = juce::StringArray { "MID", "LEFT", "TRANS" };

        EXPECT_EQ (footer.channelModePill.getSelectedIndex(), c.channelMode) << c.name;
        EXPECT_EQ (footer.channel1Button.getButtonText(), labels[c.channelMode]) << c.name;
        EXPECT_EQ (rig.processor.dsp.getChannelMode(), c.channelMode) << c.name;
        // The tree itself must hold an integer now. The cast in the next check would accept the
        // text "1" just as well.
        EXPECT_TRUE (rig.processor.getDisplayProperty (StateIds::channelMode).isInt()) << c.name;
        EXPECT_EQ ((int) rig.processor.getDisplayProperty (StateIds::channelMode), c.channelMode) << c.name;
        EXPECT_EQ (editor.getViewMode(), c.viewMode) << c.name;
        EXPECT_EQ (footer.getViewMode(), c.viewMode) << c.name;
        EXPECT_EQ (footer.verticalScalePill.getSelectedIndex(), c.scaleIndex) << c.name;
        EXPECT_EQ (footer.timeDivisionPill.getSelectedIndex(), c.division) << c.name;
        EXPECT_EQ (editor.getOscilloscope().getTimeDivision(), c.division) << c.name;
        EXPECT_EQ (editor.getOscilloscope().getChannelMode(), c.channelMode) << c.name;
        EXPECT_FLOAT_EQ (editor.getOscilloscope().getVerticalScale(), FooterBar::verticalScales[c.scaleIndex]) << c.name;
        EXPECT_TRUE (std::isfinite (editor.getOscilloscope().getVerticalScale())) << c.name;

        // The state is copied after closing, so it also shows that nothing bad is written back on
        // the way out.
        rig.close();
        const auto saved = rig.processor.copyDisplayState();

        for (int i = 0; i < saved.getNumProperties(); ++i)
            EXPECT_TRUE (std::isfinite ((double) saved.getProperty (saved.getPropertyName (i)))) << c.name;

        EXPECT_EQ ((int) saved.getProperty (StateIds::channelMode), c.channelMode) << c.name;
        EXPECT_EQ ((int) saved.getProperty (StateIds::vScale), c.scaleIndex) << c.name;
    }
}
