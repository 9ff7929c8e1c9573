/*
 * Tests the reader that turns a line-based text into binary resources, from a string or from a
 * file. Expected resources come from the same builders that simulated hosts use, so a parsed text
 * is compared byte for byte with a built one. Refused texts must yield an exact message with a
 * line number and leave no resources behind. A fuzz run then checks the same contract on mutated
 * texts.
 */
#include "host_extension/ResourceText.h"
#include "host_extension/DialogItemListBuilder.h"
#include "host_extension/SimulatedResources.h"

#include "MutationFuzzer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace
{
    using namespace HostExtensionSimulation;
    using Builder = DialogItemListBuilder;

    constexpr uint32_t kPatternType = 0x70706174;   // 'ppat'

    /** Blank lines, comments and CR LF line ends are allowed anywhere. */
    const std::string kEveryKind =
        "# a dialog and its items\r\n"
        "dialog 128 0 0 250 400 items 128\r\n"
        "items 128\n"
        "    static 8 10 24 250 Tenvaro Test\n"
        "\n"
        "    inert radio 72 12 88 100 Off\n"
        "\ticon 1 2 3 4 260\n"
        "    picture 5 6 7 8 200\n"
        "picture 200 0 0 32 32 tenvaro\n"
        "pattern 1000\n"
        "strings 300\n"
        "    One\n"
        "\t\ttwo words\n";

    // Lists the resources in the order of the text above, since expectSame compares by position.
    // The "inert" word becomes the kNotClickable flag on the item's kind, and items that refer to
    // another resource carry an id in place of text.
    std::vector<Resource> expectedEveryKind()
    {
        return { DialogResource (128, { 0, 0, 250, 400 }, 128),
                 Builder()
                     .Add (Builder::kStaticText, { 8, 10, 24, 250 }, "Tenvaro Test")
                     .Add (Builder::kRadioButton | Builder::kNotClickable, { 72, 12, 88, 100 }, "Off")
                     .AddWithId (Builder::kIcon, { 1, 2, 3, 4 }, 260)
                     .AddWithId (Builder::kPicture, { 5, 6, 7, 8 }, 200)
                     .Build (128),
                 PictureResource (200, { 0, 0, 32, 32 }, "tenvaro"),
                 { kPatternType, 1000, {} },
                 StringListResource (300, { "One", "two words" }) };
    }

    // The size check is an ASSERT so that the loop cannot index past the shorter list. It returns
    // from this helper only; the calling test goes on.
    void expectSame (const std::vector<Resource>& read, const std::vector<Resource>& expected)
    {
        ASSERT_EQ (read.size(), expected.size());

        for (std::size_t i = 0; i < read.size(); ++i)
        {
            EXPECT_EQ (read[i].type, expected[i].type) << i;
            EXPECT_EQ (read[i].id, expected[i].id) << i;
            EXPECT_EQ (read[i].bytes, expected[i].bytes) << i;
        }
    }

    std::string repeated (const std::string& line, int count)
    {
        std::string text;

        for (int i = 0; i < count; ++i)
            text += line;

        return text;
    }

    //==============================================================================
    TEST (ResourceTextTest, EveryKindOfResourceIsReadAsTheHostHandsItOver)
    {
        std::vector<Resource> resources;
        std::string error;
        ASSERT_TRUE (ParseResourceText (kEveryKind, resources, error)) << error;
        expectSame (resources, expectedEveryKind());
    }

    TEST (ResourceTextTest, WhatTheHostsResourcesCannotCarryIsRefusedNamingTheLine)
    {
        const std::string longest (255, 'x');
        const struct { const char* name; std::string text; std::string error; } cases[] = {
            { "data of 255 bytes", "items 1\n    static 0 0 1 1 " + longest + "\nstrings 2\n    " + longest + "\n", "" },
            { "data of 256 bytes", "items 1\n    static 0 0 1 1 " + longest + "x\n", "line 2: the item's data is longer than 255 bytes" },
            { "a string of 256 bytes", "strings 2\n    " + longest + "x\n", "line 2: the string is longer than 255 bytes" },
            { "an empty item list", "items 1\npattern 2\n", "line 2: item list 1 has no items" },
            { "an empty item list at the end", "pattern 2\nitems 1\n", "line 2: item list 1 has no items" },
            { "32769 items", "items 1\n" + repeated ("    plain 0 0 1 1\n", 32769), "line 32770: an item list holds at most 32768 items" },
            { "32768 strings", "strings 1\n" + repeated ("    s\n", 32768), "line 32769: a string list holds at most 32767 strings" },
            { "a resource twice", "pattern 5\npattern 6\npattern 5\n", "line 3: resource 'ppat' 5 is given twice" },
            { "a list twice", "items 7\n    plain 0 0 1 1\nitems 7\n    plain 0 0 1 1\n", "line 4: resource 'DITL' 7 is given twice" },
            { "a missing field", "dialog 1 0 0 10", "line 1: a word is missing" },
            { "a wrong word", "dialog 1 0 0 10 10 list 2", "line 1: \"items\" is expected" },
            { "no number", "picture x", "line 1: \"x\" is no 16-bit number" },
            { "beyond 16 bits", "pattern 32768", "line 1: \"32768\" is no 16-bit number" },
            { "an unknown resource", "widget 1", "line 1: \"widget\" is no resource kind" },
            { "a byte that does not print", "wid\x01get 1", "line 1: \"wid\\x01get\" is no resource kind" },
            { "an unknown item", "items 1\n    slider 0 0 1 1 x", "line 2: \"slider\" is no item kind" },
            { "an id with more after it", "items 1\n    icon 0 0 1 1 260 7", "line 2: the line goes on after its last field" },
            { "an indented line first", "    static 0 0 1 1 x", "line 1: an indented line belongs to no item list or string list" },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            // The list starts with a resource in it, so a refusal has to clear what the caller
            // passed in, not merely add nothing.
            std::vector<Resource> resources { { kPatternType, 1, {} } };
            std::string error;
            EXPECT_EQ (ParseResourceText (c.text, resources, error), c.error.empty());
            EXPECT_EQ (error, c.error);

            EXPECT_EQ (resources.empty(), ! c.error.empty());
        }
    }

    TEST (ResourceTextTest, AFileIsReadOrRefusedUnderItsPath)
    {
        const auto path = ::testing::TempDir() + "resource-text-test.rsr";
        std::vector<Resource> resources;
        std::string error;

        // The file must not exist yet, which is why the test removes it at its end.
        EXPECT_FALSE (ReadResourceTextFile (path, resources, error));
        EXPECT_EQ (error, path + ": cannot be read");

        // The temporary stream is destroyed at the end of the statement, so the text is flushed
        // and closed before it is read. Binary mode keeps the mixed CR LF and LF line ends as they
        // are.
        std::ofstream (path, std::ios::binary) << kEveryKind;
        EXPECT_TRUE (ReadResourceTextFile (path, resources, error)) << error;
        expectSame (resources, expectedEveryKind());

        std::ofstream (path, std::ios::binary) << "pattern 1\nwidget 2\n";
        EXPECT_FALSE (ReadResourceTextFile (path, resources, error));
        EXPECT_EQ (error, path + ": line 2: \"widget\" is no resource kind");
        std::filesystem::remove (path);
    }

    /** Changed texts are read or refused with a message naming a line; the
        sanitizers see anything else.
    */
    TEST (ResourceTextTest, MutatedTextsAreReadOrRefusedNamingALine)
    {
        // The second text brings in item kinds that the first lacks: control, button, checkbox and
        // edit, the last without any text after its bounds.
        const std::vector<std::string> corpus {
            kEveryKind,
            "dialog 1 0 0 40 200 items 1\nitems 1\n    static 10 10 26 190 !Slider(('sldr') ('Mode') ())\n"
            "    inert control 1 2 3 4 500\n    button 5 6 7 8 OK\n    checkbox 0 0 9 9 x\n    edit 1 1 2 2\n",
        };

        MutationFuzzer::Options options;
        options.inputs = MutationFuzzer::inputsForThisBuild (20000);
        options.maxSize = 1024;
        // Whole keywords, separators and the two ends of the 16-bit range let mutations get past
        // the first word of a line and reach the checks behind it.
        options.dictionary = { "\n", "    ", "\t", "\r", "#", "dialog", "items", "picture", "pattern", "strings", "inert", "plain",
                               "button", "checkbox", "radio", "control", "static", "edit", "icon", " -32768", " 32767", " 0", " " };

        // The class runs from space to tilde, the printable ASCII characters, and regex_match must
        // cover the whole message. A raw control byte or line break copied from the input would
        // therefore fail.
        const std::regex refusal ("line [0-9]+: [ -~]+");
        long read = 0;
        long refused = 0;
        const auto result = MutationFuzzer::run (corpus, [&] (std::string_view input)
        {
            std::vector<Resource> resources;
            std::string error;

            if (ParseResourceText (std::string (input), resources, error))
            {
                ++read;
                return;
            }

            ++refused;
            ASSERT_TRUE (std::regex_match (error, refusal)) << error;
            ASSERT_TRUE (resources.empty());
        }, options);

        EXPECT_EQ (result.inputsRun, options.inputs);
        // Both counts must be above zero, or the run would have tested just one of the two
        // outcomes.
        EXPECT_GT (read, 0);
        EXPECT_GT (refused, 0);
    }
}
