#include "SpectrumGrid.h"

#include "AuditionBands.h"
#include "engine/StringTables.h"
#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/Theme.h"

#include <array>
#include <cmath>
#include <iterator>

namespace SpectrumGrid
{
    namespace
    {
        constexpr int stripTop = 3;
        constexpr int stripHeight = 16;
        constexpr int stripBaseLine = 19;

        void verticalLine (juce::Graphics& g, float x, float top, float height)
        {
            g.fillRect ((float) (int) x, top, 1.0f, height);
        }

        void horizontalLine (juce::Graphics& g, float y, float left, float width)
        {
            g.fillRect (left, (float) (int) y, width, 1.0f);
        }

        juce::String labelAt (const juce::StringArray& labels, int index)
        {
            return index < labels.size() ? labels[index] : juce::String();
        }
    }

    float xOf (float frequency, const GridParams& p) noexcept
    {
        if (frequency <= 0.0f || p.octaveSpan == 0.0f)
            return p.plotArea.getX();

        return p.plotArea.getX() + std::log2 (frequency / p.minFrequency) / p.octaveSpan * p.plotArea.getWidth();
    }

    float yOf (float db, const GridParams& p) noexcept
    {
        if (p.maxDb == p.minDb)
            return p.plotArea.getY();

        return p.plotArea.getY() + (1.0f - (db - p.minDb) / (p.maxDb - p.minDb)) * p.plotArea.getHeight();
    }

    void renderGridImage (juce::Image& image, int width, int height, float scale, const GridParams& params)
    {
        if (width <= 0 || height <= 0)
            return;

        const auto imageWidth = juce::jmax (1, juce::roundToInt ((float) width * scale));
        const auto imageHeight = juce::jmax (1, juce::roundToInt ((float) height * scale));
        image = juce::Image (juce::Image::ARGB, imageWidth, imageHeight, true);

        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        g.setFont (Fonts::monoBold (12.0f));

        if (params.showBandNames)
            drawBandNames (g, params);

        drawMinorGrid (g, params);
        drawFrequencyGrid (g, params);
        drawLevelGrid (g, params);

        const auto& plot = params.plotArea;
        g.setColour (Theme::grid);
        g.drawRect (juce::Rectangle<float> (plot.getX() - 0.5f, plot.getY() - 0.5f,
                                            juce::jmax (0.0f, plot.getWidth() + 1.0f),
                                            juce::jmax (0.0f, plot.getHeight() + 1.0f)),
                    1.0f);
    }

    void drawBandNames (juce::Graphics& g, const GridParams& p)
    {
        for (int i = 0; i < (int) kAuditionBands.size(); ++i)
        {
            const auto& band = kAuditionBands[(size_t) i];
            const auto lo = juce::jmax (p.minFrequency, band.lowHz);
            const auto hi = juce::jmin (p.maxFrequency, band.highHz);

            if (lo >= hi)
                continue;

            const auto x1 = xOf (lo, p);
            const auto x2 = xOf (hi, p);

            if (i == p.highlightedBand)
            {
                g.setColour (Theme::accentBlue);

                if (lo > p.minFrequency)
                    verticalLine (g, x1, (float) stripTop, (float) stripHeight);

                if (hi < p.maxFrequency)
                    verticalLine (g, x2, (float) stripTop, (float) stripHeight);
            }

            g.setColour (p.labelColour);
            g.drawText (band.name, juce::Rectangle<int> ((int) x1, stripTop, (int) (x2 - x1), stripHeight),
                        juce::Justification::centred, false);

            if (i != p.highlightedBand && p.minFrequency < band.highHz && band.highHz < p.maxFrequency)
            {
                g.setColour (p.gridColour);
                verticalLine (g, xOf (band.highHz, p), (float) stripTop, (float) stripHeight);
            }
        }

        if (p.plotArea.getWidth() > 0.0f)
        {
            g.setColour (p.gridColour);
            horizontalLine (g, (float) stripBaseLine, p.plotArea.getX(), p.plotArea.getWidth());
        }
    }

    void drawMinorGrid (juce::Graphics& g, const GridParams& p)
    {
        const auto alpha = juce::jmin (255, juce::roundToInt ((float) p.gridColour.getAlpha() * 0.4f));
        g.setColour (p.gridColour.withAlpha ((juce::uint8) alpha));

        if (p.plotArea.getHeight() <= 0.0f)
            return;

        for (const auto [first, step, last] : { std::array<int, 3> { 10, 10, 90 },
                                                std::array<int, 3> { 100, 100, 900 },
                                                std::array<int, 3> { 1000, 1000, 20000 } })
        {
            for (int hz = first; hz <= last; hz += step)
            {
                const auto f = (float) hz;

                if (p.minFrequency <= f && f <= p.maxFrequency)
                    verticalLine (g, xOf (f, p), p.plotArea.getY(), p.plotArea.getHeight());
            }
        }
    }

    void drawFrequencyGrid (juce::Graphics& g, const GridParams& p)
    {
        g.setFont (Fonts::monoLight (12.0f));
        const auto labelTop = (int) (p.plotArea.getY() + p.plotArea.getHeight()) + 6;

        for (int i = 0; i < (int) std::size (frequencyGridHz); ++i)
        {
            const auto f = frequencyGridHz[i];

            if (! (p.minFrequency <= f && f <= p.maxFrequency))
                continue;

            const auto x = xOf (f, p);

            if (p.plotArea.getHeight() > 0.0f)
            {
                g.setColour (p.gridColour);
                verticalLine (g, x, p.plotArea.getY(), p.plotArea.getHeight());
            }

            g.setColour (Theme::marker);
            g.drawText (labelAt (kFrequencyAxisLabels, i),
                        juce::Rectangle<int> ((int) x - 15, labelTop, 30, p.bottomMargin - 10),
                        juce::Justification::centredTop, true);
        }
    }

    void drawLevelGrid (juce::Graphics& g, const GridParams& p)
    {
        g.setFont (Fonts::monoLight (12.0f));

        for (int i = 0; i < (int) std::size (levelGridDb); ++i)
        {
            const auto db = levelGridDb[i];

            if (! (p.minDb <= db && db <= p.maxDb))
                continue;

            const auto y = yOf (db, p);

            if (p.plotArea.getWidth() > 0.0f)
            {
                g.setColour (p.gridColour);
                horizontalLine (g, y, p.plotArea.getX(), p.plotArea.getWidth());
            }

            g.setColour (Theme::marker);
            g.drawText (labelAt (kLevelAxisLabels, i),
                        juce::Rectangle<int> (6, (int) y - 7, p.leftMargin - 14, 14),
                        juce::Justification::centredRight, true);
        }
    }
}
