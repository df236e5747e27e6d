/*
 * Checks a picture that pairs of left and right samples are plotted into as small soft dots, on
 * top of what earlier calls left behind. A trail is given its size and background by reset; a
 * later plot first fades the old picture towards the background and then blends in new dots. The
 * tests read the resulting pixels directly, so dot position, blending order and the end of a fade
 * are pinned to colours. The picture persists between calls, which is why the cases build a fresh
 * trail.
 */
#include "support/ComponentSnapshot.h"
#include "ui/views/GoniometerTrail.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
    const juce::Colour background (0xff1a1c24);
    const juce::Colour dot (0xff45b97c);
    constexpr int ringSize = 1024;

    struct Rings
    {
        // The parentheses matter: they ask for size copies of the value, whereas braces would be
        // read as a list of two elements.
        explicit Rings (float l = 0.0f, float r = 0.0f, int size = ringSize) : left ((size_t) size, l), right ((size_t) size, r) {}
        std::vector<float> left, right;
    };

    // Pixels that are not the background.
    std::vector<juce::Point<int>> marked (const juce::Image& image, juce::Colour bg)
    {
        // The comparison is exact, so even a pixel one colour step away from the background counts
        // as marked.
        std::vector<juce::Point<int>> points;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y) != bg)
                    points.push_back ({ x, y });

        return points;
    }
}

