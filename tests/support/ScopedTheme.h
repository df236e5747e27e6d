#pragma once

#include "ui/toolkit/Theme.h"

#include <array>
#include <utility>

// The three themes with the names their snapshots carry.
inline constexpr std::array<std::pair<int, const char*>, 3> allThemes { { { Theme::dark, "dark" },
                                                                          { Theme::light, "light" },
                                                                          { Theme::balanced, "balanced" } } };

// Selects a theme for one test and restores the process's initial theme (Balanced) after it.
struct ScopedTheme
{
    explicit ScopedTheme (int index = Theme::balanced) { Theme::setTheme (index); }
    ~ScopedTheme() { Theme::setTheme (Theme::balanced); }

    ScopedTheme (const ScopedTheme&) = delete;
    ScopedTheme& operator= (const ScopedTheme&) = delete;
};
