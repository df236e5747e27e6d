// Blending a run of RGB pixels with one colour writes the bytes juce::PixelRGB::blend writes,
// whatever the run's length and the colour's alpha.
#include "ui/toolkit/RgbRowBlend.h"

#include <gtest/gtest.h>

#include <vector>

TEST (RgbRowBlend, SameBytesAsThePixelBlend)
{
    const juce::uint32 colours[] { 0x00000000, 0x14203040, 0x4c40e080, 0x80ff8000, 0xfeffffff, 0xff102030 };

    juce::Random random (3);
    std::vector<juce::PixelRGB> start (130);

    for (auto& p : start)
        p.setARGB (0xff, (juce::uint8) random.nextInt (256), (juce::uint8) random.nextInt (256), (juce::uint8) random.nextInt (256));

    start[5].setARGB (0xff, 0xff, 0xff, 0xff);
    start[6].setARGB (0xff, 0, 0, 0);

    for (const auto argb : colours)
    {
        const auto colour = juce::Colour (argb).getPixelARGB();

        // Every width up to 70 meets every way a run can end within 16- and 48-byte blocks.
        std::vector<int> widths { 100, 127 };

        for (int w = 0; w <= 70; ++w)
            widths.push_back (w);

        for (const auto width : widths)
        {
            for (const auto offset : { 0, 1, 2 })
            {
                SCOPED_TRACE (juce::String::toHexString ((int) argb) + " width " + juce::String (width) + " from " + juce::String (offset));

                auto blended = start;
                auto expected = start;
                RgbRowBlend (RgbRowBlend::of (colour)).apply (blended.data() + offset, width);

                for (int i = offset; i < offset + width; ++i)
                    expected[(size_t) i].blend (colour);

                for (size_t i = 0; i < start.size(); ++i)
                {
                    ASSERT_EQ (blended[i].getInARGBMaskOrder(), expected[i].getInARGBMaskOrder()) << "pixel " << i;
                }
            }
        }
    }
}
