/*
 * Keeps a picture that survives between plots, so that a plot only has to age it and stamp new
 * dots on it. A plot copies the pixels, moves them a step towards the background, blends in dots
 * of 3 x 3 pixels and compares the result with the copy. The copy must come before the fade, and
 * the fade before the dots, so that new dots stand at full strength. reset has to create the image
 * first; until then plot draws nothing and returns false.
 */
#include "GoniometerTrail.h"

#include <cmath>
#include <cstring>

namespace
{
    // One step of a channel towards its target by fadeAlpha / 255 of the distance, at least
    // one unit, so that a faded pixel ends exactly on the background.
    juce::uint8 fadeChannel (juce::uint8 value, juce::uint8 target) noexcept
    {
        // The rounding term pushes the quotient away from zero: with fadeAlpha 38, a distance of 1
        // gives (38 + 254) / 255 = 1, where plain division would give 0 and stall. From 255
        // towards 0 the first two steps give 217 and 184. A distance of 0 gives -254 / 255 = 0 and
        // stays put.
        const auto distance = (int) target - (int) value;
        const auto rounding = distance > 0 ? 254 : -254;
        return (juce::uint8) ((int) value + (distance * GoniometerTrail::fadeAlpha + rounding) / 255);
    }

    // Corners, edges and centre of the 3 x 3 dot.
    constexpr float stencil[3][3] { { 0.15f, 0.45f, 0.15f },
                                    { 0.45f, 1.0f, 0.45f },
                                    { 0.15f, 0.45f, 0.15f } };
}

void GoniometerTrail::reset (int side, juce::Colour background)
{
    image = juce::Image (juce::Image::ARGB, juce::jmax (1, side), juce::jmax (1, side), true, juce::NativeImageType());
    juce::Graphics (image).fillAll (background);
    imageBackground = background;
}

bool GoniometerTrail::plot (const std::vector<float>& left, const std::vector<float>& right,
                            juce::Colour background, juce::Colour dot)
{
    if (! image.isValid())
        return false;

    auto cleared = false;

    // The copy for the comparison is taken after this fill and cannot show the clear, so the flag
    // makes plot return true.
    if (background != imageBackground)
    {
        juce::Graphics (image).fillAll (background);
        imageBackground = background;
        cleared = true;
    }

    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);
    keepPixels (pixels);
    fade (pixels, background);

    const auto width = pixels.width;
    const auto height = pixels.height;
    const auto cx = (float) width * 0.5f;
    const auto cy = (float) height * 0.5f;
    // Full scale stays inside the edges: at 200 pixels the scale is 88, so left = right = 1 lands
    // at x 100, y 12, and left = 1, right = -1 at x 188, y 100.
    const auto scale = 0.88f * (float) width * 0.5f;
    const auto count = (int) juce::jmin (left.size(), right.size());
    auto lastX = 0, lastY = 0;
    auto lastChangedNothing = false;

    // Premultiplying and unpremultiplying change nothing while both colours are opaque.
    const auto fast = dot.isOpaque() && pixels.pixelFormat == juce::Image::ARGB && pixels.pixelStride == 4;
    const auto dotPixel = dot.getPixelARGB();
    // The stencil as amounts out of 255 for tween: 38, 115 and 255.
    juce::uint32 amounts[3][3] {};

    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            amounts[row][column] = (juce::uint32) juce::roundToInt (stencil[row][column] * 255.0f);

    for (int i = 0; i < count; i += sampleStep)
    {
        const auto l = left[(size_t) i];
        const auto r = right[(size_t) i];
        const auto x = (l - r) * 0.5f * scale + cx;
        const auto y = cy - (l + r) * 0.5f * scale;

        // Also keeps huge samples away from roundToInt, which wraps far outside the int range.
        if (! (std::abs (x) < 1.0e6f && std::abs (y) < 1.0e6f))
            continue;

        const auto px = juce::roundToInt (x);
        const auto py = juce::roundToInt (y);

        // A dot on the same pixel as one that changed nothing changes nothing either (silence
        // puts every dot on the centre).
        if (lastChangedNothing && px == lastX && py == lastY)
            continue;

        auto changed = false;

        for (int dy = -1; dy <= 1; ++dy)
        {
            for (int dx = -1; dx <= 1; ++dx)
            {
                const auto sx = px + dx;
                const auto sy = py + dy;

                // A dot at the border loses only the pixels that fall outside.
                if (sx < 0 || sy < 0 || sx >= width || sy >= height)
                    continue;

                const auto weight = stencil[dy + 1][dx + 1];
                auto* stored = fast ? reinterpret_cast<juce::PixelARGB*> (pixels.getPixelPointer (sx, sy)) : nullptr;

                // An opaque pixel under an opaque dot: what interpolatedWith gives for the two,
                // worked on the stored pixel.
                if (stored != nullptr && stored->getAlpha() == 0xff)
                {
                    const auto was = stored->getNativeARGB();

                    if (weight >= 1.0f)
                        stored->set (dotPixel);
                    else
                        stored->tween (dotPixel, amounts[dy + 1][dx + 1]);

                    changed = changed || stored->getNativeARGB() != was;
                    continue;
                }

                const auto old = pixels.getPixelColour (sx, sy);
                const auto now = old.interpolatedWith (dot, weight);
                pixels.setPixelColour (sx, sy, now);
                // Compared after reading back, since storing can round the colour.
                changed = changed || pixels.getPixelColour (sx, sy) != old;
            }
        }

        // Only the dot just drawn is remembered: a dot on another pixel may overlap it, so the
        // skip holds for direct repeats alone.
        lastX = px;
        lastY = py;
        lastChangedNothing = ! changed;
    }

    // Fading and redrawing can cancel out, so the finished picture decides, not whether a pixel
    // was written on the way.
    return cleared || ! samePixels (pixels);
}

