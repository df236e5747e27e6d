#include "GoniometerTrail.h"

#include <cmath>

namespace
{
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

void GoniometerTrail::plot (const std::vector<float>& left, const std::vector<float>& right,
                            juce::Colour background, juce::Colour dot)
{
    if (! image.isValid())
        return;

    {
        juce::Graphics g (image);

        if (background != imageBackground)
        {
            g.fillAll (background);
            imageBackground = background;
        }

        g.fillAll (background.withAlpha (fadeAlpha));
    }

    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);
    const auto width = pixels.width;
    const auto height = pixels.height;
    const auto cx = (float) width * 0.5f;
    const auto cy = (float) height * 0.5f;
    const auto scale = 0.88f * (float) width * 0.5f;
    const auto count = (int) juce::jmin (left.size(), right.size());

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

        for (int dy = -1; dy <= 1; ++dy)
        {
            for (int dx = -1; dx <= 1; ++dx)
            {
                const auto sx = px + dx;
                const auto sy = py + dy;

                if (sx < 0 || sy < 0 || sx >= width || sy >= height)
                    continue;

                const auto weight = stencil[dy + 1][dx + 1];
                pixels.setPixelColour (sx, sy, pixels.getPixelColour (sx, sy).interpolatedWith (dot, weight));
            }
        }
    }
}
