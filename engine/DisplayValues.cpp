#include "DisplayValues.h"

#include "ChannelMode.h"
#include "InputLimits.h"

#include <cmath>

namespace DisplayValues
{
    std::optional<double> finiteNumber (const juce::var& value)
    {
        double number = 0.0;

        if (value.isInt() || value.isInt64() || value.isDouble() || value.isBool())
        {
            number = (double) value;
        }
        else if (value.isString())
        {
            const auto text = value.toString().trim();

            // JUCE's reader overflows on a long exponent, even one followed by more text.
            if (text.isEmpty() || InputLimits::hasOverlongExponent (text))
                return {};

            auto reader = text.getCharPointer();
            number = juce::CharacterFunctions::readDoubleValue (reader);

            if (! reader.isEmpty())
                return {};
        }
        else
        {
            return {};
        }

        if (! std::isfinite (number))
            return {};

        return number;
    }

    int channelMode (const juce::var& value)
    {
        const auto number = finiteNumber (value);

        if (! number.has_value() || *number < 0.0 || *number >= 3.0)
            return ChannelMode::midSide;

        return ChannelMode::fromInt ((int) *number);
    }
}
