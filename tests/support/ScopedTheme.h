#pragma once

#include "ui/toolkit/Theme.h"

// Selects a theme for one test and restores the process's initial theme (Balanced) after it.
struct ScopedTheme
{
    explicit ScopedTheme (int index = Theme::balanced) { Theme::setTheme (index); }
    ~ScopedTheme() { Theme::setTheme (Theme::balanced); }

    ScopedTheme (const ScopedTheme&) = delete;
    ScopedTheme& operator= (const ScopedTheme&) = delete;
};
