/*
 * Turns the text form of resources into Resource values, one line at a time. ParseResourceText
 * passes a line that starts in the first column to readResource, which adds a complete resource or
 * opens a list, and an indented line to readIndented, which adds to the list held in Open. A list
 * becomes a resource in close, which therefore runs before a new resource line is read and once
 * more after the last line. The helpers report a malformed line by throwing BadLine, which
 * ParseResourceText turns into its error text and an empty result.
 */
#include "host_extension/ResourceText.h"

#include "host_extension/DialogItemListBuilder.h"
#include "host_extension/SimulatedResources.h"
#include "common/FourCharCode.h"

#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace HostExtensionSimulation
{
    namespace
    {
        using Builder = DialogItemListBuilder;

        /** A malformed line; the message says what is wrong there. */
        struct BadLine : std::runtime_error
        {
            using std::runtime_error::runtime_error;
        };

        const std::map<std::string, uint8_t> itemKinds {
            { "plain", Builder::kPlain },   { "button", Builder::kButton },   { "checkbox", Builder::kCheckBox },
            { "radio", Builder::kRadioButton }, { "control", Builder::kResourceControl }, { "static", Builder::kStaticText },
            { "edit", Builder::kEditText }, { "icon", Builder::kIcon },       { "picture", Builder::kPicture } };

        /** The most data bytes an item and the most characters a string carry: their lengths are one byte. */
        constexpr std::size_t kMaxLength = 255;

        /** The most items a list holds (its count, less one, is 16-bit) and the most strings a list holds. */
        constexpr int kMaxItems = 32768;
        // One less than for items, because a string list stores the count itself and 32767 is the
        // largest int16_t.
        constexpr int kMaxStrings = 32767;

        /** A word of the text in double quotes, a byte that does not print as \xNN, so
            that a message stays on one line.
        */
        std::string quoted (const std::string& word)
        {
            static const char digits[] = "0123456789abcdef";
            std::string text = "\"";

            for (const auto c : word)
            {
                // The cast keeps the two indexes below within 0 to 15 where char is signed: byte
                // 0xE9 gives digits[14] and digits[9], so \xe9.
                const auto byte = static_cast<unsigned char> (c);

                if (byte >= 0x20 && byte < 0x7F)
                    text += c;
                else
                    text += std::string ("\\x") + digits[byte >> 4] + digits[byte & 0xF];
            }

            return text + "\"";
        }

        bool takesId (uint8_t kind)
        {
            return kind == Builder::kResourceControl || kind == Builder::kIcon || kind == Builder::kPicture;
        }

        /** Reads the words of one line from the left, the rest kept as data. */
        class Line
        {
        public:
            explicit Line (const std::string& text) : fText (text) {}

            // Takes the characters up to the next blank and leaves fAt on that blank, which the
            // next call skips. A line that has run out throws, so a returned word is never empty.
            std::string Word()
            {
                SkipBlanks();
                const auto start = fAt;

                while (fAt < fText.size() && fText[fAt] != ' ' && fText[fAt] != '\t')
                    ++fAt;

                if (start == fAt)
                    throw BadLine ("a word is missing");

                return fText.substr (start, fAt - start);
            }

            // The whole word must be a number in range. For "12x" std::stol uses 2 of 3
            // characters, and "40000" is above 32767; both are refused.
            int16_t Number()
            {
                const auto word = Word();
                std::size_t used = 0;
                long value = 0;

                try
                {
                    value = std::stol (word, &used);
                }
                catch (const std::exception&)
                {
                    // Reached for a word without a number or one too large for a long. As no word
                    // is empty, 0 used characters fail the check below.
                    used = 0;
                }

                if (used != word.size() || value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max())
                    throw BadLine (quoted (word) + " is no 16-bit number");

                return static_cast<int16_t> (value);
            }

            // One field per statement, because each Number moves on along the line and the fields
            // must be taken in the order of the text.
            HostExt::Rect Rect()
            {
                HostExt::Rect r {};
                r.top = Number();
                r.left = Number();
                r.bottom = Number();
                r.right = Number();
                return r;
            }

            void Expect (const char* word)
            {
                if (Word() != word)
                    throw BadLine (std::string ("\"") + word + "\" is expected");
            }

            /** What follows the next blank, to the end of the line. */
            /** What follows the words, from its first character that is not a blank,
                so that the columns of a file can be lined up. */
            std::string Rest()
            {
                // Blanks at the end of the line stay in the result; a line with nothing left gives
                // an empty string.
                SkipBlanks();
                return fText.substr (std::min (fAt, fText.size()));
            }

            void End()
            {
                SkipBlanks();

                if (fAt != fText.size())
                    throw BadLine ("the line goes on after its last field");
            }

        private:
            void SkipBlanks()
            {
                while (fAt < fText.size() && (fText[fAt] == ' ' || fText[fAt] == '\t'))
                    ++fAt;
            }

            // A reference, not a copy: the string must outlive the Line and stay unchanged
            // meanwhile.
            const std::string& fText;
            std::size_t fAt = 0;
        };

        uint32_t typeOf (const char (&text)[5])
        {
            return static_cast<uint32_t> (StandInFourCC::fromText (text));
        }

        /** The resource being read, which indented lines add to. */
        struct Open
        {
            // kNone also holds after a one-line resource, so an indented line below a dialog or
            // picture is refused.
            enum class Kind { kNone, kItems, kStrings } kind = Kind::kNone;
            int16_t id = 0;
            Builder items;
            int itemCount = 0;
            std::vector<std::string> strings;
        };

        /** Adds a resource; a second one of the same type and id would never be found. */
        void add (Resource resource, std::vector<Resource>& resources)
        {
            for (const auto& other : resources)
                if (other.type == resource.type && other.id == resource.id)
                    throw BadLine ("resource '" + StandInFourCC::toText (resource.type) + "' "
                                   + std::to_string (resource.id) + " is given twice");

            resources.push_back (std::move (resource));
        }

        /** Ends the list being read; an item list must hold an item, as its count cannot say none. */
        void close (Open& open, std::vector<Resource>& resources)
        {
            if (open.kind == Open::Kind::kItems)
            {
                if (open.itemCount == 0)
                    throw BadLine ("item list " + std::to_string (open.id) + " has no items");

                add (open.items.Build (open.id), resources);
            }
            else if (open.kind == Open::Kind::kStrings)
            {
                add (StringListResource (open.id, open.strings), resources);
            }

            // Without this reset the next list would start with the entries of the last one, and a
            // finished list would be added again by the next close.
            open = Open {};
        }

        void checkLength (const std::string& data, const char* what)
        {
            if (data.size() > kMaxLength)
                throw BadLine (std::string (what) + " is longer than 255 bytes");
        }

        // Takes the fields from left to right. For "inert button 0 0 20 80 OK" the first word sets
        // the flag, the second is looked up, the four numbers make the rect and "OK" is the data.
        void readItem (Line& line, Open& open)
        {
            auto word = line.Word();
            uint8_t inert = 0;

            if (word == "inert")
            {
                inert = Builder::kNotClickable;
                word = line.Word();
            }

            const auto kind = itemKinds.find (word);

            if (kind == itemKinds.end())
                throw BadLine (quoted (word) + " is no item kind");

            // Read into a local first: the arguments of one call are evaluated in no fixed order,
            // and the rect must be taken off the line before the id or the data.
            const auto rect = line.Rect();

            if (open.itemCount == kMaxItems)
                throw BadLine ("an item list holds at most 32768 items");

            if (takesId (kind->second))
            {
                open.items.AddWithId (static_cast<uint8_t> (kind->second | inert), rect, line.Number());
                line.End();
            }
            else
            {
                const auto data = line.Rest();
                checkLength (data, "the item's data");
                open.items.Add (static_cast<uint8_t> (kind->second | inert), rect, data);
            }

            ++open.itemCount;
        }

        void readString (const std::string& text, Open& open)
        {
            if (static_cast<int> (open.strings.size()) == kMaxStrings)
                throw BadLine ("a string list holds at most 32767 strings");

            // This finds a character, since ParseResourceText skips blank lines before they get
            // here. Blanks at the end of the line stay in the string.
            auto string = text.substr (text.find_first_not_of (" \t"));
            checkLength (string, "the string");
            open.strings.push_back (std::move (string));
        }

        void readIndented (const std::string& text, Open& open)
        {
            Line line (text);

            if (open.kind == Open::Kind::kItems)
                readItem (line, open);
            else if (open.kind == Open::Kind::kStrings)
                readString (text, open);
            else
                throw BadLine ("an indented line belongs to no item list or string list");
        }

        // Expects that close has just run: a list line sets only the kind and id of open and
        // relies on its items and strings being empty.
        void readResource (const std::string& text, Open& open, std::vector<Resource>& resources)
        {
            Line line (text);
            const auto word = line.Word();
            const auto id = line.Number();

            if (word == "dialog")
            {
                const auto rect = line.Rect();
                line.Expect ("items");
                // The dialog is added before End checks the rest of the line. If End throws,
                // ParseResourceText drops it together with all other resources.
                add (DialogResource (id, rect, line.Number()), resources);
                line.End();
            }
            else if (word == "items" || word == "strings")
            {
                line.End();
                // Nothing is added yet; close adds the list once its indented lines have been
                // read.
                open.kind = word == "items" ? Open::Kind::kItems : Open::Kind::kStrings;
                open.id = id;
            }
            else if (word == "picture")
            {
                const auto frame = line.Rect();
                add (PictureResource (id, frame, line.Rest()), resources);
            }
            else if (word == "pattern")
            {
                line.End();
                add ({ typeOf ("ppat"), id, {} }, resources);
            }
            else
            {
                throw BadLine (quoted (word) + " is no resource kind");
            }
        }
    }

    bool ParseResourceText (const std::string& text, std::vector<Resource>& resources, std::string& error)
    {
        std::istringstream lines (text);
        std::string current;
        Open open;
        int number = 0;
        resources.clear();

        try
        {
            while (std::getline (lines, current))
            {
                ++number;

                // std::getline removes just the line feed. With CR LF line ends the CR would
                // otherwise end up in the data of items and strings.
                if (! current.empty() && current.back() == '\r')
                    current.pop_back();

                const auto first = current.find_first_not_of (" \t");

                // Tested before the indentation, so a comment or blank line neither ends a list
                // nor adds to it. It also means that an indented string cannot begin with '#'.
                if (first == std::string::npos || current[first] == '#')
                    continue;

                if (first > 0)
                {
                    readIndented (current, open);
                    continue;
                }

                close (open, resources);
                readResource (current, open, resources);
            }

            // The last list has no resource line after it that would end it.
            close (open, resources);
            return true;
        }
        catch (const BadLine& bad)
        {
            // error is written only here, so a successful parse leaves its old content. Exceptions
            // other than BadLine pass through to the caller.
            error = "line " + std::to_string (number) + ": " + bad.what();
            resources.clear();
            return false;
        }
    }

    bool ReadResourceTextFile (const std::string& path, std::vector<Resource>& resources, std::string& error)
    {
        // Binary mode leaves the line ends as they are in the file; the parser takes CR LF as well
        // as LF.
        std::ifstream file (path, std::ios::binary);
        std::ostringstream text;

        if (! file)
        {
            error = path + ": cannot be read";
            return false;
        }

        text << file.rdbuf();

        if (ParseResourceText (text.str(), resources, error))
            return true;

        error = path + ": " + error;
        return false;
    }
}
