#include "InputLimits.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <vector>

// JSON through nlohmann's SAX interface: its parser keeps its own stack, and the values are
// built here as they arrive.
namespace InputLimits
{
    namespace
    {
        class JsonBuilder final : public nlohmann::json_sax<nlohmann::json>
        {
        public:
            explicit JsonBuilder (Limits l) : limits (l) {}

            std::optional<juce::var> result (bool parsed, Refusal* why)
            {
                if (! parsed || refusal != Refusal::none || ! complete)
                {
                    if (why != nullptr)
                        *why = refusal != Refusal::none ? refusal : Refusal::malformed;

                    return std::nullopt;
                }

                return root;
            }

            bool null() override { return add ({}); }
            bool boolean (bool value) override { return add (value); }

            // Integers that fit an int stay ints, as JUCE's JSON reader gives them.
            bool number_integer (number_integer_t value) override
            {
                if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())
                    return add ((int) value);

                return add ((juce::int64) value);
            }

            bool number_unsigned (number_unsigned_t value) override
            {
                if (value > (number_unsigned_t) std::numeric_limits<juce::int64>::max())
                    return refuse (Refusal::malformed);

                return number_integer ((number_integer_t) value);
            }

            // The parser has refused numbers outside a double; an integer written without a
            // point or exponent arrives here only when it did not fit 64 bits.
            bool number_float (number_float_t value, const string_t& literal) override
            {
                if (literal.find_first_of (".eE") == string_t::npos)
                    return refuse (Refusal::malformed);

                return add (value);
            }

            bool string (string_t& value) override
            {
                const auto text = toJuceString (value);
                return text.has_value() && ! isOverflowingNumber (*text) ? add (*text) : refuse (Refusal::malformed);
            }

            bool binary (binary_t&) override { return refuse (Refusal::malformed); }

            bool start_object (std::size_t) override
            {
                return open (juce::var (new juce::DynamicObject()));
            }

            bool key (string_t& value) override
            {
                const auto name = toJuceString (value);

                if (! name.has_value() || name->isEmpty())
                    return refuse (Refusal::malformed);

                auto& properties = stack.back().value.getDynamicObject()->getProperties();
                const juce::Identifier id (*name);

                if (properties.size() >= maxNamesPerElement || properties.contains (id))
                    return refuse (Refusal::malformed);

                stack.back().key = id;
                return true;
            }

            bool end_object() override { return close(); }

            bool start_array (std::size_t) override { return open (juce::Array<juce::var>()); }
            bool end_array() override { return close(); }

            bool parse_error (std::size_t, const std::string&, const nlohmann::detail::exception&) override
            {
                return refuse (Refusal::malformed);
            }

        private:
            struct Container
            {
                juce::var value;
                juce::Identifier key;
            };

            static std::optional<juce::String> toJuceString (const string_t& value)
            {
                // The parser has checked the UTF-8; a NUL (from \u0000) has no place in a String.
                if (value.find ('\0') != string_t::npos)
                    return std::nullopt;

                return juce::String::fromUTF8 (value.data(), (int) value.size());
            }

            bool refuse (Refusal reason)
            {
                if (refusal == Refusal::none)
                    refusal = reason;

                return false;
            }

            bool add (const juce::var& value)
            {
                if (stack.empty())
                {
                    root = value;
                    complete = true;
                    return true;
                }

                auto& top = stack.back();

                if (auto* object = top.value.getDynamicObject())
                    object->setProperty (top.key, value);
                else
                    top.value.append (value);

                return true;
            }

            bool open (juce::var container)
            {
                if ((int) stack.size() >= limits.maxDepth)
                    return refuse (Refusal::tooDeep);

                stack.push_back ({ std::move (container), {} });
                return true;
            }

            bool close()
            {
                auto finished = std::move (stack.back().value);
                stack.pop_back();
                return add (finished);
            }

            Limits limits;
            Refusal refusal = Refusal::none;
            std::vector<Container> stack;
            juce::var root;
            bool complete = false;
        };
    }

    std::optional<juce::var> parseJson (const void* data, size_t numBytes, Limits limits, Refusal* why)
    {
        if (why != nullptr)
            *why = Refusal::none;

        if (numBytes > limits.maxBytes)
        {
            if (why != nullptr)
                *why = Refusal::tooLarge;

            return std::nullopt;
        }

        if (! isValidUtf8 (data, numBytes))
        {
            if (why != nullptr)
                *why = Refusal::malformed;

            return std::nullopt;
        }

        const auto* begin = static_cast<const char*> (data);
        JsonBuilder builder (limits);
        const auto parsed = nlohmann::json::sax_parse (begin, begin + numBytes, &builder);
        return builder.result (parsed, why);
    }
}
