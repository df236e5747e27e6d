#include "PluginState.h"

#include "DisplayValues.h"
#include "InputLimits.h"
#include "ParameterStateFilter.h"
#include "StringTables.h"

#include <cmath>
#include <cstring>

namespace
{
    const juce::Identifier legacyDisplayType { "DisplaySettings" };

    // A real state is a few KB and three levels deep.
    constexpr InputLimits::Limits stateLimits { 1u << 20, 8 };
    constexpr juce::uint32 binaryXmlMagic = 0x21324356; // "VC2!"

    // JUCE's binary XML, read the way AudioProcessor::getXmlFromBinary reads it, but only
    // after the block's size and nesting depth have passed the shared check.
    std::unique_ptr<juce::XmlElement> readBinaryXml (const void* data, int sizeInBytes)
    {
        if (data == nullptr || sizeInBytes <= 8 || (size_t) sizeInBytes > stateLimits.maxBytes
            || juce::ByteOrder::littleEndianInt (data) != binaryXmlMagic)
            return nullptr;

        // The length counts the text and its terminating zero. Fewer bytes than that is a
        // block cut short, which JUCE's lenient parser would still read.
        const auto textLength = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));

        if (textLength <= 0 || textLength > sizeInBytes - 8)
            return nullptr;

        // The text ends at its length or at a zero byte, whichever comes first, as JUCE's
        // reader takes it; the bytes themselves go to the parser, never through a String.
        const auto* text = static_cast<const char*> (data) + 8;
        const auto* end = static_cast<const char*> (std::memchr (text, 0, (size_t) textLength));
        const auto length = end != nullptr ? (size_t) (end - text) : (size_t) textLength;
        return InputLimits::parseXml (text, length, stateLimits);
    }

    juce::ValueTree findDisplayChild (const juce::ValueTree& root, const juce::ValueTree& display)
    {
        auto child = root.getChildWithName (display.getType());

        if (! child.isValid() && display.hasType (StateIds::Display))
            child = root.getChildWithName (legacyDisplayType);

        return child;
    }
}

void savePluginState (juce::AudioProcessorValueTreeState& parameters,
                      const juce::ValueTree& display,
                      juce::MemoryBlock& destination)
{
    juce::ValueTree root { StateIds::PluginState };
    root.setProperty (StateIds::version, 1, nullptr);
    root.appendChild (ParameterStateFilter::copyWithEveryValue (parameters), nullptr);

    if (display.isValid())
        root.appendChild (display.createCopy(), nullptr);

    if (const auto xml = root.createXml())
        juce::AudioProcessor::copyXmlToBinary (*xml, destination);
}

bool loadPluginState (juce::AudioProcessorValueTreeState& parameters,
                      juce::ValueTree& display,
                      const void* data,
                      int sizeInBytes)
{
    const auto xml = readBinaryXml (data, sizeInBytes);

    if (xml == nullptr)
        return false;

    const auto root = juce::ValueTree::fromXml (*xml);

    if (! root.isValid() || ! root.hasType (StateIds::PluginState))
        return false;

    const auto parameterState = root.getChildWithName (parameters.state.getType());

    if (parameterState.isValid())
        parameters.replaceState (ParameterStateFilter::withFiniteValues (parameters, parameterState));

    if (const auto displayChild = findDisplayChild (root, display); displayChild.isValid())
    {
        // An older "DisplaySettings" child is read under the current name, never kept.
        juce::ValueTree restored { display.getType() };
        restored.copyPropertiesAndChildrenFrom (displayChild, nullptr);
        display = restored;
    }

    return parameterState.isValid();
}

int channelModeOf (const juce::ValueTree& display)
{
    return DisplayValues::channelMode (display.getProperty (StateIds::channelMode));
}
