/*
 * Holds the header's icons as complete SVG documents in string constants, in black only and with a
 * view box of their own size each.
 */
#pragma once

// The header bar's icons: SVG drawn in black, tinted by the pills when they paint.
namespace HeaderIcons
{
    // The last subpath is a circle of radius 2 made from two arcs. The even-odd rule leaves it
    // unfilled, which makes the hole. Trailing spaces keep the joined path pieces apart.
    inline constexpr const char* gear =
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path fill="#000000" fill-rule="evenodd" d=")"
        R"(M11.71,6.50 L13.45,7.24 L13.45,8.77 L11.71,9.50 L11.15,10.46 L11.39,12.33 L10.06,13.10 L8.56,11.96 )"
        R"(L7.44,11.96 L5.94,13.10 L4.61,12.33 L4.85,10.46 L4.29,9.50 L2.55,8.77 L2.55,7.24 L4.29,6.50 )"
        R"(L4.85,5.54 L4.61,3.67 L5.94,2.90 L7.44,4.04 L8.56,4.04 L10.06,2.90 L11.39,3.67 L11.15,5.54 Z )"
        R"(M10,8 A2,2 0 1,0 6,8 A2,2 0 1,0 10,8 Z"/></svg>)";

    inline constexpr const char* questionMark =
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 13">)"
        R"(<path d="M2,3.5 C2,1 8,1 8,4 C8,6.5 5,6.5 5,9" fill="none" stroke="#000000" stroke-width="1.5" )"
        R"(stroke-linecap="round" stroke-linejoin="round"/><circle cx="5" cy="12" r="1.2" fill="#000000"/></svg>)";
}
