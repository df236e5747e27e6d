/*
 * Checks which preset names a save accepts and that a refused or failed save leaves the disk and
 * the manager's state as they were. Snapshots of paths taken before and after show whether
 * anything was written, across the whole temporary home and not just the presets folder. Accepted
 * names must survive the full way through save, load and list. Failures are brought about by
 * putting folders or a file where the save needs to write.
 */
#include "PresetRig.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
    // Every file and folder under a folder, by full path.
    std::set<juce::String> everythingUnder (const juce::File& folder)
    {
        // A sorted set makes two snapshots comparable with ==, whatever order the file system
        // lists entries in.
        std::set<juce::String> paths;

        for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFilesAndDirectories))
            paths.insert (entry.getFile().getFullPathName());

        return paths;
    }

    // Runs in a working directory of its own, put back afterwards.
    struct ScopedWorkingDirectory
    {
        // By the time this body runs, the member below has already stored the old directory;
        // storing it after the switch would make the destructor restore the wrong one.
        explicit ScopedWorkingDirectory (const juce::File& folder)
        {
            folder.createDirectory();
            folder.setAsCurrentWorkingDirectory();
        }

        ~ScopedWorkingDirectory() { previous.setAsCurrentWorkingDirectory(); }

        const juce::File previous = juce::File::getCurrentWorkingDirectory();
    };
}

// Names that would put the file anywhere but directly in the presets folder, or that no file
// system takes, are refused with a reason; nothing is written anywhere.
TEST (PresetName, HostileNamesWriteNothingOutsideThePresetsFolder)
{
    PresetRig rig;
    // Declared after the rig and so destroyed first: the process leaves this folder before the
    // rig's temporary home goes.
    const ScopedWorkingDirectory workingDirectory (rig.home.getFolder().getChildFile ("cwd"));
    ASSERT_TRUE (rig.presets.savePreset ("Base"));
    rig.set ("gain", -5.0f);

    // Covers steps to a parent, both kinds of slash, an absolute path, a leading "~" (JUCE treats
    // such a path as absolute on Unix-like systems), control characters including 0x7f and 0x85,
    // and a length of 129, one more than the longest name accepted in the next test.
    const juce::String hostile[] {
        "../Escape", "..", "x/../../y", "a/b", "/tmp/Absolute", "a\\b", "..\\Windows",
        "~Tilde", "~/Home", "~root/x", "Line\nBreak", "Tab\tName", "Bell\x07", "Delete\x7f",
        juce::String::charToString (0x85) + "Next line", juce::String::repeatedString ("x", 129)
    };

    // Taken after "Base" and the working directory exist, so a difference later can only come from
    // a name in the list. "../Escape" would appear one level above the presets folder.
    const auto before = everythingUnder (rig.home.getFolder());

    for (const auto& name : hostile)
    {
        SCOPED_TRACE (name.quoted().toStdString());
        EXPECT_FALSE (rig.presets.savePreset (name));
        EXPECT_TRUE (rig.presets.getLastError().isNotEmpty());
        EXPECT_EQ (rig.presets.getCurrentPresetName(), "Base");
        EXPECT_TRUE (rig.presets.isModified());
    }

    EXPECT_EQ (everythingUnder (rig.home.getFolder()), before);
    // A relative path resolved against the working directory would end up here.
    EXPECT_TRUE (everythingUnder (juce::File::getCurrentWorkingDirectory()).empty());
    EXPECT_EQ (rig.presets.getPresetList().size(), 1);
}

