#include "ui/toolkit/HintManager.h"

#include <gtest/gtest.h>

namespace
{
    // Records every hint the manager reports, as "key|text".
    struct HintLog
    {
        explicit HintLog (HintManager& manager)
        {
            manager.setOnHintChanged ([this] (const HintManager::HintContent& h) { seen.add (h.key + "|" + h.text); });
            seen.clear();
        }

        juce::StringArray seen;
    };
}

TEST (HintManager, OldestHintShowsUntilReleasedThenTheDefault)
{
    HintManager manager;
    manager.setDefaultHint ("HOVER", "To see tooltips");
    HintLog log (manager);

    auto a = manager.push ("CLICK", "A");
    auto b = manager.push ("DRAG", "B");
    a.reset();
    b.reset();

    EXPECT_EQ (log.seen, juce::StringArray ({ "CLICK|A", "CLICK|A", "DRAG|B", "HOVER|To see tooltips" }));
    EXPECT_TRUE (manager.getEntries().empty());
}

TEST (HintManager, RepushingThroughOneHandleShowsOldThenNew)
{
    HintManager manager;
    HintLog log (manager);

    auto handle = manager.push ("K", "A");
    handle = manager.push ("K", "B");

    EXPECT_EQ (log.seen, juce::StringArray ({ "K|A", "K|A", "K|B" }));
    ASSERT_EQ (manager.getEntries().size(), 1u);
    EXPECT_EQ (manager.getEntries().front().content.text, "B");
}

TEST (HintManager, IdsStartAtZeroAndAreNeverReused)
{
    HintManager manager;
    std::vector<int> ids;

    for (int round = 0; round < 3; ++round)
    {
        auto first = manager.push ("K", "first");
        auto second = manager.push ("K", "second");
        ids.push_back (first.getId());
        ids.push_back (second.getId());
    }

    EXPECT_EQ (ids, (std::vector<int> { 0, 1, 2, 3, 4, 5 }));

    const auto last = manager.push ("K", "x");
    EXPECT_EQ (last.getId(), 6);
}

TEST (HintManager, EntriesKeepPushOrderWithOnePriority)
{
    HintManager manager;
    auto a = manager.push ("K", "A");
    auto b = manager.push ("K", "B");
    auto c = manager.push ("K", "C");
    b.reset();

    ASSERT_EQ (manager.getEntries().size(), 2u);
    EXPECT_EQ (manager.getEntries()[0].content.text, "A");
    EXPECT_EQ (manager.getEntries()[1].content.text, "C");

    for (const auto& e : manager.getEntries())
        EXPECT_EQ (e.priority, 20);
}

TEST (HintManager, EmptyAndSelfMovedHandlesChangeNothing)
{
    HintManager manager;
    auto kept = manager.push ("K", "A");
    HintLog log (manager);

    HintManager::ScopedHint empty;
    EXPECT_TRUE (empty.isEmpty());
    empty.reset();

    auto& alias = kept;
    kept = std::move (alias);

    EXPECT_TRUE (log.seen.isEmpty());
    EXPECT_FALSE (kept.isEmpty());
    EXPECT_EQ (manager.getEntries().size(), 1u);

    HintManager::ScopedHint moved (std::move (kept));
    EXPECT_TRUE (kept.isEmpty());
    kept.reset();
    EXPECT_EQ (manager.getEntries().size(), 1u);
    EXPECT_TRUE (log.seen.isEmpty());

    moved.reset();
    EXPECT_EQ (log.seen, juce::StringArray ({ "|" }));
}

TEST (HintManager, WithoutCallbackEntriesStillChange)
{
    HintManager manager;
    auto a = manager.push ("K", "A");
    EXPECT_EQ (manager.getEntries().size(), 1u);
    a.reset();
    EXPECT_TRUE (manager.getEntries().empty());
}

TEST (HintManager, NewCallbackHearsTheCurrentHintAtOnce)
{
    HintManager manager;
    juce::StringArray seen;
    manager.setOnHintChanged ([&] (const HintManager::HintContent& h) { seen.add (h.key + "|" + h.text); });
    EXPECT_EQ (seen, juce::StringArray ({ "|" }));

    manager.setDefaultHint ("HOVER", "To see tooltips");
    EXPECT_EQ (seen[1], "HOVER|To see tooltips");
}

TEST (HintManager, HandleReleasedAfterItsManagerIsHarmless)
{
    // The editor destroys the manager before the bars and views that may still hold a hint.
    HintManager::ScopedHint outlived;
    HintManager::ScopedHint reassigned;

    {
        auto manager = std::make_unique<HintManager>();
        int calls = 0;
        manager->setOnHintChanged ([&calls] (const HintManager::HintContent&) { ++calls; });
        outlived = manager->push ("K", "A");
        reassigned = manager->push ("K", "B");
        manager.reset();
    }

    EXPECT_TRUE (outlived.isEmpty());
    outlived.reset();

    HintManager other;
    int otherCalls = 0;
    other.setOnHintChanged ([&otherCalls] (const HintManager::HintContent&) { ++otherCalls; });
    otherCalls = 0;

    // Moving a live handle over the orphan releases nothing anywhere else.
    reassigned = other.push ("K", "C");
    EXPECT_EQ (otherCalls, 1);
    EXPECT_EQ (other.getEntries().size(), 1u);
}
