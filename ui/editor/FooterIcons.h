/*
 * Holds each icon as a string constant containing a complete SVG document, ready for an SVG
 * parser. The shapes use pure black throughout, and a shape in another colour would break that
 * shared basis for tinting. The view boxes differ in size and proportion, so a control has to
 * scale by the box and not assume a square.
 */
#pragma once

// The footer bar's icons: SVG drawn in black, tinted by the controls when they paint.
namespace FooterIcons
{
    inline constexpr const char* dot =
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><circle cx="5" cy="5" r="4" fill="#000000"/></svg>)";

    // Four bars stand on y = 10. SVG's y axis points down, so the smaller y2 is the taller bar: 3
    // gives a height of 7, 8 gives only 2.
    inline constexpr const char* spectrum =
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 12 12"><g fill="none" stroke="#000000" stroke-width="1.4" stroke-linecap="round">)"
        R"(<line x1="2" y1="10" x2="2" y2="6"/><line x1="4.5" y1="10" x2="4.5" y2="3"/>)"
        R"(<line x1="7" y1="10" x2="7" y2="5"/><line x1="9.5" y1="10" x2="9.5" y2="8"/></g></svg>)";

    // One full wave around y = 6. The curve stays inside its control points: the crest lies at 6 -
    // 0.75 * 5 = 2.25, not at 1.
    inline constexpr const char* oscilloscope =
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 12 12">)"
        R"(<path d="M1 6 C2.5 1 4.5 1 6 6 C7.5 11 9.5 11 11 6" fill="none" stroke="#000000" stroke-width="1.4" stroke-linecap="round"/></svg>)";

    // The arcs mirror each other around the dot. Their sweep flags differ (0 and 1) so that both
    // bulge outwards.
    inline constexpr const char* midSide =
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 12 12"><circle cx="6" cy="6" r="2" fill="#000000"/>)"
        R"(<g fill="none" stroke="#000000" stroke-width="1.2" stroke-linecap="round">)"
        R"(<path d="M2.5 2.5 A5 5 0 0 0 2.5 9.5"/><path d="M9.5 2.5 A5 5 0 0 1 9.5 9.5"/></g></svg>)";

    // The wider box fits two overlapping circles: they span x = 1 to 13, plus half the stroke on
    // either side.
    inline constexpr const char* leftRight =
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 14 12"><g fill="none" stroke="#000000" stroke-width="1.3">)"
        R"(<circle cx="5" cy="6" r="4"/><circle cx="9" cy="6" r="4"/></g></svg>)";

    // The space before the closing delimiter of the second piece matters: adjacent literals are
    // joined as they stand, and without it two attributes would run together.
    inline constexpr const char* transient =
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 12 12">)"
        R"(<polyline points="1,9 3.5,7 5,9 6,2 7,9 8.5,7 11,9" fill="none" stroke="#000000" stroke-width="1.2" )"
        R"(stroke-linecap="round" stroke-linejoin="round"/></svg>)";

    inline constexpr const char* freeze =
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 12 12"><g fill="none" stroke="#000000" stroke-width="1.2" stroke-linecap="round">)"
        R"(<line x1="6" y1="0.5" x2="6" y2="11.5"/><line x1="0.5" y1="6" x2="11.5" y2="6"/>)"
        R"(<line x1="2" y1="2" x2="10" y2="10"/><line x1="10" y1="2" x2="2" y2="10"/></g></svg>)";

    // The arc's ends run down to y = 5, where the filled body starts, so the two parts join
    // without a gap.
    inline constexpr const char* lock =
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 12">)"
        R"(<path d="M2.5 5 L2.5 3.5 A2.5 2.5 0 0 1 7.5 3.5 L7.5 5" fill="none" stroke="#000000" stroke-width="1.2" stroke-linecap="round"/>)"
        R"(<rect x="1" y="5" width="8" height="6" rx="1" fill="#000000"/></svg>)";

    inline constexpr const char* save =
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 12 12">)"
        R"(<g fill="none" stroke="#000000" stroke-width="1.3" stroke-linecap="round" stroke-linejoin="round">)"
        R"(<line x1="6" y1="1" x2="6" y2="7.5"/><polyline points="3.5,5.5 6,8 8.5,5.5"/>)"
        R"(<polyline points="1.5,8 1.5,10.5 10.5,10.5 10.5,8"/></g></svg>)";

    // Both shapes share the edge from (2.5, 4.5) to (1, 10), so they read as one piece.
    inline constexpr const char* folder =
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 12 12"><g fill="#000000" stroke="none">)"
        R"(<path d="M1 2 L5 2 L6.5 3.5 L11 3.5 L11 4.5 L2.5 4.5 L1 10 Z"/>)"
        R"(<path d="M2.5 4.5 L11.5 4.5 L10 10 L1 10 Z"/></g></svg>)";

    inline constexpr const char* target =
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 12 12"><g fill="none" stroke="#000000" stroke-width="1.2" stroke-linecap="round">)"
        R"(<circle cx="6" cy="6" r="4.5"/><circle cx="6" cy="6" r="1.8"/>)"
        R"(<line x1="6" y1="0" x2="6" y2="2.5"/><line x1="6" y1="9.5" x2="6" y2="12"/>)"
        R"(<line x1="0" y1="6" x2="2.5" y2="6"/><line x1="9.5" y1="6" x2="12" y2="6"/></g></svg>)";
}
