#include "EditorRig.h"

#include "engine/ParameterLayout.h"
#include "services/Settings.h"
#include "support/ComponentSnapshot.h"
#include "support/ScopedTheme.h"
#include "ui/toolkit/Theme.h"

// The whole window with its header (logo, a modified preset, the update dot) and its hint
// bar (hint and the four analyser pills), in each theme, saved as PNG for a person to look at.
TEST (EditorLook, HeaderAndHintBarInEachTheme)
{
    for (const auto& [theme, themeName] : allThemes)
    {
        ScopedTheme scopedTheme (theme);
        EditorRig rig;
        Settings::setUiTheme (theme);
        Settings::setUpdateCheckResult (UpdateChecker::getTodayString(), "1.1.0");

        auto& editor = rig.open (EditorServices { UpdateChecker::Endpoint {}, {}, nullptr }, false);
        editor.savePresetDialogFinished ("Bass");
        rig.processor.parameters.getParameter (ParameterIds::gain)->setValueNotifyingHost (0.9f);
        editor.getHeaderBar()->refreshPresetLabel();
        ASSERT_EQ (editor.getHeaderBar()->getPresetPill().getButtonText(), "Bass*");

        const auto image = snapshotOf (editor);
        saveSnapshot (image, juce::String ("editor-header-") + themeName);

        // The header's background and the dot at the help pill, the hint's bright key text.
        const auto header = editor.getHeaderBar()->getBounds();
        const auto help = editor.getHeaderBar()->getHelpPill().getBounds() + header.getPosition();
        EXPECT_TRUE (coloursNear (image.getPixelAt (header.getCentreX() - 100, 3), Theme::background)) << themeName;
        EXPECT_GT (countPixelsNear (image, Theme::accent, 20, { help.getRight() - 9, help.getY() + 1, 8, 8 }), 0) << themeName;
        EXPECT_GT (countPixelsNear (image, Theme::textBright, 40, { 12, 576, 80, 24 }), 0) << themeName;
        EXPECT_GT (countPixelsNear (image, Theme::accentBlue, 40, editor.getHintBar().fftPill.getBounds() + editor.getHintBar().getPosition()), 0) << themeName;
    }
}
