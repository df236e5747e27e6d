/*
 * Copies a path into a list of elements that each know their own start, so one can be compared,
 * measured or copied out without walking those before it. assign alone changes the list, and a
 * refused path leaves it empty. The other methods index it unchecked, so callers keep to valid
 * indices.
 */
#include "CurveElements.h"

bool CurveElements::assign (const juce::Path& path)
{
    using It = juce::Path::Iterator;
    elements.clear();
    leftToRight = true;
    juce::Point<float> at;

    for (It it (path); it.next();)
    {
        Element e { it.elementType, at, { it.x1, it.y1 }, { it.x2, it.y2 }, { it.x3, it.y3 } };
        auto end = e.p1;
        e.left = e.right = at.x;

        auto lastX = at.x;

        // Takes the points in drawing order. One step back in x, even to a control point, clears
        // leftToRight for the whole curve.
        const auto reach = [&e, &lastX, this] (float x)
        {
            e.left = juce::jmin (e.left, x);
            e.right = juce::jmax (e.right, x);
            leftToRight = leftToRight && x >= lastX;
            lastX = x;
        };

        switch (it.elementType)
        {
            case It::startNewSubPath:
                if (! elements.empty())
                {
                    elements.clear();
                    return false;
                }

                // Nothing is drawn up to the start point, so its reach is that point alone, not
                // stretched from the origin that at still holds.
                e.left = e.right = end.x;
                break;

            case It::lineTo:
                reach (e.p1.x);
                break;

            case It::quadraticTo:
                reach (e.p1.x);
                reach (e.p2.x);
                end = e.p2;
                break;

            case It::cubicTo:
                reach (e.p1.x);
                reach (e.p2.x);
                reach (e.p3.x);
                end = e.p3;
                break;

            case It::closePath:
            default:
                elements.clear();
                return false;
        }

        if (elements.empty() && it.elementType != It::startNewSubPath)
            return false;

        elements.push_back (e);
        at = end;
    }

    // An empty path also ends here: true, with no elements held.
    return true;
}

bool CurveElements::sameElement (int i, const CurveElements& other) const noexcept
{
    const auto& a = elements[(size_t) i];
    const auto& b = other.elements[(size_t) i];
    return a.type == b.type && a.from == b.from && a.p1 == b.p1 && a.p2 == b.p2 && a.p3 == b.p3;
}

juce::Range<float> CurveElements::reachOf (int i) const noexcept
{
    const auto& e = elements[(size_t) i];
    return { e.left, e.right };
}

void CurveElements::copyRange (int first, int last, juce::Path& into) const
{
    using It = juce::Path::Iterator;
    into.clear();
    // Element 0 has the origin as its from, not the curve's start, which is why first must be at
    // least 1.
    into.startNewSubPath (elements[(size_t) first].from);

    for (auto i = first; i <= last; ++i)
    {
        const auto& e = elements[(size_t) i];

        if (e.type == It::lineTo)
            into.lineTo (e.p1);
        else if (e.type == It::quadraticTo)
            into.quadraticTo (e.p1, e.p2);
        else if (e.type == It::cubicTo)
            into.cubicTo (e.p1, e.p2, e.p3);
    }
}
