#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

//==============================================================================
/** The plug-in's saved state as one XML element: a tag and its attributes, kept in
    the order they were set, with no children.

    The element is written and read here rather than with juce::XmlElement because
    its tag, "1413764178", begins with a digit: JUCE asserts on such names, both
    when building an element and when parsing one, while the stored format fixes
    the tag and every byte of its text.
*/
class StateElement
{
public:
    explicit StateElement (std::string tagName);

    const std::string& getTagName() const noexcept    { return tag; }

    /** Sets an attribute; a new name goes after those already set. */
    void setAttribute (const std::string& name, std::string value);

    /** The value of the first attribute called `name`, if there is one. */
    std::optional<std::string_view> getAttribute (std::string_view name) const;

    int getNumAttributes() const noexcept    { return (int) attributes.size(); }

    /** The element on one line: the tag, then every attribute as a blank, its name
        and its quoted value, then "/>", with no blank before the slash and no line
        break anywhere.
    */
    std::string toText() const;

    /** Reads the root element of an XML text. A declaration, comments and a
        document type before it are skipped, and so is any content inside it.
        Returns nothing when the text does not hold a well-formed start tag (and,
        for a non-empty element, its end tag).
    */
    static std::optional<StateElement> parse (std::string_view text);

private:
    std::string tag;
    std::vector<std::pair<std::string, std::string>> attributes;
};