TEST (PresetName, OrdinaryNamesWithSpacesAccentsAndPunctuationSave)
{
    PresetRig rig;

    // Dots are the delicate part: "v1.2" must be listed as such and not cut to "v1", and a leading
    // dot must not hide a preset. Names beyond ASCII need CharPointer_UTF8, because a juce::String
    // takes a plain char literal as ASCII.
    const juce::String names[] {
        "Bass Boost", juce::CharPointer_UTF8 ("Caf\xc3\xa9 Cr\xc3\xa8me"), "Mix (v2) [final]! #1 & co.",
        juce::CharPointer_UTF8 ("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e"), "It's \"loud\"; 100% wet <A:B>",
        "v1.2", ".hidden", juce::String::repeatedString ("y", 128)
    };

    for (const auto& name : names)
    {
        SCOPED_TRACE (name.toStdString());
        // Saved as -1 and then moved to 0, so each load has something to bring back.
        rig.set ("gain", -1.0f);
        ASSERT_TRUE (rig.presets.savePreset (name)) << rig.presets.getLastError();
        EXPECT_EQ (rig.entry (name).file.getParentDirectory(), rig.folder());
        EXPECT_EQ (rig.presets.getCurrentPresetName(), name);

        rig.set ("gain", 0.0f);
        EXPECT_TRUE (rig.presets.loadPreset (rig.entry (name)));
        EXPECT_FLOAT_EQ (rig.value ("gain"), -1.0f);
    }

    juce::StringArray listed;

    for (const auto& entry : rig.presets.getPresetList())
        listed.add (entry.name);

    for (const auto& name : names)
        EXPECT_TRUE (listed.contains (name)) << name;

    // An equal count shows that no two names ended up in one file and that nothing else is listed.
    EXPECT_EQ (listed.size(), (int) std::size (names));
}

// Root gets past file permissions, so the failures are made with things in the way.
TEST (PresetName, FailedWriteReturnsFalseAndChangesNothing)
{
    PresetRig rig;
    ASSERT_TRUE (rig.presets.savePreset ("Base"));
    rig.display.fftOrder = 11;
    ASSERT_TRUE (rig.presets.isModified());

    // writeText creates the parent first, so "Blocked.xml" becomes a folder with a file in it,
    // exactly where the save wants its own file.
    const auto blocked = rig.folder().getChildFile ("Blocked.xml");
    PresetRig::writeText (blocked.getChildFile ("inside.txt"), "mine");

    EXPECT_FALSE (rig.presets.savePreset ("Blocked"));
    EXPECT_TRUE (rig.presets.getLastError().isNotEmpty());
    EXPECT_EQ (blocked.getChildFile ("inside.txt").loadFileAsString(), "mine");

    // An empty folder in the way is not removed either.
    const auto empty = rig.folder().getChildFile ("Empty.xml");
    // A plain delete can remove an empty folder but not a full one, so this case needs its own
    // check.
    ASSERT_TRUE (empty.createDirectory().wasOk());
    EXPECT_FALSE (rig.presets.savePreset ("Empty"));
    EXPECT_TRUE (empty.isDirectory());

    EXPECT_EQ (rig.presets.getCurrentPresetName(), "Base");
    EXPECT_TRUE (rig.presets.isModified());

    // The presets folder itself replaced by a file.
    ASSERT_TRUE (rig.folder().deleteRecursively());
    // With a file at the folder's path, a save can neither create the folder nor write into it,
    // and the list must come back empty.
    PresetRig::writeText (rig.folder(), "not a folder");
    EXPECT_FALSE (rig.presets.savePreset ("Anything"));
    EXPECT_TRUE (rig.presets.getLastError().isNotEmpty());
    EXPECT_EQ (rig.presets.getCurrentPresetName(), "Base");
    EXPECT_TRUE (rig.presets.getPresetList().isEmpty());
    EXPECT_EQ (rig.folder().loadFileAsString(), "not a folder");

    // No temporary file is left behind anywhere.
    ASSERT_TRUE (rig.folder().deleteFile());
    ASSERT_TRUE (rig.folder().createDirectory().wasOk());
    PresetRig::writeText (blocked.getChildFile ("inside.txt"), "mine");
    EXPECT_FALSE (rig.presets.savePreset ("Blocked"));
    // The two are the "Blocked.xml" folder and "inside.txt" within it; a leftover temporary file
    // would make three.
    EXPECT_EQ (everythingUnder (rig.folder()).size(), 2u);
}
