#pragma once

// A black square filling its whole view box: every pixel of it shows the tint.
inline constexpr const char* solidSquareSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\">"
    "<rect x=\"0\" y=\"0\" width=\"10\" height=\"10\" fill=\"#000000\"/></svg>";

// Strokes with round caps, an arc, a filled circle and a group moved by a transform: the
// shapes an icon is made of.
inline constexpr const char* mixedShapesSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 12 12\"><circle cx=\"6\" cy=\"6\" r=\"2\" fill=\"#000000\"/>"
    "<g fill=\"none\" stroke=\"#000000\" stroke-width=\"1.3\" stroke-linecap=\"round\">"
    "<path d=\"M2.5 2.5 A5 5 0 0 0 2.5 9.5\"/><line x1=\"9\" y1=\"2\" x2=\"10.5\" y2=\"9\"/></g>"
    "<g transform=\"translate(0.5 0.25) rotate(10 6 6)\"><rect x=\"7\" y=\"1\" width=\"3\" height=\"2.2\" fill=\"#000000\"/></g></svg>";
