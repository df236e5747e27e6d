#include "HintManager.h"

#include <algorithm>

HintManager::ScopedHint::ScopedHint (HintManager& owner, int entryId)
    : manager (&owner), id (entryId)
{
}

HintManager::ScopedHint::ScopedHint (ScopedHint&& other) noexcept
    : manager (other.manager), id (other.id)
{
    other.manager = nullptr;
}

HintManager::ScopedHint& HintManager::ScopedHint::operator= (ScopedHint&& other) noexcept
{
    if (this != &other)
    {
        reset();
        manager = other.manager;
        id = other.id;
        other.manager = nullptr;
    }

    return *this;
}

HintManager::ScopedHint::~ScopedHint()
{
    reset();
}

void HintManager::ScopedHint::reset()
{
    // Also empty once the manager is gone: the weak reference then reads null.
    if (auto* owner = manager.get())
    {
        manager = nullptr;
        owner->remove (id);
    }

    manager = nullptr;
}

HintManager::HintManager() = default;
HintManager::~HintManager() = default;

HintManager::ScopedHint HintManager::push (const juce::String& key, const juce::String& text)
{
    const auto id = nextId++;
    entries.push_back ({ id, hintPriority, { key, text } });
    std::stable_sort (entries.begin(), entries.end(),
                      [] (const Entry& a, const Entry& b) { return a.priority > b.priority; });
    notify();
    return ScopedHint (*this, id);
}

void HintManager::setDefaultHint (const juce::String& key, const juce::String& text)
{
    defaultHint = { key, text };
    notify();
}

void HintManager::setOnHintChanged (std::function<void (const HintContent&)> callback)
{
    onHintChanged = std::move (callback);
    notify();
}

HintManager::HintContent HintManager::getCurrentHint() const
{
    return entries.empty() ? defaultHint : entries.front().content;
}

void HintManager::remove (int id)
{
    entries.erase (std::remove_if (entries.begin(), entries.end(), [id] (const Entry& e) { return e.id == id; }),
                   entries.end());
    notify();
}

void HintManager::notify()
{
    if (onHintChanged != nullptr)
        onHintChanged (getCurrentHint());
}
