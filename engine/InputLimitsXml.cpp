#include "InputLimits.h"

#include <expat.h>

#include <algorithm>
#include <vector>

// XML through Expat: one pass, no recursion per level, the tree built here.
namespace InputLimits
{
    namespace
    {
        class XmlBuilder
        {
        public:
            XmlBuilder (XML_Parser p, Limits l) : parser (p), limits (l)
            {
                XML_SetUserData (parser, this);
                XML_SetElementHandler (parser, startElement, endElement);
                XML_SetCharacterDataHandler (parser, characterData);
                XML_SetProcessingInstructionHandler (parser, processingInstruction);
                XML_SetStartDoctypeDeclHandler (parser, startDoctype);
                XML_SetEntityDeclHandler (parser, entityDeclaration);
            }

            std::unique_ptr<juce::XmlElement> parse (const char* data, int numBytes, Refusal* why)
            {
                const auto status = XML_Parse (parser, data, numBytes, XML_TRUE);

                if (status != XML_STATUS_OK || refusal != Refusal::none || root == nullptr)
                {
                    if (why != nullptr)
                        *why = refusal != Refusal::none ? refusal : Refusal::malformed;

                    return nullptr;
                }

                return std::move (root);
            }

        private:
            struct OpenElement
            {
                std::unique_ptr<juce::XmlElement> element;
                std::vector<std::unique_ptr<juce::XmlElement>> children;
                bool hasText = false, hasElements = false;   // never both: see flushText
            };

            static XmlBuilder& from (void* userData) noexcept { return *static_cast<XmlBuilder*> (userData); }

            void refuse (Refusal reason) noexcept
            {
                if (refusal == Refusal::none)
                    refusal = reason;

                XML_StopParser (parser, XML_FALSE);
            }

            bool refused() const noexcept { return refusal != Refusal::none; }

            bool accepts (const juce::String& value)
            {
                if (isOverflowingNumber (value))
                {
                    refuse (Refusal::malformed);
                    return false;
                }

                return true;
            }

            // Text between two elements (CDATA and comments included) becomes one text
            // element when it holds more than white space, with line ends as line feeds: what
            // JUCE's writer makes of it reads back the same. Text beside elements in one
            // element is refused: no file of ours holds it, and JUCE's single-line writer
            // fails on it.
            void flushText()
            {
                if (text.empty())
                    return;

                std::replace (text.begin(), text.end(), '\r', '\n');
                auto content = juce::String::fromUTF8 (text.data(), (int) text.size());
                text.clear();

                if (open.empty() || ! content.containsNonWhitespaceChars() || ! accepts (content))
                    return;

                if (open.back().hasElements)
                    return refuse (Refusal::malformed);

                open.back().hasText = true;
                open.back().children.push_back (std::unique_ptr<juce::XmlElement> (juce::XmlElement::createTextElement (content)));
            }

            static void XMLCALL startElement (void* userData, const XML_Char* name, const XML_Char** attributes)
            {
                auto& self = from (userData);

                if (self.refused())
                    return;

                self.flushText();

                if (self.refused())
                    return;

                if ((int) self.open.size() >= self.limits.maxDepth)
                    return self.refuse (Refusal::tooDeep);

                auto element = std::make_unique<juce::XmlElement> (juce::String::fromUTF8 (name));
                int count = 0;

                // Expat has refused duplicates already.
                for (auto** a = attributes; a[0] != nullptr; a += 2)
                {
                    if (++count > maxNamesPerElement)
                        return self.refuse (Refusal::malformed);

                    const auto value = juce::String::fromUTF8 (a[1]);

                    if (! self.accepts (value))
                        return;

                    element->setAttribute (juce::Identifier (juce::String::fromUTF8 (a[0])), value);
                }

                self.open.push_back ({ std::move (element), {} });
            }

            static void XMLCALL endElement (void* userData, const XML_Char*)
            {
                auto& self = from (userData);

                if (self.refused() || self.open.empty())
                    return;

                self.flushText();

                if (self.refused())
                    return;

                auto closing = std::move (self.open.back());
                self.open.pop_back();

                // Prepending from the back keeps the order without walking the child list.
                for (auto child = closing.children.rbegin(); child != closing.children.rend(); ++child)
                    closing.element->prependChildElement (child->release());

                if (self.open.empty())
                {
                    self.root = std::move (closing.element);
                }
                else
                {
                    auto& parent = self.open.back();

                    if (parent.hasText)
                        return self.refuse (Refusal::malformed);

                    parent.hasElements = true;
                    parent.children.push_back (std::move (closing.element));
                }
            }

            static void XMLCALL characterData (void* userData, const XML_Char* data, int length)
            {
                auto& self = from (userData);

                if (! self.refused())
                    self.text.append (data, (size_t) length);
            }

            static void XMLCALL processingInstruction (void* userData, const XML_Char*, const XML_Char*)
            {
                from (userData).refuse (Refusal::malformed);
            }

            static void XMLCALL startDoctype (void* userData, const XML_Char*, const XML_Char*, const XML_Char*, int)
            {
                from (userData).refuse (Refusal::malformed);
            }

            static void XMLCALL entityDeclaration (void* userData, const XML_Char*, int, const XML_Char*, int,
                                                   const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*)
            {
                from (userData).refuse (Refusal::malformed);
            }

            XML_Parser parser;
            Limits limits;
            Refusal refusal = Refusal::none;
            std::vector<OpenElement> open;
            std::unique_ptr<juce::XmlElement> root;
            std::string text;
        };

        struct ParserDeleter
        {
            void operator() (XML_Parser parser) const noexcept { XML_ParserFree (parser); }
        };
    }

    std::unique_ptr<juce::XmlElement> parseXml (const void* data, size_t numBytes, Limits limits, Refusal* why)
    {
        if (why != nullptr)
            *why = Refusal::none;

        if (numBytes > limits.maxBytes || numBytes > (size_t) std::numeric_limits<int>::max())
        {
            if (why != nullptr)
                *why = Refusal::tooLarge;

            return nullptr;
        }

        if (! isValidUtf8 (data, numBytes))
        {
            if (why != nullptr)
                *why = Refusal::malformed;

            return nullptr;
        }

        // The encoding given here overrides any the document declares.
        const std::unique_ptr<std::remove_pointer_t<XML_Parser>, ParserDeleter> parser (XML_ParserCreate ("UTF-8"));

        if (parser == nullptr)
        {
            if (why != nullptr)
                *why = Refusal::unreadable;

            return nullptr;
        }

        XmlBuilder builder (parser.get(), limits);
        return builder.parse (static_cast<const char*> (data), (int) numBytes, why);
    }
}
