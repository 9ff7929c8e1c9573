/*
 * Checks what an effect type answers about itself and how a group searches its types for one that
 * fits given stems. The first fixture makes a bare Native type for each test, sets names, stems,
 * gestalts or support words on it and reads them back. The second adds an initialized CStemsGroup,
 * whose searches rewrite the caller's specifier on a match and leave it alone otherwise. Both
 * fixtures reset the two simulations before a test body runs, because their state outlives a test.
 * Some failures are returned as a status and others thrown, which is where ThrownStatus comes in.
 */
#include "effect/CEffectGroupMIDI.h"
#include "effect/CEffectTypeNative.h"

#include "abi/FourCharCode.h"
#include "abi/SFicPlugInSpec.h"
#include "util/PString.h"

#include "dsp_interface/DSPInterfaceSimulation.h"
#include "host_engine/HostEngineSimulation.h"

#include "ChunkBytes.h"
#include "ThrownStatus.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

namespace
{
    // The group takes this as a signed word while a specifier holds it unsigned, so it is cast
    // once in the constructor below and both sides compare the same 32 bits.
    const uint32_t kManufacturer = FourCC ("TNVR");
    // These are stem format codes, not channel counts: code 1 gives two channels and code 0 gives
    // one. A stem of -1 names no format.
    constexpr int32_t kStereo = 1;
    constexpr int32_t kMono = 0;
    constexpr int32_t kCategory = 0x40;

    /** A group of three types of one family: stereo and mono Native types, and a
        stereo DSP type.
    */
    class CStemsGroup : public CEffectGroupMIDI
    {
    public:
        CStemsGroup()   { SetManufacturer ("Tenvaro", static_cast<int32_t> (kManufacturer)); }

        // The order of these calls gives the numbers GetTypeIDs uses, counted from 1: the stereo
        // type is 1, the mono type 2 and the last one 5. Moving or adding a type changes what the
        // numbers 2 and 6 stand for in the test of GetTypeIDs.
        void CreateEffectTypes() override
        {
            AddEffectType (make<CEffectTypeNative> ("Stereo", kStereo, kStereo, FourCC ("tsts"), FourCC ("TSTS")));
            AddEffectType (make<CEffectTypeNative> ("mono", kMono, kMono, FourCC ("tstm"), FourCC ("TSTM")));
            // The stems equal those of the first type, so the kind is what tells the two apart in
            // a search.
            AddEffectType (make<CEffectType> ("dsp", kStereo, kStereo, FourCC ("tstd"), FourCC ("TSTD"), CEffectType::kKindDSP));
            // With -1 on both sides the type keeps the 0 in and 0 out of its construction, so a
            // search for -1/-1 finds it with these counts and not with 2 and 2.
            AddEffectType (make<CEffectTypeNative> ("any", -1, -1, FourCC ("tsta"), FourCC ("TSTA")));
            // The input stays at 0 channels while the stereo output stem gives 2.
            AddEffectType (make<CEffectTypeNative> ("to stereo", -1, kStereo, FourCC ("tsto"), FourCC ("TSTO")));
        }

    private:
        // Serves two constructors. For a CEffectTypeNative the pack `kind` is empty and the call
        // is (typeId, productId, kCategory); for a CEffectType it holds the kind, which lands
        // between productId and kCategory.
        template <typename Type, typename... Kind>
        static Type* make (const char* names, int32_t inputStem, int32_t outputStem, int32_t typeId, int32_t productId, Kind... kind)
        {
            auto* type = new Type (typeId, productId, kind..., kCategory);
            type->SetTypeNames (names);
            type->SetStemFormats (inputStem, outputStem, -1);
            return type;
        }
    };

    class CEffectTypeTest : public ::testing::Test
    {
    protected:
        // Cards, cores and a failing driver status set by one test would otherwise still be there
        // in the next.
        void SetUp() override
        {
            HostEngineSimulation::Reset();
            DSPInterfaceSimulation::Reset();
        }

        // Google Test makes a new fixture object for each test, so names, stems and gestalts do
        // not carry over. The member is constructed before SetUp resets the simulations.
        CEffectTypeNative type { FourCC ("tefx"), FourCC ("TEFX"), kCategory };
    };