void GoniometerTrail::keepPixels (const juce::Image::BitmapData& pixels)
{
    // Rows are packed without any padding between lines, whose bytes must not count in the
    // comparison.
    const auto rowBytes = (size_t) (pixels.width * pixels.pixelStride);
    before.resize (rowBytes * (size_t) pixels.height);

    for (int y = 0; y < pixels.height; ++y)
        std::memcpy (before.data() + rowBytes * (size_t) y, pixels.getLinePointer (y), rowBytes);
}

bool GoniometerTrail::samePixels (const juce::Image::BitmapData& pixels) const
{
    const auto rowBytes = (size_t) (pixels.width * pixels.pixelStride);

    for (int y = 0; y < pixels.height; ++y)
        if (std::memcmp (before.data() + rowBytes * (size_t) y, pixels.getLinePointer (y), rowBytes) != 0)
            return false;

    return true;
}

void GoniometerTrail::fade (const juce::Image::BitmapData& pixels, juce::Colour background)
{
    const auto r = background.getRed(), g = background.getGreen(), b = background.getBlue();

    // Most of a settled trail is background: an opaque one is found by its stored value alone.
    const auto quick = background.isOpaque() && pixels.pixelFormat == juce::Image::ARGB && pixels.pixelStride == 4;
    // The premultiplied native value, compared with raw pixels only while quick holds.
    const auto stored = background.getPixelARGB().getNativeARGB();

    if (quick)
        backgroundRow.assign ((size_t) pixels.width, stored);

    for (int y = 0; y < pixels.height; ++y)
    {
        const auto* line = reinterpret_cast<const juce::uint32*> (pixels.getLinePointer (y));

        if (quick && std::memcmp (line, backgroundRow.data(), backgroundRow.size() * sizeof (juce::uint32)) == 0)
            continue;

        for (int x = 0; x < pixels.width; ++x)
        {
            if (quick && line[x] == stored)
                continue;

            const auto c = pixels.getPixelColour (x, y);

            // Alpha takes the background's value at once, while the colours move by steps.
            if (c != background)
                pixels.setPixelColour (x, y, juce::Colour (fadeChannel (c.getRed(), r), fadeChannel (c.getGreen(), g),
                                                           fadeChannel (c.getBlue(), b), background.getAlpha()));
        }
    }
}
