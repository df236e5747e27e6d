/*
 * Each pass builds a new rig under one theme and saves two snapshots of the same panel, signal off
 * and then on, checking pixels so that a blank or wrongly coloured image fails.
 */
#include "CalibrationPanelRig.h"
#include "support/ScopedTheme.h"
#include "ui/toolkit/Theme.h"

#include <gtest/gtest.h>

// Renders the panel in each theme, test signal off and on, into build/tests/snapshots/.
TEST (CalibrationPanelLook, EachThemeWithTheSignalOffAndOn)
{
    for (const auto& [theme, themeName] : allThemes)
    {
        ScopedTheme scoped (theme);
        // Built after the theme is set, because the controls keep the colours they were opened
        // with.
        CalibrationRig rig;
        rig.set (ParameterIds::testSignalType, 1.0f); // the sweep row enabled too

        for (const auto on : { false, true })
        {
            SCOPED_TRACE (juce::String (themeName) + (on ? " on" : " off"));
            rig.set (ParameterIds::testSignalEnable, on ? 1.0f : 0.0f);
            const auto image = rig.snapshot();
            saveSnapshot (image, juce::String ("calibration-panel-") + themeName + (on ? "-on" : "-off"));

            EXPECT_TRUE (coloursNear (image.getPixelAt (4, 200), Theme::panel));
            // The bar fills three rows of 380 pixels, so 1140 must match when on and none when
            // off.
            EXPECT_EQ (countPixelsNear (image, calibrationBarColour, 2, { 0, 0, 380, 3 }), on ? 3 * 380 : 0);
            EXPECT_GT (countPixelsNear (image, Theme::panel.overlaidWith (Theme::textTitle), 40, { 0, 3, 380, 27 }), 10);
            EXPECT_GT (countPixelsNear (image, Theme::textBright, 40, rig.panel->expectedValue.getBounds()), 50);
        }
    }
}
