// OscilloscopeView: hint, zoom and pan.
#include "OscilloscopeView.h"
#include "ui/toolkit/DraggingHandCursor.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr float highestZoom = 32.0f;

    // The view shows 1 / zoom of the window, so the offset, a fraction of the window, may reach 1
    // - 1 / zoom: up to 0.75 at zoom 4, and only 0 at zoom 1.
    float clampOffset (float offset, float zoom)
    {
        return std::clamp (offset, 0.0f, std::max (0.0f, 1.0f - 1.0f / zoom));
    }
}

void OscilloscopeView::mouseEnter (const juce::MouseEvent&)
{
    if (hintManager != nullptr)
        hint = hintManager->push ("KEY | SCROLL", "X: Split  |  Wheel: Zoom");
}

void OscilloscopeView::mouseExit (const juce::MouseEvent&)
{
    hint = HintManager::ScopedHint();
}

bool OscilloscopeView::isInsidePlot (juce::Point<float> p) const noexcept
{
    return p.x >= plotArea.getX() && p.y >= plotArea.getY()
        && p.x < plotArea.getX() + plotArea.getWidth() && p.y < plotArea.getY() + plotArea.getHeight();
}

// Traces and grid both depend on zoom and offset, so both must be redone before the repaint.
void OscilloscopeView::scrolled()
{
    requestFullRender();
    rebuildBackground();
    repaint();
}

void OscilloscopeView::mouseDown (const juce::MouseEvent& e)
{
    if (zoom <= 1.0f || ! isInsidePlot (e.position))
        return;

    dragging = true;
    // Drags are measured from the press, not from the previous event, so movement lost to clamping
    // at an edge does not shift the picture on the way back.
    dragStartOffset = scrollOffset;
    dragStartX = e.x;
    setMouseCursor (makeDraggingHandCursor());
}

void OscilloscopeView::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging || plotArea.getWidth() <= 0.0f)
        return;

    // Dragging to the right shows earlier times.
    scrollOffset = clampOffset (dragStartOffset - (float) (e.x - dragStartX) / plotArea.getWidth() * (1.0f / zoom), zoom);
    scrolled();
}

void OscilloscopeView::mouseUp (const juce::MouseEvent&)
{
    if (! dragging)
        return;

    dragging = false;
    setMouseCursor (juce::MouseCursor::NormalCursor);
}

void OscilloscopeView::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (! isInsidePlot (e.position))
        return;

    if (zoom > 1.0f && std::abs (wheel.deltaX) > 0.001f)
    {
        // At zoom 4 a deltaX of 0.1 moves the offset by 0.05, a fifth of the visible part.
        scrollOffset = clampOffset (scrollOffset - (1.0f / zoom) * wheel.deltaX * 2.0f, zoom);
        scrolled();
    }

    if (std::abs (wheel.deltaY) >= 0.001f)
    {
        // The time under the mouse stays in place.
        const auto newZoom = std::clamp ((wheel.deltaY * 2.0f + 1.0f) * zoom, 1.0f, highestZoom);
        const auto u = (e.position.x - plotArea.getX()) / plotArea.getWidth();
        // The old zoom is needed here, so the member is replaced afterwards. With u = 0.5, offset
        // 0 and zoom going from 1 to 2, the offset becomes 0.25: the view covers 0.25 to 0.75 and
        // its middle is still 0.5.
        scrollOffset = clampOffset (u / zoom + scrollOffset - u / newZoom, newZoom);
        zoom = newZoom;
        scrolled();
    }
}