    TEST_F (CEffectTypeTest, NamesCodesAndChannelsAreTheTypes)
    {
        // One string holds the names, parted by newlines from long to short, and the length asked
        // for picks among them.
        type.SetTypeNames ("Tenvaro Effect\nEffect\nFx");
        type.SetStemFormats (kMono, kStereo, 7);

        int32_t id = 0;
        EXPECT_EQ (type.GetTypeID (&id), 0);
        EXPECT_EQ (id, FourCC ("tefx"));

        // "Tenvaro Effect" has 14 characters: it fits in 31 but not in 13, where "Effect" with its
        // 6 is answered. Nothing fits in 1, so the shortest name is cut to "F".
        for (const auto& [length, expected] : std::vector<std::pair<int32_t, std::string>> {
                 { 31, "Tenvaro Effect" }, { 13, "Effect" }, { 2, "Fx" }, { 1, "F" } })
        {
            // The initializer sets just the first byte to 0xFF and the rest to zero. That byte is
            // the length of a Pascal string, so a call that wrote nothing would show up as a name
            // of 255 characters. Length byte and 31 characters fill the 32 bytes.
            unsigned char name[32] { 0xFF };
            EXPECT_EQ (type.GetTypeName (length, reinterpret_cast<char*> (name)), 0);
            EXPECT_EQ (PStringToText (name), expected) << length;
        }

        int16_t inputs = 0, outputs = 0;
        type.GetNumInputs (0, &inputs);
        type.GetNumOutputs (0, &outputs);
        EXPECT_EQ (inputs, 1);
        EXPECT_EQ (outputs, 2);

        // The third format has no channel count to check it by, so the 7 must simply come back as
        // it was set.
        SFicPlugInStemFormats formats {};
        EXPECT_EQ (type.GetStemFormats (0, &formats), 0);
        EXPECT_EQ (std::vector<int32_t> ({ formats.input, formats.output, formats.third }), std::vector<int32_t> ({ 0, 1, 7 }));
    }

    // The input given here, mono, is valid and only the output is unknown. Had the input been
    // applied before the output was looked up, the count read afterwards would be 1 and not 2.
    TEST_F (CEffectTypeTest, AnUnknownStemFormatThrowsAndChangesNothing)
    {
        type.SetStemFormats (kStereo, kStereo, -1);
        EXPECT_EQ (ThrownStatus ([&] { type.SetStemFormats (kMono, 99, -1); }), -7401);

        int16_t inputs = 0;
        type.GetNumInputs (0, &inputs);
        EXPECT_EQ (inputs, 2);
        EXPECT_EQ (type.GetStemFormatWords().input, kStereo);
    }

    TEST_F (CEffectTypeTest, StemsOfMinusOneKeepTheCountsOfConstruction)
    {
        type.SetStemFormats (-1, -1, -1);
        EXPECT_EQ (type.GetInputChannels(), 0);
        EXPECT_EQ (type.GetOutputChannels(), 0);
    }

    // Gestalts come from three places: fixed answers of the type, selectors added with AddGestalt,
    // and values worked out from the type's other settings. An unknown selector is no error: it
    // returns 0 and answers 0.
    TEST_F (CEffectTypeTest, GestaltsAnswerTheTypesCapabilities)
    {
        type.SetStemFormats (kStereo, kStereo, -1);
        type.AddGestalt (41);
        // Selector 5 answers a port number rather than a yes: two stereo inputs put the side chain
        // on port 3. The stems therefore have to be set for this case to hold.
        type.AddGestalt (5);
        type.SetSampleRateSupport (0x1F);

        struct Case { int32_t selector; int32_t expected; };
        for (const auto& c : { Case { 7, 1 },        // every effect type
                               Case { 29, 1 },       // stem formats set
                               Case { 41, 1 }, Case { 30, 1 },   // 41 brings 30
                               Case { 21, kCategory },
                               Case { 32, 0x1F },    // a Native type: its sample-rate support
                               Case { 5, 3 },        // the side-chain port follows the two inputs
                               Case { 48, 0 } })
        {
            // The -5 is no expected answer, so the case of selector 48 proves that a 0 was written
            // and not just left.
            int32_t answer = -5;
            EXPECT_EQ (type.GetGestalt (c.selector, &answer), 0);
            EXPECT_EQ (answer, c.expected) << c.selector;
        }
    }

