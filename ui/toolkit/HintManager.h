#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

// The hints that components push while the mouse is over them. The current hint is the
// oldest one still pushed, or the default hint when there is none. [message thread]
class HintManager
{
public:
    struct HintContent
    {
        juce::String key;
        juce::String text;
    };

    struct Entry
    {
        int id;
        int priority;
        HintContent content;
    };

    // Takes its hint away again when reset, reassigned or destroyed. A handle that outlives
    // its manager does nothing.
    class ScopedHint
    {
    public:
        ScopedHint() = default;
        ScopedHint (ScopedHint&&) noexcept;
        ScopedHint& operator= (ScopedHint&&) noexcept;
        ~ScopedHint();

        void reset();

        bool isEmpty() const { return manager == nullptr; }
        int getId() const noexcept { return id; }

    private:
        friend class HintManager;
        ScopedHint (HintManager&, int entryId);

        juce::WeakReference<HintManager> manager;
        int id = -1;

        JUCE_DECLARE_NON_COPYABLE (ScopedHint)
    };

    HintManager();
    ~HintManager();

    [[nodiscard]] ScopedHint push (const juce::String& key, const juce::String& text);

    void setDefaultHint (const juce::String& key, const juce::String& text);

    // Replaces the callback, then calls it at once with the current hint.
    void setOnHintChanged (std::function<void (const HintContent&)> callback);

    HintContent getCurrentHint() const;
    const std::vector<Entry>& getEntries() const noexcept { return entries; }

    static constexpr int hintPriority = 20;

private:
    void remove (int id);
    void notify();

    std::vector<Entry> entries;
    HintContent defaultHint;
    int nextId = 0;
    std::function<void (const HintContent&)> onHintChanged;

    JUCE_DECLARE_WEAK_REFERENCEABLE (HintManager)
    JUCE_DECLARE_NON_COPYABLE (HintManager)
};
