#include "StateBlob.h"

#include "XmlTextCheck.h"

namespace
{
    void putLittleEndian (char* destination, uint32_t value) noexcept
    {
        for (int i = 0; i < 4; ++i)
            destination[i] = (char) ((value >> (8 * i)) & 0xFF);
    }

    uint32_t getLittleEndian (const unsigned char* source) noexcept
    {
        return (uint32_t) source[0] | ((uint32_t) source[1] << 8) | ((uint32_t) source[2] << 16) | ((uint32_t) source[3] << 24);
    }
}

void StateBlob::write (const StateElement& element, juce::MemoryBlock& destination)
{
    const auto text = element.toText();
    destination.setSize (text.size() + 9, false);

    auto* bytes = static_cast<char*> (destination.getData());
    putLittleEndian (bytes, magic);
    std::copy (text.begin(), text.end(), bytes + 8);
    bytes[text.size() + 8] = 0;

    // The length goes in last, as what the block came to less the nine bytes around the text.
    putLittleEndian (bytes + 4, (uint32_t) (destination.getSize() - 9));
}

std::optional<StateElement> StateBlob::read (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 8)
        return std::nullopt;

    const auto* bytes = static_cast<const unsigned char*> (data);
    const auto length = (int32_t) getLittleEndian (bytes + 4);

    if (getLittleEndian (bytes) != magic || length <= 0)
        return std::nullopt;

    const auto available = std::min (sizeInBytes - 8, length);

    if (available > largestText)
        return std::nullopt;

    std::string_view text (reinterpret_cast<const char*> (bytes + 8), (size_t) available);

    // Text ends at a zero byte, as a C string would; it must be UTF-8 throughout.
    text = text.substr (0, text.find ('\0'));

    if (! XmlTextCheck::isValidUtf8 (text))
        return std::nullopt;

    return StateElement::parse (text);
}