    // Each key keeps its own bits and drops the others silently. For key 26, 0x0A is binary 1010
    // and 2 remains; for key 21, 6 is binary 110 and nothing remains. Key -1 keeps the whole word,
    // and key 5 has none, so it reads as 0.
    TEST_F (CEffectTypeTest, SupportWordsKeepTheBitsOfTheirKey)
    {
        struct Case { int32_t key; int32_t set; int32_t kept; };
        for (const auto& c : { Case { 29, 0xFF, 7 }, Case { 26, 0x0A, 2 }, Case { 21, 6, 0 }, Case { 18, 3, 1 },
                               Case { -1, 0x1234, 0x1234 }, Case { 5, 9, 0 } })
        {
            type.SetSupport (c.set, c.key);
            EXPECT_EQ (type.GetSupport (c.key), c.kept) << c.key;
        }
    }

    /** A DSP type's sample-rate support follows the cards installed: a Mux2 card
        with a "321" chip answers the word of 29 (that of 26 when it is 1), else a
        card of type 26 or 21 its own word; without them the answer passed in stays.
    */
    TEST_F (CEffectTypeTest, ADSPTypeAnswersTheSampleRateSupportOfTheCardsInstalled)
    {
        // The bit in a core word that marks a "321" chip; a core of 0 has none.
        constexpr int32_t k321Core = 1 << 9;

        struct Card { int32_t type; int32_t core; };
        struct Case { const char* what; std::vector<Card> cards; int32_t mux2Word; int32_t expected; };
        // In the rows with card 25 the chip sits on card 21, so card and chip need not belong
        // together. The row with cards 26 and 21 answers 4, which puts type 26 ahead of type 21.
        const Case cases[] =
        {
            { "no card",                         {},                            5, 0x55 },
            { "a card 21",                       { { 21, 0 } },                 5, 1 },
            { "a card 26 without a 321",         { { 26, 0 }, { 21, 0 } },      5, 4 },
            { "a Mux2 card and a 321",           { { 25, 0 }, { 21, k321Core } }, 5, 5 },
            { "the same, its word 1",            { { 25, 0 }, { 21, k321Core } }, 1, 4 },
            { "a 321 on no Mux2 card",           { { 18, k321Core } },          5, 0x55 },
        };

        for (const auto& c : cases)
        {
            // SetUp ran once for the whole table, so without this the cards of one row would still
            // be installed in the next.
            DSPInterfaceSimulation::Reset();

            for (const auto& card : c.cards)
                DSPInterfaceSimulation::AddDSP (DSPInterfaceSimulation::AddCard (card.type), 0, card.core);

            CEffectType dsp (FourCC ("tstd"), FourCC ("TSTD"), CEffectType::kKindDSP, 0);
            // The words 4 and 1 differ from each other and from 0x55, so the answer shows which
            // source was used. With a word of 1 for key 29 the answer must be 4, taken from key
            // 26. All of them fit the bits their keys keep.
            dsp.SetSupport (c.mux2Word, 29);
            dsp.SetSupport (4, 26);
            dsp.SetSupport (1, 21);
            int32_t answer = 0x55;
            EXPECT_EQ (dsp.GetGestalt (32, &answer), 0) << c.what;
            EXPECT_EQ (answer, c.expected) << c.what;
        }

        // A DSP driver that does not start fails the question with its status.
        DSPInterfaceSimulation::Reset();
        // The same question that returned 0 above now throws: the driver's -5 is not turned into a
        // returned status.
        DSPInterfaceSimulation::SetInitSADriverStatus (-5);
        CEffectType dsp (FourCC ("tstd"), FourCC ("TSTD"), CEffectType::kKindDSP, 0);
        int32_t answer = 0;
        EXPECT_EQ (ThrownStatus ([&] { dsp.GetGestalt (32, &answer); }), -5);
        DSPInterfaceSimulation::Reset();
    }

    TEST_F (CEffectTypeTest, ChunksCarryTheTypesWordsAndOthersAreRefused)
    {
        // 60 bytes are a header of 56 and the 4 of the marker, the size of a chunk without
        // entries.
        ChunkBytes chunk (60);
        // The header words are filled in although the call fails for want of the instance, and the
        // checks below rely on that.
        EXPECT_EQ (type.GetChunk (1, FourCC ("elck"), chunk.get()), -7126);   // no such instance
        const auto words = ReadChunkHeaderWords (*chunk.get());
        EXPECT_EQ (words.productID, FourCC ("TEFX"));
        EXPECT_EQ (words.typeID, FourCC ("tefx"));
        EXPECT_EQ (words.chunkID, FourCC ("elck"));

        // Changing one header word is enough for the chunk to count as another type's, and setting
        // and comparing both refuse it with -7157.
        WriteChunkWord (*chunk.get(), 12, FourCC ("TDTR"));
        // Neither 0 nor 1, so a refused comparison that still wrote an answer would be noticed.
        uint8_t equal = 7;
        EXPECT_EQ (type.SetChunk (1, FourCC ("elck"), chunk.get()), -7157);
        EXPECT_EQ (type.CompareChunk (1, chunk.get(), &equal), -7157);
        EXPECT_EQ (equal, 7);
    }

