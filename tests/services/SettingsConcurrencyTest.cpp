/*
 * Checks that the settings file keeps every write when several threads and a second process use it
 * at once, and that an access without the locks reads and saves nothing. An access lasts as long
 * as the object from Settings::open() lives, and that lifetime is what keeps others out. The
 * second process is a helper program steered by its arguments, whose exit code or output tells
 * what happened. Files and events make the overlaps certain where a test depends on them.
 */
#include "services/Settings.h"
#include "support/HelperProcess.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace
{
    // Used for the thread loops and passed to the helper, so each writer ends with the value 199
    // and a count of 200.
    constexpr int writesEach = 200;

    // The second process, started with the test's HOME.
    struct WriterProcess : HelperProcess
    {
        explicit WriterProcess (juce::StringArray arguments)
            : HelperProcess (TALVENOR_SETTINGS_WRITER_PATH, std::move (arguments))
        {
        }

        static int run (juce::StringArray arguments)
        {
            return HelperProcess::run (TALVENOR_SETTINGS_WRITER_PATH, std::move (arguments));
        }
    };

    // One access of one writer: its own keys, and the count of its accesses read and written
    // in the same access, so that a write lost anywhere leaves a count short.
    bool writeOwnKeys (const juce::String& writer, const std::function<void (SettingsFile&)>& setKeys)
    {
        // The object stays alive until the function returns, so reading the count, raising it and
        // saving form one step that no other writer can split.
        const auto file = Settings::open();
        setKeys (*file);
        const auto counter = writer + "Writes";
        // A missing count starts from 0, so the first access writes 1 and the 200th writes 200.
        file->setValue (counter, file->readInt (counter).value_or (0) + 1);
        return file->saveIfNeeded();
    }

    TEST (SettingsConcurrency, NoWriteIsLostBetweenThreadsAndAnotherProcess)
    {
        const TemporaryHome home;
        WriterProcess other ({ "write", juce::String (writesEach) });
        // The wait that follows also watches whether the process is running, so an early exit
        // cannot leave it waiting for good.
        ASSERT_TRUE (other.started);

        // Start once the other process writes, so that the writes overlap.
        while (other.process.isRunning() && ! Settings::open()->containsKey ("processWrites"))
            juce::Thread::sleep (1);

        // The round number goes into the values, so the final file shows whose last round reached
        // it.
        struct Writer
        {
            juce::String name;
            std::function<void (SettingsFile&, int)> setKeys;
        };

        // No two writers share a key. If a save put back an old copy of the whole file, another
        // writer's keys would show a round before the last.
        const std::vector<Writer> writers {
            { "size", [] (SettingsFile& f, int i)
              {
                  f.setValue ("editorWidth", i);
                  f.setValue ("editorHeight", i + 1);
              } },
            { "keys", [] (SettingsFile& f, int i)
              {
                  for (int k = 0; k < Settings::Keys::numKeyRemaps; ++k)
                      f.setValue ("keyRemap_" + juce::String (k), i);
              } },
            { "update", [] (SettingsFile& f, int i)
              {
                  f.setValue ("lastUpdateCheckDate", juce::String (i));
                  f.setValue ("latestKnownVersion", "v" + juce::String (i));
              } },
        };

        std::atomic<int> failures { 0 };
        std::vector<std::thread> threads;

        // The threads refer to elements of writers, which therefore must not change or go away
        // before the joins below.
        for (const auto& writer : writers)
            threads.emplace_back ([&writer, &failures]
            {
                for (int i = 0; i < writesEach; ++i)
                {
                    if (! writeOwnKeys (writer.name, [&] (SettingsFile& f) { writer.setKeys (f, i); }))
                        ++failures;

                    // The access has ended by now, so the pause leaves the file free for the
                    // others.
                    juce::Thread::sleep (1);
                }
            });

        for (auto& thread : threads)
            thread.join();

        EXPECT_EQ (other.finish(), 0) << other.output;
        EXPECT_EQ (failures.load(), 0);

        // 199 for most keys, while editorHeight was written as i + 1 and ends at 200.
        const auto last = writesEach - 1;
        const auto file = Settings::open();
        EXPECT_EQ (file->readInt ("editorWidth"), last);
        EXPECT_EQ (file->readInt ("editorHeight"), last + 1);

        for (int k = 0; k < Settings::Keys::numKeyRemaps; ++k)
            EXPECT_EQ (file->readInt ("keyRemap_" + juce::String (k)), last) << k;

        EXPECT_EQ (file->readString ("lastUpdateCheckDate"), juce::String (last));
        EXPECT_EQ (file->readString ("latestKnownVersion"), "v" + juce::String (last));
        // None of the threads above writes these three keys, so they show that the other process's
        // writes survived too. As 199 is odd, meteringVisible must be true.
        EXPECT_EQ (file->readInt ("meteringPanelW"), last);
        EXPECT_EQ (file->readBool ("meteringVisible"), last % 2 == 1);
        EXPECT_EQ (file->readString ("analyticsClientId"), "process-" + juce::String (last));

        // The last values alone could hide a loss in the middle; the counts cannot, since one
        // overwritten access would leave 199.
        for (const auto* writer : { "size", "keys", "update", "process" })
            EXPECT_EQ (file->readInt (writer + juce::String ("Writes")), writesEach) << writer;
    }

    TEST (SettingsConcurrency, AnAccessThatCannotGetTheLocksActsAsAMissingFileWhileAnotherThreadHoldsThem)
    {
        const TemporaryHome home;
        ASSERT_TRUE (Settings::setSplitView (true));

        // The first event says that the access is open, the second lets it end. The waits are
        // limited, so a failure on one side does not hang the other for good.
        juce::WaitableEvent held, release;
        std::thread holder ([&]
        {
            // Lives until the end of the lambda, past the wait for release. It has to be on
            // another thread, because a nested access on the same thread is let in, as the next
            // test shows.
            const auto access = Settings::open();
            held.signal();
            release.wait (10000);
        });

        ASSERT_TRUE (held.wait (10000));

        {
            SettingsFile blocked (Settings::getSettingsFile(), 50);
            EXPECT_FALSE (blocked.isLocked());
            EXPECT_FALSE (blocked.readBool ("splitView").has_value()) << "reads as a missing file";
            blocked.setValue ("uiTheme", 0);
            EXPECT_FALSE (blocked.saveIfNeeded()) << "keeps nothing";
        }

        // Must come before the join, or the join would sit out the holder's whole wait.
        release.signal();
        holder.join();

        // The stored value was there all along, and the refused write has not turned up late.
        const auto file = Settings::open();
        EXPECT_TRUE (file->isLocked());
        EXPECT_EQ (file->readBool ("splitView"), true);
        EXPECT_FALSE (file->containsKey ("uiTheme"));
    }

    TEST (SettingsConcurrency, AnotherProcessHoldingTheFileKeepsThisProcessOutAndTheOtherWay)
    {
        const TemporaryHome home;
        ASSERT_TRUE (Settings::setSplitView (true));
        const auto releaseFile = home.getFolder().getChildFile ("release");

        {
            WriterProcess holder ({ "hold", releaseFile.getFullPathName() });
            ASSERT_TRUE (holder.started);
            char text[8] = {};
            // Reading waits for output from the helper, so the blocked access below is not tried
            // before the file is held.
            ASSERT_GT (holder.process.readProcessOutput (text, 4), 0) << "the other process holds the file";

            SettingsFile blocked (Settings::getSettingsFile(), 50);
            EXPECT_FALSE (blocked.isLocked());
            EXPECT_FALSE (blocked.readBool ("splitView").has_value());

            // The helper was given this path as its argument; the file's appearance tells it to
            // let go and finish.
            releaseFile.create();
            EXPECT_EQ (holder.finish(), 0);
        }

        {
            const auto access = Settings::open();
            ASSERT_TRUE (access->isLocked());
            // The exit code carries the answer: 3 when the helper was kept out, 0 when it got in.
            EXPECT_EQ (WriterProcess::run ({ "try", "50" }), 3) << "kept out while this process holds the file";

            // A nested access on the same thread must not let the other process in when it ends.
            EXPECT_TRUE (Settings::setUiTheme (1));
            EXPECT_EQ (WriterProcess::run ({ "try", "50" }), 3) << "still kept out after a nested access";
        }

        EXPECT_EQ (WriterProcess::run ({ "try", "2000" }), 0) << "let in once this process let go";
        // The outer access was opened before the nested one wrote the theme, and its end must not
        // put the older content back.
        EXPECT_EQ (Settings::getUiTheme(), 1);
    }
}