TEST (GoniometerTrail, WhereOneSamplePairPlots)
{
    struct Case
    {
        const char* name;
        float left, right;
        juce::Point<int> centre;   // of the 3 x 3 dot in a 100 px picture: cx = cy = 50, scale = 44
    };

    // x = 50 + 44 * (left - right) / 2 and y = 50 - 44 * (left + right) / 2. Left only at 0.5
    // gives 50 + 11 and 50 - 11, which is (61, 39).
    const Case cases[] {
        { "silence in the middle", 0.0f, 0.0f, { 50, 50 } },
        { "in phase upwards", 0.5f, 0.5f, { 50, 28 } },
        { "left only up to the right", 0.5f, 0.0f, { 61, 39 } },
        { "right only up to the left", 0.0f, 0.5f, { 39, 39 } },
        { "out of phase to the right", 0.5f, -0.5f, { 72, 50 } },
        { "out of phase to the left", -0.5f, 0.5f, { 28, 50 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        GoniometerTrail trail;
        trail.reset (100, background);
        // A ring of one pair draws one dot. Repeated dots on the same spot would blend again and
        // push the neighbours beyond their weights of 0.45 and 0.15.
        const Rings one (c.left, c.right, 1);
        trail.plot (one.left, one.right, background, dot);

        const auto& image = trail.getImage();
        EXPECT_EQ (image.getPixelAt (c.centre.x, c.centre.y), dot) << "centre weight 1";
        EXPECT_TRUE (coloursNear (image.getPixelAt (c.centre.x + 1, c.centre.y), background.interpolatedWith (dot, 0.45f), 1));
        EXPECT_TRUE (coloursNear (image.getPixelAt (c.centre.x - 1, c.centre.y - 1), background.interpolatedWith (dot, 0.15f), 1));
        EXPECT_EQ (marked (image, background).size(), 9u);
    }
}

// Two dots a pixel apart, their stencils overlapping: every pixel is what
// Colour::interpolatedWith makes of the one beneath, dot after dot, for an opaque and a
// see-through dot colour.
TEST (GoniometerTrail, OverlappingDotsBlendAsColoursInterpolate)
{
    constexpr float weights[3][3] { { 0.15f, 0.45f, 0.15f }, { 0.45f, 1.0f, 0.45f }, { 0.15f, 0.45f, 0.15f } };

    for (const auto colour : { dot, dot.withAlpha (0.6f) })
    {
        SCOPED_TRACE (colour.toString());
        GoniometerTrail trail;
        trail.reset (100, background);
        // Plotting takes one pair per sampleStep, so this length yields two dots, from index 0 and
        // index sampleStep. The pairs in between stay unused.
        Rings rings (0.0f, 0.0f, 2 * GoniometerTrail::sampleStep);
        // Opposite signs move the dot sideways only: (1/44 + 1/44) / 2 * 44 = 1 px, while the sum,
        // and with it the height, stays 0.
        rings.left[GoniometerTrail::sampleStep] = 1.0f / 44.0f;    // one pixel right of the centre
        rings.right[GoniometerTrail::sampleStep] = -1.0f / 44.0f;
        trail.plot (rings.left, rings.right, background, colour);

        juce::Image expected (juce::Image::ARGB, 100, 100, true);
        expected.clear (expected.getBounds(), background);

        // The centres follow ring order, because blending rounds and does not commute: swapping
        // them could change the overlapping pixels.
        for (const auto centre : { juce::Point<int> (50, 50), juce::Point<int> (51, 50) })
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    expected.setPixelAt (centre.x + dx, centre.y + dy,
                                         expected.getPixelAt (centre.x + dx, centre.y + dy).interpolatedWith (colour, weights[dy + 1][dx + 1]));

        EXPECT_EQ (countDifferingPixels (trail.getImage(), expected), 0);
        // Two 3 x 3 dots one column apart cover 4 x 3 = 12 pixels.
        EXPECT_EQ (marked (trail.getImage(), background).size(), 12u);
    }
}

TEST (GoniometerTrail, SamplesThatCannotBePlacedPlotNothing)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();

    struct Case
    {
        const char* name;
        float left, right;
    };

    // Both infinite pairs are needed: equal signs make the difference NaN, opposite signs make the
    // sum NaN. The large finite values matter because converting a float outside the int range to
    // int is undefined, so the bounds have to be tested before the conversion.
    const Case cases[] {
        { "NaN", nan, 0.0f },
        { "inf", 0.0f, inf },
        { "inf and -inf", inf, -inf },
        { "inf and inf", inf, inf },
        { "huge", 1.0e30f, 0.0f },
        { "beyond the int range once scaled", 3.0e9f, -3.0e9f },
        { "just outside", 2.0f, -2.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        GoniometerTrail trail;
        trail.reset (160, background);
        const Rings rings (c.left, c.right);
        trail.plot (rings.left, rings.right, background, dot);
        EXPECT_TRUE (marked (trail.getImage(), background).empty());
    }
}

TEST (GoniometerTrail, DotsFadeExactlyBackToTheBackground)
{
    GoniometerTrail trail;
    trail.reset (64, background);
    // The temporary Rings live until the end of the full expression, so their vectors remain valid
    // throughout the call.
    trail.plot (Rings (0.5f, 0.5f).left, Rings (0.5f, 0.5f).right, background, dot);
    const auto lit = trail.getImage().getPixelAt (32, 18);
    ASSERT_NE (lit, background);

    // Silence plots at the centre only; the old dot fades by 0x26 / 255 a tick.
    trail.plot (Rings().left, Rings().right, background, dot);
    // The silent dot covers 31..33 around the centre, well away from (32, 18), so this pixel shows
    // the fade alone.
    const auto faded = trail.getImage().getPixelAt (32, 18);
    EXPECT_TRUE (coloursNear (faded, lit.interpolatedWith (background, 38.0f / 255.0f), 1));

    // A plain rounded 8-bit blend would stall near the end: a difference of 3 steps times 38 / 255
    // is 0.45, which rounds to no change. The exact comparison below demands that the last steps
    // vanish as well.
    for (int tick = 0; tick < 200; ++tick)
        trail.plot (Rings().left, Rings().right, background, dot);

    EXPECT_EQ (trail.getImage().getPixelAt (32, 18), background);
    EXPECT_EQ (marked (trail.getImage(), background).size(), 9u) << "only the dot of silence is left";
}

TEST (GoniometerTrail, NewBackgroundClearsTheTrailAndResetStartsAFreshPicture)
{
    const juce::Colour light (0xfff2f5f2);
    GoniometerTrail trail;
    trail.reset (64, background);
    trail.plot (Rings (0.5f, -0.2f).left, Rings (0.5f, -0.2f).right, background, dot);

    // A background that differs from the previous one has to discard the old picture. Leftovers of
    // the first dot, or of the dark ground, would count as marked against the light colour.
    trail.plot (Rings().left, Rings().right, light, dot);
    EXPECT_EQ (marked (trail.getImage(), light).size(), 9u);

    trail.reset (32, light);
    EXPECT_EQ (trail.getImage().getWidth(), 32);
    EXPECT_TRUE (marked (trail.getImage(), light).empty());

    trail.reset (0, light);
    EXPECT_EQ (trail.getImage().getWidth(), 1) << "at least one pixel";
}