    TEST_F (CEffectTypeTest, WithoutAFactoryNoInstanceIsMade)
    {
        int32_t id = -3;
        EXPECT_EQ (type.CreateInstance (&id), -7053);
        EXPECT_EQ (type.GetNumInstances(), 0);
    }

    //==============================================================================
    class FindTypeForStemsTest : public CEffectTypeTest
    {
    protected:
        // The base resets the simulations first, so Initialize starts from a known state.
        // CStemsGroup's constructor sets no more than the manufacturer; the types have to be
        // created before a search can find one.
        void SetUp() override
        {
            CEffectTypeTest::SetUp();
            group.Initialize();
        }

        // The fields not set here are zero, which makes two specifiers with the same codes equal
        // byte for byte. productWord is where the type code goes.
        SFicPlugInSpec specifierOf (uint32_t product, uint32_t typeId) const
        {
            SFicPlugInSpec spec {};
            spec.manufacturerId = kManufacturer;
            spec.productId = product;
            spec.productWord = typeId;
            return spec;
        }

        CStemsGroup group;
    };

    // The specifier starts out naming the stereo type and is rewritten to the mono one. It then
    // serves as the start of the second search, which works from any type of the family.
    TEST_F (FindTypeForStemsTest, TheFirstMatchingTypeWritesItsCodes)
    {
        auto spec = specifierOf (FourCC ("TSTS"), FourCC ("tsts"));
        EXPECT_EQ (group.FindTypeForStems (&spec, CEffectType::kKindNative, 1, 1, kMono, kMono), 0);
        EXPECT_EQ (spec.productId, static_cast<uint32_t> (FourCC ("TSTM")));
        EXPECT_EQ (spec.productWord, static_cast<uint32_t> (FourCC ("tstm")));

        // The kind counts: the stereo DSP type, not the stereo Native one.
        EXPECT_EQ (group.FindTypeForStems (&spec, CEffectType::kKindDSP, 2, 2, kStereo, kStereo), 0);
        EXPECT_EQ (spec.productWord, static_cast<uint32_t> (FourCC ("tstd")));
    }

    /** Where either stem is -1 the channel counts decide too: a stem of -1 leaves
        the counts the type was made with (none), the other stem gives its own.
    */
    TEST_F (FindTypeForStemsTest, WithAStemOfMinusOneTheChannelCountsMustMatch)
    {
        struct Case { int32_t inputStem; int32_t outputStem; int16_t inputs; int16_t outputs; int32_t found; };
        // The code the specifier starts with doubles as the mark for "nothing found", since a
        // failed search leaves it in place. No row can rightly find this type, as both its stems
        // are 1.
        const auto none = FourCC ("tsts");

        for (const auto& c : { Case { -1, -1, 0, 0, FourCC ("tsta") }, Case { -1, -1, 2, 2, none }, Case { -1, -1, 0, 1, none },
                               Case { -1, kStereo, 0, 2, FourCC ("tsto") }, Case { -1, kStereo, 2, 2, none } })
        {
            auto spec = specifierOf (FourCC ("TSTS"), FourCC ("tsts"));
            EXPECT_EQ (group.FindTypeForStems (&spec, CEffectType::kKindNative, c.inputs, c.outputs, c.inputStem, c.outputStem),
                       c.found == none ? -7055 : 0)
                << c.inputStem << "/" << c.outputStem << ": " << c.inputs << " in, " << c.outputs << " out";
            EXPECT_EQ (spec.productWord, static_cast<uint32_t> (c.found));
        }
    }

