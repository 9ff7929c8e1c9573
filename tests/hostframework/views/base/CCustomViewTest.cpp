/*
 * Exercises the path from a view's description text to a built and painted custom view. A text is
 * wrapped in an SViewItem, parsed into tokens, and turned into a view by CreateFromDescription,
 * while simulations of the host record drawing calls, patterns and resource lookups for
 * comparison. The symbols are registered in the fixture's SetUp, before any text is parsed. Later
 * tests cover plate colours and bevels, the patterns that views share by a use count, and mutated
 * descriptions.
 */
#include "views/base/CCustomView.h"
#include "views/editors/ViewKinds.h"

#include "util/ModuleVersion.h"
#include "util/PlugInResourceFile.h"

#include "host_extension/HostDrawingSimulation.h"
#include "host_extension/HostExtensionSimulation.h"

#include "MutationFuzzer.h"
#include "ThrownStatus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{
    using Log = std::vector<std::string>;

    constexpr uint32_t kPatternType = 0x70706174;      // 'ppat'
    constexpr uint32_t kStringListType = 0x53545223;   // 'STR#'
    const std::string resourcePath = "/plug-ins/Views Test.dpm.rsr";

    // The item points into the bytes of text, so the string must live as long as the item is used;
    // the tests therefore keep it in a named variable. The length is cast to one byte, so a text
    // over 255 bytes would wrap round.
    SViewItem itemOf (const std::string& text, uint8_t type = 0, HostExt::Rect rect = { 0, 0, 10, 12 })
    {
        return { rect, type, reinterpret_cast<const uint8_t*> (text.data()), static_cast<uint8_t> (text.size()) };
    }

    /** The tokens of a list as text: c:code, 4:abcd, k:n, kind, f:n, s:"...", i:n, n:number, (...). */
    std::string render (const ViewTokenList& list)
    {
        std::string out;

        for (const auto& t : list)
        {
            // The blank goes in front of a token once something has been written, so the result
            // has none at either end and an empty list renders as "".
            out += out.empty() ? "" : " ";

            switch (t.type)
            {
                case EViewTokenType::kBang:      out += "!"; break;
                case EViewTokenType::kCharacter: out += "c:" + std::to_string (t.value); break;
                case EViewTokenType::kFourChar:
                    // Takes the bytes from the highest down and writes the prefix only with the
                    // first one: 0x61626364 comes out as "4:abcd".
                    for (int shift = 24; shift >= 0; shift -= 8)
                        out += (shift == 24 ? "4:" : "") + std::string (1, static_cast<char> ((static_cast<uint32_t> (t.value) >> shift) & 0xFF));
                    break;
                case EViewTokenType::kKeyword:   out += "k:" + std::to_string (t.value); break;
                case EViewTokenType::kViewKind:  out += "kind"; break;
                case EViewTokenType::kFunction:  out += "f:" + std::to_string (t.value); break;
                case EViewTokenType::kString:    out += "s:\"" + t.text + "\""; break;
                case EViewTokenType::kInteger:   out += "i:" + std::to_string (t.value); break;
                case EViewTokenType::kFloat:
                {
                    char buffer[32];
                    // %g drops trailing zeros, so the expected texts can say 1.25 and -0.5.
                    std::snprintf (buffer, sizeof (buffer), "n:%g", static_cast<double> (t.number));
                    out += buffer;
                    break;
                }
                // Nested lists render through the same function, so "[1 (2 [])]" becomes "(i:1
                // (i:2 ()))" whichever kind of bracket was written.
                case EViewTokenType::kList:      out += "(" + render (t.list) + ")"; break;
            }
        }

        return out;
    }

    class CCustomViewTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // Both simulations keep state between tests, so they are cleared before the kinds are
            // registered and before a test adds its own resources.
            HostDrawingSimulation::Reset();
            HostExtensionSimulation::Reset();
            CCustomView::RegisterStandardKinds();
            ViewKinds::RegisterAll();
        }

        /** The plug-in's resource file with both patterns and a string list. */
        static void addResourceFile()
        {
            // The string list starts with a two-byte count of 2, then holds strings behind a
            // length byte: 3 for "One" and 6 for the second. The second stores its backslashes as
            // characters, so getString has to decode \t and \n itself to give the tab and the
            // newline the parser test expects.
            HostExtensionSimulation::AddResourceFile (resourcePath, {
                { kPatternType, 1001, { 1 } }, { kPatternType, 1002, { 2 } },
                { kStringListType, 300, { 0, 2, 3, 'O', 'n', 'e', 6, 'a', '\\', 't', 'b', '\\', 'n' } } });
            HostExt::FSSpec spec {};
            // MakeFileSpec gets the path behind a length byte, here 28. The path has to stay below
            // 256 characters for that byte to hold its size.
            std::string name = std::string (1, static_cast<char> (resourcePath.size())) + resourcePath;
            HostExt::MakeFileSpec (0, 0, reinterpret_cast<const unsigned char*> (name.data()), &spec);
            SetPlugInFileSpec (spec);
        }

        /** Every lookup by id was made in the plug-in's file, and its use was undone. */
        static void expectLookupsInPlugInFile (std::size_t count)
        {
            // The exact count also catches lookups that should not have happened, such as a second
            // load of something already held.
            const auto lookups = HostExtensionSimulation::GetIdLookups();
            EXPECT_EQ (lookups.size(), count);

            for (const auto& lookup : lookups)
                EXPECT_NE (lookup.find (resourcePath), std::string::npos) << lookup;

            // A lookup has to switch to the plug-in's file and back. If the host's file were not
            // current again, or the plug-in's file were still open, one of these two checks fails.
            EXPECT_EQ (HostExt::CurResFile(), HostExt::kHostResourceFile);
            EXPECT_TRUE (HostExtensionSimulation::GetOpenResourceFiles().empty());
        }
    };

    //==============================================================================
    TEST_F (CCustomViewTest, TheParserReadsEveryTokenKindOrRefusesTheText)
    {
        addResourceFile();
        // Stands for a refused text. No rendered token list can equal it, because a rendered token
        // starts with "!", a prefix with a colon, "kind" or a bracket.
        const std::string fail = "fail";
        // Commas count as blanks, and a minus may stand apart from its number. Hex values use all
        // 32 bits, so 0x80000000 becomes -2147483648. A quoted constant holds no, one or four
        // characters after its escapes are decoded: 'a\tbc' is four, while 'ab', 'abc' and 'abcde'
        // are refused. Opening and closing brackets must be of the same kind.
        const struct { std::string inner; std::string tokens; } cases[] = {
            { "'abcd'", "4:abcd" },
            { "-0x10", "i:-16" },
            { "0x7fffFFFF 0x80000000", "i:2147483647 i:-2147483648" },
            { "- 7", "i:-7" },
            { "1.25 -.5", "n:1.25 n:-0.5" },
            { "1,2,3", "i:1 i:2 i:3" },
            { "1 2 3", "i:1 i:2 i:3" },
            { "\t1\r\n2", "i:1 i:2" },
            { "'' 'a' '\\n' '\\''", "c:0 c:97 c:10 c:39" },
            { "'a\\tbc'", "4:a\tbc" },
            { "\"two words\\t\\\\\"", "s:\"two words\t\\\"" },
            { "\"\\a\\b\\f\\r\\v\"", "s:\"\a\b\f\r\v\"" },
            { "[1 (2 [])]", "(i:1 (i:2 ()))" },
            { "left right top bottom center default reverse cyclical plate normal clicked disabled inversePlate editable",
              "k:0 k:1 k:2 k:3 k:4 k:5 k:6 k:7 k:8 k:9 k:10 k:11 k:12 k:13" },
            { "horizontal vertical round square frame green darkGreen red darkRed blue darkBlue amber darkAmber ASCII",
              "k:14 k:15 k:16 k:17 k:18 k:19 k:20 k:21 k:22 k:23 k:24 k:25 k:26 k:27" },
            { "getString (300 2) getString(300 1)", "s:\"a\tb\n\" s:\"One\"" },
            { "shortVersion longVersion", "s:\"" + GetPlugInVersionText() + "\" s:\"" + GetPlugInVersionText() + "\"" },
            { "'ab'", fail }, { "'abc'", fail }, { "'abcde'", fail }, { "'ab", fail },
            { "\"a\\\"b\"", fail }, { "\"a\\qb\"", fail }, { "\"open", fail }, { "'\\q'", fail },
            { "(1 2]", fail }, { "<1>", fail }, { "{1}", fail }, { "(1", fail },
            { "-", fail }, { "- x", fail }, { "nowhere", fail }, { "getList", fail },
            { "getString 300", fail }, { "getString (300 'a')", fail }, { "getString", fail },
        };

        for (const auto& c : cases)
        {
            // The inner text becomes the first settings list of a Background view, so a row needs
            // to hold only the part it is about.
            const auto text = "!Background((" + c.inner + "))";
            const auto item = itemOf (text);
            CViewDescriptionParser parser (item);
            const auto parsed = parser.Parse();
            // The tokens are the bang, the kind and the last list, so index 2 is that list and its
            // front is the settings list. They are read only after a successful parse, since a
            // refused text need not have left three of them.
            EXPECT_EQ (parsed ? render (parser.GetTokens()[2].list.front().list) : fail, c.tokens) << text;
        }

        // The string lists were read from the plug-in's file.
        expectLookupsInPlugInFile (2);
    }

    TEST_F (CCustomViewTest, TheShapeIsABangAKindAndOneLastListOfLists)
    {
        // Blanks may stand between any two tokens, and an empty further list is accepted, but the
        // outer list needs at least one element. A keyword such as left is a known symbol and
        // still not a view kind.
        const struct { const char* text; bool good; } cases[] = {
            { "!Background(('abcd'))", true },
            { " ! Background [ ( 'abcd' ) , ( ) ] ", true },
            { "!Background()", false },                  // no settings list
            { "!Background(('abcd')) 5", false },        // the list must be last
            { "!Background(('abcd') 5)", false },        // every element a list
            { "Background(('abcd'))", false },
            { "!Unknown(('abcd'))", false },
            { "!left(('abcd'))", false },
            { "!Background(('abcd'))(", false },
            { "", false },
        };

        for (const auto& c : cases)
        {
            // The copy gives itemOf a string that outlives the parser. A temporary made from
            // c.text inside the call would be gone before Parse reads it.
            const std::string text = c.text;
            CViewDescriptionParser parser (itemOf (text));
            EXPECT_EQ (parser.Parse(), c.good) << text;
        }

        // All of these names must be known to the parser after SetUp. Only the parse is checked
        // here; whether a class can build the kind is a separate matter.
        const char* kinds[] = { "Background", "ItemList", "ProcessControl", "ScrollControl", "Slider", "Dial", "TextEditor",
                                "RadioGroup", "TextPopup", "Button", "CheckBox", "RadioButton", "StaticText", "Picture", "ViewPopup" };

        for (const auto* kind : kinds)
        {
            const auto text = "!" + std::string (kind) + "(('abcd'))";
            const auto item = itemOf (text);
            CViewDescriptionParser parser (item);
            ASSERT_TRUE (parser.Parse()) << kind;
            EXPECT_EQ (parser.GetKindToken().type, EViewTokenType::kViewKind);
        }
    }

    TEST_F (CCustomViewTest, AViewIsBuiltFromItsItemOrRefusedWhole)
    {
        // After the four-character id come the optional plate or inversePlate and a style from 0
        // to 6; without a number the style is 0. An inverse plate also counts as a plate, so that
        // row expects both flags.
        const struct { const char* text; uint8_t type; bool ok; bool plate; bool inverse; int style; } cases[] = {
            { "!Background(('abcd'))", 0, true, false, false, 0 },
            { "!Background(('abcd' plate 1))", 0x80, true, true, false, 1 },
            { "!Background(('abcd' inversePlate 6))", 0, true, true, true, 6 },
            { "!Background(('abcd' 7))", 0, false , false, false, 0 },                  // no such colour set
            { "!Background(('abcd' -1))", 0, false , false, false, 0 },
            { "!Background(('abcd' left))", 0, false , false, false, 0 },
            { "!Background((1 plate))", 0, false , false, false, 0 },                   // the id comes first
            { "!Background(())", 0, false , false, false, 0 },
            { "!Background(('abcd' \"text\"))", 0, false , false, false, 0 },
            { "!Background((plate", 0, false , false, false, 0 },
        };

        for (const auto& c : cases)
        {
            const std::string text = c.text;
            const auto item = itemOf (text, c.type, { 5, 6, 25, 46 });
            // Starts as the opposite of the expected value, so a call that leaves the flag
            // unwritten fails the check.
            bool ok = ! c.ok;
            std::unique_ptr<CCustomView> view (CCustomView::CreateFromDescription (&item, &ok));
            EXPECT_EQ (ok, c.ok) << text;
            // A fatal check, as the lines below would otherwise use a view that is not there. A
            // refused text must give no view at all, not a half-read one.
            ASSERT_EQ (view != nullptr, c.ok) << text;

            if (view == nullptr)
                continue;

            // The id is the four characters packed with the first one highest: 'a' 0x61, 'b' 0x62,
            // 'c' 0x63, 'd' 0x64.
            EXPECT_EQ (view->GetId(), 0x61626364u);
            // In these rows type 0 gives a clickable view and type 0x80 one that is not.
            EXPECT_EQ (view->IsClickable(), c.type == 0);
            // The rect is given as top, left, bottom, right, so { 5, 6, 25, 46 } has left 6 and
            // bottom 25.
            EXPECT_EQ (view->GetFrameRect().left, 6);
            EXPECT_EQ (view->GetFrameRect().bottom, 25);
            EXPECT_EQ (view->HasPlate(), c.plate);
            EXPECT_EQ (view->IsInversePlate(), c.inverse);
            EXPECT_EQ (view->GetPlateStyle(), c.style);
        }

        // A kind the language knows but no class makes is the caller's to handle.
        RegisterViewKind ("Unmade", nullptr);
        const std::string unmade = "!Unmade(('abcd'))";
        const auto item = itemOf (unmade);
        bool ok = true;
        // A kind without a maker throws, while a text that does not parse only clears ok. Callers
        // have to handle both ways of failing.
        EXPECT_EQ (ThrownStatus ([&] { CCustomView::CreateFromDescription (&item, &ok); }), -7053);
        // A null item is reported by the same status and not through ok.
        EXPECT_EQ (ThrownStatus ([&] { CCustomView::CreateFromDescription (nullptr, &ok); }), -7053);
    }

    TEST_F (CCustomViewTest, AKindAndAKeywordRegisteredUnderLengthPrefixedNamesAreFoundAndBuilt)
    {
        struct CKnobView : public CCustomView {};
        // A length-prefixed name is a string of unsigned bytes, which a plain literal is not,
        // hence the cast.
        const auto name = [] (const char* text) { return reinterpret_cast<const unsigned char*> (text); };

        // \004 is an octal escape for the length byte, and the K after it is no octal digit, so
        // the escape ends there. The byte must equal the number of letters that follow.
        RegisterViewKindP (name ("\004Knob"), [] () -> CCustomView* { return new CKnobView(); });
        RegisterKeywordP (name ("\006wobbly"), EViewTokenType::kKeyword, 42);

        SViewSymbol symbol {};
        // Registered with a length byte and found by a plain name, and Knob the other way round
        // below: both forms reach the same table.
        ASSERT_TRUE (LookupSymbol ("wobbly", &symbol));
        EXPECT_EQ (symbol.type, EViewTokenType::kKeyword);
        EXPECT_EQ (symbol.value, 42);
        ASSERT_TRUE (LookupSymbolP (name ("\004Knob"), &symbol));
        EXPECT_EQ (symbol.type, EViewTokenType::kViewKind);
        // With a length of 3 the name read is "Kno", which nobody registered, even though the
        // bytes of "Knob" are all there.
        EXPECT_FALSE (LookupSymbolP (name ("\003Knob"), &symbol)) << "the length byte ends the name";
        EXPECT_FALSE (LookupSymbolP (nullptr, &symbol));

        const std::string description = "!Knob(('knob'))";
        const auto item = itemOf (description);
        bool ok = false;
        std::unique_ptr<CCustomView> view (CCustomView::CreateFromDescription (&item, &ok));
        EXPECT_TRUE (ok);
        // The cast succeeds only if the registered function made the object, not some default for
        // unknown kinds.
        EXPECT_NE (dynamic_cast<CKnobView*> (view.get()), nullptr);
    }

    TEST_F (CCustomViewTest, APlateStyleOutsideTheTableIsClampedWhenSet)
    {
        CCustomView view;
        // Styles are held to 0 to 6, the rows of the colour table: 7 and 300 become 6, and -2
        // becomes 0. Unclamped, such a style would index outside the table.
        const struct { int16_t style; int16_t state; } cases[] = { { 3, 3 }, { 7, 6 }, { 300, 6 }, { -2, 0 } };

        for (const auto& c : cases)
        {
            view.SetPlate (true, c.style, 0);
            EXPECT_EQ (view.GetPlateState(), c.state) << c.style;
            HostExt::RGBColour colour {};
            view.GetBackColor (&colour);
            // Column 2 of a row is the plate's face colour, the one GetBackColor hands out.
            EXPECT_EQ (colour.red, CCustomView::kPlateColourTable[c.state][2].red);
        }
    }

    //==============================================================================
    class CHighlightParent : public CPlugInView
    {
    public:
        // A negative value means no highlight; zero is already the first highlight state.
        bool IsHighlighted() override { return highlight >= 0; }

        // Only the first value varies in these tests. The zero written to text makes it an empty
        // string.
        void GetHighlightInfo (int16_t* first, int16_t* second, unsigned char* text) override
        {
            *first = highlight;
            *second = 0;
            text[0] = 0;
        }

        int16_t highlight = -1;
    };

    TEST_F (CCustomViewTest, ThePlateStateFollowsPressAndHighlight)
    {
        CHighlightParent parent;
        // The view is handed to the parent and not deleted here; the tests delete only views they
        // have removed from their parent first.
        auto* view = new CCustomView();
        parent.AddSubView (view, false);
        view->SetPlate (true, 4, 0);

        // The plate's own style is 4. Highlights 0, 1, 2 and 3 select states 2, 5, 3 and 6, and
        // any other value falls back to the style. Pressed selects state 1 and wins over a
        // highlight, as the last row shows with highlight 0.
        const struct { int16_t highlight; bool pressed; int16_t state; } cases[] = {
            { -1, false, 4 }, { -1, true, 1 }, { 0, false, 2 }, { 1, false, 5 }, { 2, false, 3 }, { 3, false, 6 },
            { 4, false, 4 }, { 0, true, 1 },
        };

        for (const auto& c : cases)
        {
            parent.highlight = c.highlight;
            view->SetPressed (c.pressed);
            EXPECT_EQ (view->GetPlateState(), c.state) << c.highlight << " " << c.pressed;
        }
    }

    Log platePainting (CCustomView& view, HostExt::GrafPtr port)
    {
        view.SetPort (port);
        // Taking the calls empties the record, so what SetPort drew or set does not mix with the
        // painting that follows.
        HostDrawingSimulation::TakeCalls();
        view.Invalidate (nullptr);
        const auto calls = HostDrawingSimulation::TakeCalls();
        const auto first = std::find_if (calls.begin(), calls.end(), [] (const std::string& c) { return c.rfind ("SetForeColour", 0) == 0; });
        // Searches backwards for the last colour change. base() of that reverse iterator points
        // one past the match, so the returned range still includes the closing reset to black.
        const auto last = std::find_if (calls.rbegin(), calls.rend(), [] (const std::string& c) { return c.rfind ("SetForeColour", 0) == 0; });
        // Without any colour change the reverse search ends at rend, whose base() is begin; the
        // range from end to begin would be invalid, so an empty log is returned instead.
        return first == calls.end() ? Log {} : Log (first, last.base());
    }

    TEST_F (CCustomViewTest, ANormalPlateIsLitFromTheTopLeft)
    {
        const std::string text = "!Background(('abcd' plate 1))";
        const auto item = itemOf (text, 0, { 0, 0, 10, 12 });
        bool ok = false;
        std::unique_ptr<CCustomView> view (CCustomView::CreateFromDescription (&item, &ok));
        ASSERT_TRUE (ok);

        // Rects are listed as top, left, bottom, right, points as h, v. In a plate 12 wide and 10
        // high the face is inset by 2 at the top and left and by 3 at the bottom and right: 2 2 7
        // 9. Two white lines run along the top left, and two ever darker ones along the bottom
        // right, ending at the corner pixel 11 9.
        EXPECT_EQ (platePainting (*view, HostDrawingSimulation::NewPort ("port")), (Log {
            "SetForeColour eeee eeee eeee", "PaintRect 2 2 7 9 colour eeee eeee eeee",
            "SetForeColour ffff ffff ffff", "MoveTo 0 8", "LineTo 0 0", "LineTo 10 0",
            "SetForeColour ffff ffff ffff", "MoveTo 1 7", "LineTo 1 1", "LineTo 9 1",
            "SetForeColour cccc cccc cccc", "MoveTo 0 9", "LineTo 2 7", "LineTo 9 7", "LineTo 9 2", "LineTo 11 0",
            "SetForeColour 8888 8888 8888", "MoveTo 2 8", "LineTo 10 8", "LineTo 10 2",
            "SetForeColour 3333 3333 3333", "MoveTo 1 9", "LineTo 11 9", "LineTo 11 1",
            "SetForeColour 0000 0000 0000" }));
    }

    TEST_F (CCustomViewTest, AnInversePlateIsSunkWithItsRidges)
    {
        const std::string text = "!Background(('abcd' inversePlate))";
        const auto item = itemOf (text, 0, { 0, 0, 9, 10 });
        bool ok = false;
        std::unique_ptr<CCustomView> view (CCustomView::CreateFromDescription (&item, &ok));
        ASSERT_TRUE (ok);
        // The description has no word for ridges, so they are switched on afterwards; the plate
        // stays inverse with style 0.
        view->SetPlate (true, 0, CCustomView::kHorizontalRidges);

        // The bevel is reversed: dark lines at the top left, light ones at the bottom right, and
        // the face inset by 3 and 2 instead of 2 and 3. A ridge is drawn in two passes, its shadow
        // and its light, using relative moves. Both passes start at 3 3 and finish at 3 6, three
        // rows further down, where a next ridge would start; this small face has room for one.
        EXPECT_EQ (platePainting (*view, HostDrawingSimulation::NewPort ("port")), (Log {
            "SetForeColour aaaa aaaa aaaa", "PaintRect 3 3 7 8 colour aaaa aaaa aaaa",
            "SetForeColour 2222 2222 2222", "MoveTo 0 7", "LineTo 0 0", "LineTo 8 0",
            "MoveTo 3 3", "Move 1 1", "Line 2 0", "Line 0 -1", "Move -3 3",
            "SetForeColour 5555 5555 5555", "MoveTo 1 6", "LineTo 1 1", "LineTo 7 1",
            "SetForeColour 8888 8888 8888", "MoveTo 0 8", "LineTo 2 6", "LineTo 2 2", "LineTo 7 2", "LineTo 9 0",
            "MoveTo 3 3", "Move 0 1", "Line 0 -1", "Line 2 0", "Move -2 3",
            "SetForeColour bbbb bbbb bbbb", "MoveTo 2 7", "LineTo 8 7", "LineTo 8 2",
            "SetForeColour dddd dddd dddd", "MoveTo 1 8", "LineTo 9 8", "LineTo 9 1",
            "SetForeColour 0000 0000 0000" }));
    }

    //==============================================================================
    TEST_F (CCustomViewTest, TheSharedPatternsCountEachViewOnceAndTheLastViewDisposesOfThem)
    {
        // Built while the patterns cannot be loaded: it holds none.
        auto early = std::make_unique<CCustomView>();
        // A constructor that cannot load the patterns still succeeds and adds nothing to the
        // count. That matters for the destructor, which must not give back a use the view never
        // took.
        EXPECT_EQ (CCustomView::GetSharedPatternUseCount(), 0);

        // Its description is read once they can: now it holds them, once.
        addResourceFile();
        const std::string text = "!Background(('abcd' plate 2))";
        const auto item = itemOf (text);
        CViewDescriptionParser parser (item);
        ASSERT_TRUE (parser.Parse());
        // Reading the description tries again for a view that holds no patterns yet.
        early->ReadDescription (parser);
        EXPECT_EQ (CCustomView::GetSharedPatternUseCount(), 1);

        // Built while they are there, it holds them once, its description read or not.
        auto late = std::make_unique<CCustomView>();
        EXPECT_EQ (CCustomView::GetSharedPatternUseCount(), 2);
        CViewDescriptionParser again (item);
        ASSERT_TRUE (again.Parse());
        // This view already took its use when it was built. A second one here would keep the count
        // above zero after both views are gone, and the patterns would never be disposed of.
        late->ReadDescription (again);
        EXPECT_EQ (CCustomView::GetSharedPatternUseCount(), 2);
        // Plate style 2 shows pattern 1002; further down, after SetPlate (true, 0, 0), the other
        // view shows 1001.
        EXPECT_EQ (HostDrawingSimulation::GetPatternId (early->GetBackgroundPattern()), 1002);

        early.reset();
        // Both patterns outlive the first view, because the second one still uses them.
        EXPECT_EQ (HostDrawingSimulation::GetLivePatternCount(), 2u);
        late->SetPlate (true, 0, 0);
        EXPECT_EQ (HostDrawingSimulation::GetPatternId (late->GetBackgroundPattern()), 1001);

        // The last use goes with this view, so the count and the live patterns both have to reach
        // zero here.
        late.reset();
        EXPECT_EQ (CCustomView::GetSharedPatternUseCount(), 0);
        EXPECT_EQ (HostDrawingSimulation::GetLivePatternCount(), 0u);

        // Each pattern was looked up in the plug-in's file, as a resource and as a pattern.
        expectLookupsInPlugInFile (4);
        // Loading a pattern goes through a resource, and that has to be let go again as well.
        EXPECT_EQ (HostExtensionSimulation::GetHeldResourceCount(), 0u);
    }

    //==============================================================================
    TEST_F (CCustomViewTest, AnyDescriptionTextGivesAViewOrNone)
    {
        addResourceFile();
        // The seeds cover a plain view, nested brackets with escapes and numbers, a kind other
        // than Background with getString, and a refused style, so mutations start close to each of
        // these paths.
        const std::vector<std::string> corpus {
            "!Background(('abcd' plate 1))", "!Background[('ab\\tc' inversePlate 6), (\"x\\n\" 1.5 -0x10)]",
            "!Slider(('abcd') (getString (300 2) shortVersion left))", "!Background(('abcd' 7))" };

        MutationFuzzer::Options options;
        options.inputs = MutationFuzzer::inputsForThisBuild (50000);
        // An item stores its length in one byte, so 255 is the longest text a description can
        // have.
        options.maxSize = 255;
        options.dictionary = { "!", "Background", "(", ")", "[", "]", "'", "\"", "\\", "getString", "longVersion", "plate", "0x", "-" };

        long made = 0;
        const auto result = MutationFuzzer::run (corpus, [&made] (std::string_view text)
        {
            // Points straight into the mutated bytes, which are not ended by a zero; the parser
            // has to stop by the length alone. The length is limited before the cast, as 256 would
            // otherwise turn into 0.
            const SViewItem item { { 0, 0, 10, 10 }, 0, reinterpret_cast<const uint8_t*> (text.data()),
                                   static_cast<uint8_t> (std::min<std::size_t> (text.size(), 255)) };
            bool ok = false;

            try
            {
                std::unique_ptr<CCustomView> view (CCustomView::CreateFromDescription (&item, &ok));
                // Whatever the text, the flag and the pointer must agree. The view is destroyed at
                // the end of the try block, so its pattern use ends before the next input.
                EXPECT_EQ (ok, view != nullptr);
                made += view != nullptr ? 1 : 0;
            }
            catch (const CEngineError& error)
            {
                EXPECT_EQ (error.GetStatus(), -7053);   // a kind that no class makes yet
            }
        }, options);

        EXPECT_EQ (result.inputsRun, options.inputs);
        // Together with the next check this shows that the run was not one-sided: if all texts
        // were refused, or all accepted, half of the code would have gone untested.
        EXPECT_GT (made, 0) << "the run reaches descriptions that make a view";
        EXPECT_LT (made, result.inputsRun) << "the run reaches descriptions that make none";
        // Refused descriptions may have built a view part of the way; a use of the patterns left
        // behind by any of them would show here.
        EXPECT_EQ (CCustomView::GetSharedPatternUseCount(), 0);
        EXPECT_EQ (HostExt::CurResFile(), HostExt::kHostResourceFile);
    }
}