    TEST_F (FindTypeForStemsTest, NoMatchLeavesTheCallersSpecifierAsItWas)
    {
        // Each row spoils one thing and keeps the rest valid: a stem no type has, a kind no type
        // has, codes outside the group, and a foreign manufacturer with codes the group does know.
        struct Case { SFicPlugInSpec spec; int32_t kind; int32_t stem; };
        auto foreign = specifierOf (FourCC ("TSTS"), FourCC ("tsts"));
        foreign.manufacturerId = FourCC ("ACME");

        for (const auto& c : { Case { specifierOf (FourCC ("TSTS"), FourCC ("tsts")), CEffectType::kKindNative, 4 },
                               Case { specifierOf (FourCC ("TSTS"), FourCC ("tsts")), 1, kStereo },
                               Case { specifierOf (FourCC ("ZZZZ"), FourCC ("zzzz")), CEffectType::kKindNative, kStereo },
                               Case { foreign, CEffectType::kKindNative, kStereo } })
        {
            auto spec = c.spec;
            EXPECT_EQ (group.FindTypeForStems (&spec, c.kind, 2, 2, c.stem, c.stem), -7055);
            // Comparing the whole struct also covers the fields that the tests never name.
            EXPECT_EQ (std::memcmp (&spec, &c.spec, sizeof spec), 0);
        }
    }

    /** The host's stem search (selector 138) goes through the channel rule: only
        mono and stereo are searched, and format -3 takes the counts of the
        specifier's type.
    */
    TEST_F (FindTypeForStemsTest, TheHostsSearchLooksOnlyForMonoAndStereoChannels)
    {
        // Status 0 with `found` still tsts means that no search was made; -7055 means that one ran
        // in vain.
        struct Case { int32_t format; int32_t inputs; int32_t outputs; int32_t stem; int32_t status; uint32_t found; };
        const auto tsts = static_cast<uint32_t> (FourCC ("tsts"));
        const auto tstm = static_cast<uint32_t> (FourCC ("tstm"));

        // Stem 4 fits no type, so it shows whether a search took place: 3 in or 0 out returns 0,
        // while 2 and 2 returns -7055. In the rows of format -3 the 6 channels would also end in
        // 0, but the specifier's stereo type replaces them with 2 and 2, and so the search runs.
        for (const auto& c : { Case { CEffectType::kKindNative, 1, 1, kMono, 0, tstm },
                               Case { CEffectType::kKindNative, 3, 2, 4, 0, tsts },
                               Case { CEffectType::kKindNative, 2, 0, 4, 0, tsts },
                               Case { CEffectType::kKindNative, 2, 2, 4, -7055, tsts },
                               Case { -3, 6, 6, kStereo, -7055, tsts },
                               Case { -3, 6, 6, -1, -7055, tsts } })
        {
            SCOPED_TRACE (testing::Message() << c.format << " " << c.inputs << " " << c.outputs << " " << c.stem);
            auto spec = specifierOf (FourCC ("TSTS"), FourCC ("tsts"));
            const SStemSpecifier in { c.stem, c.inputs }, out { c.stem, c.outputs };
            EXPECT_EQ (group.FindTypeForStemSpecifiers (&spec, c.format, &in, &out), c.status);
            EXPECT_EQ (spec.productWord, c.found);
        }

        // Format -3 needs the specifier's type for its counts. Mono counts and stems are passed,
        // which would be searched for in themselves, yet without such a type the answer is -7055.
        auto foreign = specifierOf (FourCC ("ZZZZ"), FourCC ("zzzz"));
        EXPECT_EQ (group.FindTypeForChannels (&foreign, -3, 1, 1, kMono, kMono), -7055) << "names no type of ours";
    }

    // The ids are written in the order manufacturer, product, type. Numbers run from 1 to 5, so 0
    // and 6 are both outside and must leave the three words alone.
    TEST_F (FindTypeForStemsTest, TypeIdsByNumberAndMinus77Past)
    {
        uint32_t ids[3] {};
        EXPECT_EQ (group.GetTypeIDs (2, &ids[0], &ids[1], &ids[2]), 0);
        EXPECT_EQ (std::vector<uint32_t> (ids, ids + 3), (std::vector<uint32_t> { kManufacturer, static_cast<uint32_t> (FourCC ("TSTM")), static_cast<uint32_t> (FourCC ("tstm")) }));

        uint32_t untouched[3] { 9, 9, 9 };
        EXPECT_EQ (group.GetTypeIDs (6, &untouched[0], &untouched[1], &untouched[2]), -77);
        EXPECT_EQ (group.GetTypeIDs (0, &untouched[0], &untouched[1], &untouched[2]), -77);
        EXPECT_EQ (std::vector<uint32_t> (untouched, untouched + 3), (std::vector<uint32_t> { 9, 9, 9 }));
    }
}
