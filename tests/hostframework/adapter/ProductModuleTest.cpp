// The product module as the host engine sees it: loaded from its file by the
// module host, reached only through its exports and routine selectors.

#include "PlugInModuleHost.h"
#include "TemporaryHome.h"
#include "WaitUntil.h"

#include "abi/FourCharCode.h"
#include "abi/HostRecords.h"
#include "abi/NormalisedControlValue.h"
#include "abi/SFicPlugInSpec.h"
#include "SentTokens.h"
#include "WindowResizeToken.h"

#include "host_engine/HostEngineSimulation.h"
#include "host_extension/HostDrawingSimulation.h"
#include "win32_window/Win32WindowSimulation.h"

#include "TestWindowSystem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
    using Bytes = std::vector<uint8_t>;

    constexpr uint32_t code (const char (&text)[5])
    {
        return static_cast<uint32_t> (FourCC (text));
    }

    constexpr uint32_t kType = code ("jcaa");
    constexpr int32_t kChunkHeader = 56;
    constexpr int32_t kNoGroup = -7026;
    constexpr int32_t kNoInstance = -7126;
    constexpr int32_t kConditionFalse = -7400;

    std::string pstring (const unsigned char* text)
    {
        return std::string (reinterpret_cast<const char*> (text + 1), text[0]);
    }

    int32_t wordAt (const Bytes& bytes, size_t offset)
    {
        uint32_t word = 0;

        for (size_t i = 0; i < 4; ++i)
            word |= static_cast<uint32_t> (bytes[offset + i]) << (8 * i);

        return static_cast<int32_t> (word);
    }

    SFicPlugInChunk* asChunk (const Bytes& bytes)
    {
        return reinterpret_cast<SFicPlugInChunk*> (const_cast<uint8_t*> (bytes.data()));
    }

    void putWord (Bytes& bytes, size_t offset, uint32_t word)
    {
        for (size_t i = 0; i < 4; ++i)
            bytes[offset + i] = static_cast<uint8_t> (word >> (8 * i));
    }

    /** `chunk`'s header around a state blob holding `text`. */
    Bytes withState (const Bytes& chunk, const std::string& text)
    {
        const auto blob = "VC2!" + std::string (4, '\0') + text + std::string (1, '\0');
        Bytes bytes (chunk.begin(), chunk.begin() + kChunkHeader);
        bytes.resize (bytes.size() + blob.size());
        std::memcpy (bytes.data() + kChunkHeader, blob.data(), blob.size());
        putWord (bytes, 0, static_cast<uint32_t> (bytes.size()));
        putWord (bytes, kChunkHeader + 4, static_cast<uint32_t> (text.size()));
        return bytes;
    }

    class ProductModuleTest : public ::testing::Test
    {
    protected:
        void load (PlugInModuleHost::EOpenWay way = PlugInModuleHost::EOpenWay::kHostEngine)
        {
            PlugInModuleHost::Setup setup;
            setup.way = way;
            load (setup);
        }

        void load (const PlugInModuleHost::Setup& setup)
        {
            host = std::make_unique<PlugInModuleHost> (setup);
            std::string error;
            ASSERT_TRUE (host->Load (TENVARO_PRODUCT_MODULE, error)) << error;
        }

        void open (const PlugInModuleHost::Setup& setup = {})
        {
            load (setup);
            ASSERT_EQ (host->Open(), 0);
            isOpen = true;
        }

        int32_t newInstance()
        {
            int32_t id = 0;
            EXPECT_EQ (host->Call<19> (kType, &id), 0);
            return id;
        }

        std::string nameOf (uint32_t typeId, int32_t maxLength = 63)
        {
            unsigned char name[256] {};
            const auto status = host->Call<5> (typeId, maxLength, reinterpret_cast<char*> (name));
            return status == 0 ? pstring (name) : std::to_string (status);
        }

        std::string controlName (int32_t id, int32_t control)
        {
            char name[256] {};
            EXPECT_EQ (host->Call<44> (kType, id, control, name), 0);
            return name;
        }

        std::string valueText (int32_t id, int32_t control, int32_t value)
        {
            const SControlSpecifier specifier { kType, id, control };
            char text[64] {};
            EXPECT_EQ (host->Call<90> (&specifier, value, text, 31), 0);
            return text;
        }

        int32_t controlValue (int32_t id, int32_t control)
        {
            int32_t value = 0;
            EXPECT_EQ (host->Call<45> (kType, id, control, &value), 0);
            return value;
        }

        Bytes chunk (int32_t id, uint32_t chunkId)
        {
            int32_t size = 0;
            EXPECT_EQ (host->Call<65> (kType, id, chunkId, &size), 0);
            Bytes bytes (static_cast<size_t> (std::max (size, kChunkHeader)));
            EXPECT_EQ (host->Call<66> (kType, id, chunkId, reinterpret_cast<SFicPlugInChunk*> (bytes.data())), 0);
            return bytes;
        }

        void TearDown() override
        {
            if (isOpen)
            {
                EXPECT_EQ (host->Close(), 0);
            }

            host.reset();
        }

        TemporaryHome home;
        std::unique_ptr<PlugInModuleHost> host;
        bool isOpen = false;
    };

    //==============================================================================
    TEST_F (ProductModuleTest, WithoutAHostEngineTheAttachOpensNothingUntilWinPlugInOpen)
    {
        load (PlugInModuleHost::EOpenWay::kWinPlugInOpen);
        EXPECT_EQ (nameOf (kGroupItselfTypeId), std::to_string (kNoGroup));

        EXPECT_EQ (host->GetExports().winPlugInOpen (kWinPlugInOpenKey), 0);
        EXPECT_EQ (nameOf (kGroupItselfTypeId), "Tenvaro Dither");
        EXPECT_EQ (host->GetExports().winPlugInClose(), 0);
    }

    TEST_F (ProductModuleTest, TheGroupAndItsTypeCarryTheProductsIdentity)
    {
        open();

        EXPECT_EQ (nameOf (kGroupItselfTypeId), "Tenvaro Dither");
        EXPECT_EQ (nameOf (kGroupItselfTypeId, 10), "Dither");
        EXPECT_EQ (nameOf (kType), "Tenvaro Dither");
        EXPECT_EQ (nameOf (kType, 6), "Dither");

        unsigned char maker[64] {};
        EXPECT_EQ (host->Call<12> (63, reinterpret_cast<char*> (maker)), 0);
        EXPECT_EQ (pstring (maker), "Tenvaro");

        uint32_t manufacturer = 0, product = 0, type = 0;
        EXPECT_EQ (host->Call<6> (1, &manufacturer, &product, &type), 0);
        EXPECT_EQ (manufacturer, code ("TNVR"));
        EXPECT_EQ (product, code ("TDTR"));
        EXPECT_EQ (type, kType);
        EXPECT_NE (host->Call<6> (2, &manufacturer, &product, &type), 0);

        int16_t inputs = 0, outputs = 0;
        EXPECT_EQ (host->Call<10> (kType, 0, &inputs), 0);
        EXPECT_EQ (host->Call<17> (kType, 0, &outputs), 0);
        EXPECT_EQ (inputs, 2);
        EXPECT_EQ (outputs, 2);

        SFicPlugInStemFormats stems { -5, -5, -5 };
        EXPECT_EQ (host->Call<137> (kType, 0, &stems), 0);
        EXPECT_EQ (stems.input, 1);
        EXPECT_EQ (stems.output, 1);
        EXPECT_EQ (stems.third, 0);
    }

    /** The host's stem search (selector 138): a stem specifier passes its stem
        format first and its channel count second; only mono and stereo counts are
        searched, and format -3 takes the counts of the specifier's own type.
    */
    TEST_F (ProductModuleTest, TheStemSearchLooksForMonoAndStereoTypesOnly)
    {
        open();
        constexpr int32_t kNative = 3, kStem = 1, kNoSuchStem = 9;
        const auto foreign = code ("ACME");
        const struct { uint32_t manufacturer; int32_t format; int32_t inputs; int32_t outputs; int32_t stem; int32_t status; } rows[] =
        {
            { code ("TNVR"), kNative, 2, 2, kStem, 0 },
            { code ("TNVR"), kNative, 2, 2, kNoSuchStem, -7055 },
            { code ("TNVR"), kNative, 1, 2, kNoSuchStem, -7055 },
            { code ("TNVR"), kNative, 6, 6, kNoSuchStem, 0 },          // not searched
            { code ("TNVR"), kNative, 2, 0, kNoSuchStem, 0 },          // not searched
            { code ("TNVR"), -3, 6, 6, kNoSuchStem, -7055 },           // the type's counts, searched
            { foreign, kNative, 2, 2, kStem, -7055 },
        };

        for (const auto& row : rows)
        {
            SFicPlugInSpec spec {};
            spec.manufacturerId = row.manufacturer;
            spec.productId = code ("XXXX");
            spec.productWord = kType;
            const SStemSpecifier in { row.stem, row.inputs }, out { row.stem, row.outputs };
            EXPECT_EQ (host->Call<138> (&spec, row.format, &in, &out), row.status)
                << row.format << ": " << row.inputs << " in, " << row.outputs << " out, stem " << row.stem;
            EXPECT_EQ (spec.productId, row.status == 0 && row.stem == kStem ? code ("TDTR") : code ("XXXX"));
        }

        const SStemSpecifier stereo { kStem, 2 };
        EXPECT_EQ (host->Call<138> (nullptr, kNative, &stereo, &stereo), -7053);
    }

    /** Both latency requests write their answer: the 16-bit one (selector 80) 0,
        the 32-bit one (selector 145) the processor's latency, which is none.
    */
    TEST_F (ProductModuleTest, BothLatencyRequestsWriteTheirAnswer)
    {
        open();
        const auto id = newInstance();
        int16_t narrow = 0x5A5A;
        int32_t wide = 0x5A5A5A5A;
        EXPECT_EQ (host->Call<80> (kType, id, &narrow), 0);
        EXPECT_EQ (host->Call<145> (kType, id, &wide), 0);
        EXPECT_EQ (narrow, 0);
        EXPECT_EQ (wide, 0);
        EXPECT_EQ (host->Call<20> (kType, id), 0);
    }

    TEST_F (ProductModuleTest, GestaltsAnswerTheGroupsAndTheTypesCapabilities)
    {
        open();

        const struct { int32_t selector; int32_t passed; int32_t answer; } rows[] =
        {
            { 14, 0, 1 },                        // the group's own
            { 7, 0, 1 }, { 8, 0, 1 }, { 48, 0, 1 }, { 29, 0, 1 },   // the type's
            { 21, 0, 256 },                      // category
            { 32, 0, 6 },                        // sample-rate support
            { 28, FourCC ("midi"), 2 },          // MIDI clients served
            { 28, 0, 0 },
            { 9, 0, 0 },
        };

        for (const auto& row : rows)
        {
            int32_t answer = row.passed;
            EXPECT_EQ (host->Call<93> (kType, row.selector, &answer), 0) << row.selector;
            EXPECT_EQ (answer, row.answer) << row.selector;
        }
    }

    TEST_F (ProductModuleTest, InstancesTakeTheSmallestFreeId)
    {
        open();

        EXPECT_EQ (newInstance(), 1);
        EXPECT_EQ (newInstance(), 2);
        EXPECT_EQ (host->Call<20> (kType, 1), 0);
        EXPECT_EQ (host->Call<20> (kType, 1), kNoInstance);
        EXPECT_EQ (newInstance(), 1);
        EXPECT_EQ (host->Call<20> (kType, 1), 0);
        EXPECT_EQ (host->Call<20> (kType, 2), 0);
    }

    TEST_F (ProductModuleTest, TheMasterBypassAndOneControlPerParameter)
    {
        open();
        const auto id = newInstance();

        int16_t count = 0;
        EXPECT_EQ (host->Call<40> (kType, id, &count), 0);
        ASSERT_EQ (count, 6);

        int32_t bypassControl = 0;
        EXPECT_EQ (host->Call<132> (kType, id, &bypassControl), 0);
        EXPECT_EQ (bypassControl, 1);

        // The parameters are continuous with JUCE's default step count; the bypass
        // is an on/off control of two steps.
        const struct { const char* name; int32_t steps; int32_t defaultValue; int32_t continuous; } controls[] =
        {
            { "Master Bypass",     2,          INT32_MIN, 0 },
            { "Bypass",            0x7FFFFFFF, INT32_MIN, 1 },
            { "Dither Type",       0x7FFFFFFF, INT32_MIN, 1 },
            { "Noiseshaping Type", 0x7FFFFFFF, INT32_MIN, 1 },
            { "Bitdepth",          0x7FFFFFFF, INT32_MIN, 1 },
            { "AB",                0x7FFFFFFF, INT32_MIN, 1 },
        };

        for (int32_t control = 1; control <= count; ++control)
        {
            const auto& expected = controls[control - 1];
            EXPECT_EQ (controlName (id, control), expected.name);

            int32_t steps = 0, defaultValue = 0, continuous = -1;
            int16_t automatable = 0;
            EXPECT_EQ (host->Call<42> (kType, id, control, &steps), 0);
            EXPECT_EQ (host->Call<109> (kType, id, control, &defaultValue), 0);
            EXPECT_EQ (host->Call<88> (kType, id, control, &continuous), 0);
            EXPECT_EQ (host->Call<41> (kType, id, control, &automatable), 0);
            EXPECT_EQ (steps, expected.steps) << expected.name;
            EXPECT_EQ (defaultValue, expected.defaultValue) << expected.name;
            EXPECT_EQ (continuous, expected.continuous) << expected.name;
            EXPECT_NE (automatable, 0) << expected.name;
        }

        EXPECT_EQ (host->Call<20> (kType, id), 0);
    }

    TEST_F (ProductModuleTest, HostValuesReachTheProcessorThroughTheSharedMapping)
    {
        open();
        const auto id = newInstance();
        constexpr int32_t dither = 3, shaping = 4, bits = 5;

        // Host values written out, so that a fault shared by the host's mapping and
        // the adapter's cannot hide: INT32_MIN is 0.0, 0 is 0.5 and INT32_MAX is 1.0.
        // The processor shows its value with two decimals.
        const struct { int32_t control; int32_t value; const char* text; } rows[] =
        {
            { dither,  INT32_MIN,   "0.00" },
            { dither,  0,           "0.50" },
            { dither,  -1,          "0.50" },
            { dither,  INT32_MAX,   "1.00" },
            { shaping, -715827883,  "0.33" },   // a third
            { shaping, 715827882,   "0.67" },   // two thirds
            { shaping, INT32_MAX,   "1.00" },
            { bits,    0,           "0.50" },
            { bits,    1288490188,  "1.00" },   // 0.8, between steps: the step it rounds to
            { bits,    1073741823,  "1.00" },   // 0.75: half a step rounds up
            { bits,    1073740000,  "0.50" },   // just under 0.75: the middle step
        };

        for (const auto& row : rows)
        {
            EXPECT_EQ (host->Call<99> (kType, id, row.control, row.value), 0);
            EXPECT_EQ (controlValue (id, row.control), row.value);

            // The text is the processor's, whatever value is asked about.
            EXPECT_EQ (valueText (id, row.control, INT32_MIN), row.text) << row.control;
        }

        EXPECT_EQ (host->Call<20> (kType, id), 0);
    }

    /** A host value for a control the instance does not have reaches no parameter,
        whatever the index, the extremes of 32 bits among them.
    */
    TEST_F (ProductModuleTest, ControlsTheInstanceDoesNotHaveChangeNothing)
    {
        open();
        const auto id = newInstance();
        EXPECT_EQ (host->Call<99> (kType, id, 4, INT32_MAX), 0);
        const auto before = chunk (id, code ("juce"));

        for (const int32_t control : { 0, 7, -1, INT32_MAX, INT32_MIN, INT32_MIN + 1 })
        {
            host->Call<99> (kType, id, control, INT32_MIN);
            EXPECT_EQ (chunk (id, code ("juce")), before) << control;
        }

        EXPECT_EQ (host->Call<20> (kType, id), 0);
    }

    TEST_F (ProductModuleTest, TheInstanceListsThreeChunksAndTheJuceChunkCarriesTheState)
    {
        open();
        const auto id = newInstance();

        int32_t count = 0;
        EXPECT_EQ (host->Call<62> (kType, id, &count), 0);
        ASSERT_EQ (count, 3);

        const struct { uint32_t id; const char* name; } chunks[] =
        {
            { code ("elck"), "Complete Controls State" },
            { code ("midi"), "MIDI Connection Data" },
            { code ("juce"), "Juce Audio Plugin Data" },
        };

        for (int32_t index = 1; index <= count; ++index)
        {
            uint32_t chunkId = 0;
            unsigned char name[256] {};
            EXPECT_EQ (host->Call<63> (kType, id, index, &chunkId), 0);
            EXPECT_EQ (chunkId, chunks[index - 1].id);
            EXPECT_EQ (host->Call<64> (kType, id, chunkId, name), 0);
            EXPECT_EQ (pstring (name), chunks[index - 1].name);
        }

        // Only the bypass and adapter controls: the control-state chunk is empty.
        EXPECT_EQ (chunk (id, code ("elck")).size(), 60u);

        const auto juce = chunk (id, code ("juce"));
        EXPECT_EQ (wordAt (juce, 0), static_cast<int32_t> (juce.size()));
        EXPECT_EQ (wordAt (juce, 4), 0x1000a);
        EXPECT_EQ (static_cast<uint32_t> (wordAt (juce, 8)), code ("TNVR"));
        EXPECT_EQ (static_cast<uint32_t> (wordAt (juce, 12)), code ("TDTR"));
        EXPECT_EQ (static_cast<uint32_t> (wordAt (juce, 16)), kType);
        EXPECT_EQ (static_cast<uint32_t> (wordAt (juce, 20)), code ("juce"));
        ASSERT_GT (juce.size(), 64u);
        EXPECT_EQ (std::string (juce.begin() + kChunkHeader, juce.begin() + kChunkHeader + 4), "VC2!");
        EXPECT_EQ (wordAt (juce, kChunkHeader + 4), static_cast<int32_t> (juce.size()) - kChunkHeader - 9);
        EXPECT_EQ (juce.back(), 0);

        EXPECT_EQ (host->Call<20> (kType, id), 0);
    }

    TEST_F (ProductModuleTest, TheJuceChunkRestoresEveryParameterInAnotherInstance)
    {
        open();
        const auto first = newInstance();
        const int32_t settings[] = { 2, 3, 4, 5, 6 };
        const float values[] = { 1.0f, 0.5f, 2.0f / 3.0f, 1.0f, 1.0f };

        for (size_t i = 0; i < std::size (settings); ++i)
            EXPECT_EQ (host->Call<99> (kType, first, settings[i], NormalisedToControlValue (values[i])), 0);

        auto stored = chunk (first, code ("juce"));
        const auto second = newInstance();
        std::vector<std::string> before, after;

        for (const auto control : settings)
        {
            before.push_back (valueText (first, control, 0));
            EXPECT_NE (valueText (second, control, 0), before.back()) << control;
        }

        EXPECT_EQ (host->Call<67> (kType, second, code ("juce"), reinterpret_cast<SFicPlugInChunk*> (stored.data())), 0);

        for (const auto control : settings)
            after.push_back (valueText (second, control, 0));

        EXPECT_EQ (after, before);
        EXPECT_EQ (host->Call<20> (kType, first), 0);
        EXPECT_EQ (host->Call<20> (kType, second), 0);
    }

    /** A chunk of the bare header, or one whose size word claims less, holds no
        state: the instance keeps its own.
    */
    TEST_F (ProductModuleTest, AJuceChunkWithoutDataChangesNothing)
    {
        open();
        const auto id = newInstance();
        EXPECT_EQ (host->Call<99> (kType, id, 3, NormalisedToControlValue (1.0f)), 0);
        auto header = chunk (id, code ("juce"));

        for (const int32_t size : { kChunkHeader, kChunkHeader - 1, 0, -1, INT32_MIN })
        {
            auto bytes = header;

            for (size_t i = 0; i < 4; ++i)
                bytes[i] = static_cast<uint8_t> (static_cast<uint32_t> (size) >> (8 * i));

            EXPECT_EQ (host->Call<67> (kType, id, code ("juce"), reinterpret_cast<SFicPlugInChunk*> (bytes.data())), 0) << size;
            EXPECT_EQ (valueText (id, 3, 0), "1.00") << size;
        }

        EXPECT_EQ (host->Call<20> (kType, id), 0);
    }

    /** The host measures the 'juce' chunk, a state of another length is restored,
        and the host fetches into the block it measured: a longer state is refused
        and nothing lands past the block (a guard region follows it); a shorter
        one is written whole.
    */
    TEST_F (ProductModuleTest, AJuceChunkFetchNeverWritesPastTheSizeTheHostWasTold)
    {
        open();
        const auto id = newInstance();
        const auto shortChunk = chunk (id, code ("juce"));
        std::string longText = "<1413764178";

        for (const auto* set : { "A_Buf", "B_Buf" })
            for (int index = 0; index < 4; ++index)
                longText += std::string (" ") + set + std::to_string (index) + "=\"0.3333333432674407959\"";

        const auto longChunk = withState (shortChunk, longText + "/>");
        int32_t longSize = 0;
        ASSERT_EQ (host->Call<67> (kType, id, code ("juce"), asChunk (longChunk)), 0);
        ASSERT_EQ (host->Call<65> (kType, id, code ("juce"), &longSize), 0);
        ASSERT_GT (longSize, static_cast<int32_t> (shortChunk.size()));
        ASSERT_EQ (host->Call<67> (kType, id, code ("juce"), asChunk (shortChunk)), 0);

        const struct { const char* name; const Bytes& restored; int32_t status; const Bytes* written; } cases[] =
        {
            { "longer", longChunk, kConditionFalse, nullptr },
            { "shorter", shortChunk, 0, &shortChunk },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            int32_t told = 0;
            ASSERT_EQ (host->Call<65> (kType, id, code ("juce"), &told), 0);
            ASSERT_EQ (host->Call<67> (kType, id, code ("juce"), asChunk (c.restored)), 0);

            constexpr size_t guardSize = 1024;
            constexpr uint8_t guardByte = 0xA5;
            Bytes block (static_cast<size_t> (told) + guardSize, guardByte);
            EXPECT_EQ (host->Call<66> (kType, id, code ("juce"), asChunk (block)), c.status);
            EXPECT_EQ (Bytes (block.begin() + told, block.end()), Bytes (guardSize, guardByte));

            if (c.written != nullptr)
            {
                const auto end = static_cast<std::ptrdiff_t> (c.written->size());
                EXPECT_EQ (wordAt (block, 0), end);
                EXPECT_EQ (Bytes (block.begin() + kChunkHeader, block.begin() + end), Bytes (c.written->begin() + kChunkHeader, c.written->end()));
            }
        }

        EXPECT_EQ (host->Call<20> (kType, id), 0);
    }

    /** A host that closes the module with instances still alive: the group takes
        them with it before JUCE goes down, and the next open starts afresh.
    */
    TEST_F (ProductModuleTest, ClosingWithLiveInstancesTakesThemDown)
    {
        for (int cycle = 0; cycle < 3; ++cycle)
        {
            open();
            EXPECT_EQ (newInstance(), 1);
            EXPECT_EQ (newInstance(), 2);
            EXPECT_EQ (host->Close(), 0);
            isOpen = false;
        }
    }

    /** Every cycle brings JUCE up with an instance and down with it, then maps the
        module out; the leak checker of the sanitizer build sees what stays.
    */
    TEST_F (ProductModuleTest, AHundredCyclesOfLoadingAndUnloadingLeaveNothingBehind)
    {
        for (int cycle = 0; cycle < 100; ++cycle)
        {
            open();
            ASSERT_EQ (newInstance(), 1) << cycle;
            ASSERT_EQ (host->Call<20> (kType, 1), 0) << cycle;
            ASSERT_EQ (host->Close(), 0) << cycle;
            isOpen = false;
            host->Unload();
            ASSERT_EQ (HostEngineSimulation::GetLiveLockCount(), 0) << cycle;
        }
    }

    //==============================================================================
    /** A quiet and a loud sine, off the 16-bit and the 24-bit grid. */
    std::vector<std::vector<float>> stereoInput (int frames)
    {
        std::vector<std::vector<float>> channels (2, std::vector<float> (static_cast<size_t> (frames)));

        for (int i = 0; i < frames; ++i)
        {
            channels[0][static_cast<size_t> (i)] = static_cast<float> (0.8 * std::sin (0.011 * i));
            channels[1][static_cast<size_t> (i)] = static_cast<float> (0.0003 * std::sin (0.0037 * i + 0.5));
        }

        return channels;
    }

    /** The master bypass gives every sample back; off again, the same instance
        requantises, and a host that hands each channel one buffer for input and
        output gets the same samples as one that hands two.
    */
    TEST_F (ProductModuleTest, TheMasterBypassGivesTheInputBackAndTheRenderLandsOnItsGrid)
    {
        constexpr int frames = 1000;
        const auto input = stereoInput (frames);

        for (const bool inPlace : { false, true })
        {
            open();
            auto instance = host->NewNativeInstance (kType, inPlace);
            ASSERT_EQ (instance.status, 0);
            ASSERT_NE (instance.road, nullptr);
            auto& road = *instance.road;
            const auto id = instance.instanceId;
            ASSERT_EQ (road.ConnectAll (*host), 0);

            EXPECT_EQ (host->Call<99> (kType, id, 5, NormalisedToControlValue (0.5f)), 0);   // 16 bit, no dither
            const float* in[] = { input[0].data(), input[1].data() };

            for (const int32_t bypass : { INT32_MAX, 0, -1 })
            {
                EXPECT_EQ (host->Call<99> (kType, id, 1, bypass), 0);
                std::vector<std::vector<float>> output (2, std::vector<float> (frames, 7.0f));
                float* out[] = { output[0].data(), output[1].data() };
                ASSERT_TRUE (road.Render (in, out, frames));

                if (bypass >= 0)
                {
                    EXPECT_EQ (output, input) << bypass << (inPlace ? " in place" : "");
                    continue;
                }

                for (const auto& channel : output)
                    for (const auto sample : channel)
                        ASSERT_EQ (sample * 32768.0f, std::round (sample * 32768.0f)) << (inPlace ? "in place" : "");
            }

            // A deleted instance has withdrawn its routine: the host renders no more.
            EXPECT_EQ (host->DeleteInstance (kType, id), 0);
            std::vector<std::vector<float>> after (2, std::vector<float> (frames, 7.0f));
            float* out[] = { after[0].data(), after[1].data() };
            EXPECT_FALSE (road.Render (in, out, frames));
            EXPECT_EQ (host->Close(), 0);
            isOpen = false;
        }
    }

    /** The engine's timer, which clears the shaping memory after a setting changed
        mid-stream, runs through the module when the host's main thread turns its
        loop: instances render the same two blocks with a change of curve between
        them, and differ only by whether the host turned its loop there.

        The timer's tick shows only in the audio. It comes due 50 ms after the
        instance started it, and then waits for JUCE's timer thread to ask for the
        loop, which a loaded machine may not run for a while; so instances are
        tried, each turning the loop as a host does for a tenth of a second,
        until one of them renders a cleared second block.
    */
    TEST_F (ProductModuleTest, TheEnginesTimerRunsWhenTheHostTurnsItsMainLoop)
    {
        constexpr int frames = 512;
        constexpr int turnsPerTry = 10;
        constexpr std::chrono::milliseconds hostLoopInterval { 10 };
        const auto input = stereoInput (frames);
        const float* in[] = { input[0].data(), input[1].data() };
        open();

        const auto secondBlock = [&] (int turnsOfTheLoop)
        {
            auto instance = host->NewNativeInstance (kType);
            EXPECT_NE (instance.road, nullptr);
            std::vector<std::vector<float>> output (2, std::vector<float> (frames));
            float* out[] = { output[0].data(), output[1].data() };

            if (instance.road == nullptr)
                return output;

            const auto id = instance.instanceId;
            EXPECT_EQ (instance.road->ConnectAll (*host), 0);
            EXPECT_EQ (host->Call<99> (kType, id, 5, NormalisedToControlValue (0.5f)), 0);          // 16 bit
            EXPECT_EQ (host->Call<99> (kType, id, 4, NormalisedToControlValue (2.0f / 3.0f)), 0);   // curve 2
            EXPECT_TRUE (instance.road->Render (in, out, frames));
            EXPECT_EQ (host->Call<99> (kType, id, 4, NormalisedToControlValue (1.0f / 3.0f)), 0);   // curve 1

            for (int turn = 0; turn < turnsOfTheLoop; ++turn)
            {
                std::this_thread::sleep_for (hostLoopInterval);
                host->RunMainLoopOnce();
            }

            EXPECT_TRUE (instance.road->Render (in, out, frames));
            EXPECT_EQ (host->DeleteInstance (kType, id), 0);
            return output;
        };

        const auto carried = secondBlock (0);
        EXPECT_TRUE (waitUntil ([&] { return secondBlock (turnsPerTry) != carried; }))
            << "the shaping memory was never cleared after the change";
        EXPECT_EQ (secondBlock (0), carried) << "without a turn of the loop, nothing changes a render";
    }
}

namespace
{
    /** The product module with a host that shows views: a shared-data service for
        the window-resize token and the patterns the view base reads.
    */
    class ProductModuleViewTest : public ProductModuleTest
    {
    protected:
        void SetUp() override
        {
            // The editor's window on a bare X server meets errors a host forgives.
            TestWindowSystem::forgiveErrors();
            PlugInModuleHost::Setup setup;
            setup.hasSharedDataService = true;
            setup.resources = { { code ("ppat"), 1001, { 1 } }, { code ("ppat"), 1002, { 2 } } };
            open (setup);
        }

        /** A port in a host window at (100, 100) whose client area is 392 x 320. */
        static HostExt::GrafPtr makePort (const std::string& name)
        {
            auto* hostWindow = Win32WindowSimulation::NewWindow (name, { 100, 100, 500, 454 }, { 4, 30, 4, 4 }, 0x10CF0000);
            return HostDrawingSimulation::NewPort (name, {}, HostDrawingSimulation::NewWindow (name, {}, hostWindow));
        }

        void idleAt (int32_t id, uint32_t milliseconds)
        {
            HostDrawingSimulation::SetElapsedMilliseconds (milliseconds);
            HostExt::EventRecord event {};
            EXPECT_EQ (host->Call<3> (kType, id, &event), 0);
        }
    };

    TEST_F (ProductModuleViewTest, TheEditorOpensInTheHostsWindowThroughTheViewSelectors)
    {
        const auto id = newInstance();

        HostExt::Rect rect { 9, 9, 9, 9 };
        EXPECT_EQ (host->Call<4> (kType, id, &rect), 0);
        EXPECT_EQ (rect.top, 0);
        EXPECT_EQ (rect.left, 0);
        EXPECT_EQ (rect.bottom, 240);
        EXPECT_EQ (rect.right, 280);

        EXPECT_EQ (host->Call<47> (kType, id, makePort ("host")), 0);
        EXPECT_EQ (Win32WindowSimulation::TakeCalls(), (std::vector<std::string> {
            "GetClientRect host -> 0 0 392 320",
            "SetParent foreign1 host",
            "GetWindowLongW foreign1 -16 -> 0x90000000",
            "SetWindowLongW foreign1 -16 0x50000000",
            "GetWindowLongW host -16 -> 0x10cf0000",
            "SetWindowLongW host -16 0x12cf0000" }));

        // The frame changed from nothing to the editor's size: one token, 50 ms later.
        idleAt (id, 49);
        EXPECT_TRUE (TakeSentTokens().empty());
        idleAt (id, 50);
        EXPECT_EQ (TakeSentTokens(), (std::vector<std::string> { "SETVWNRS" }));

        // A null port closes the editor; the next port gets a new one in a new window.
        EXPECT_EQ (host->Call<47> (kType, id, nullptr), 0);
        EXPECT_TRUE (Win32WindowSimulation::TakeCalls().empty());
        EXPECT_EQ (host->Call<47> (kType, id, makePort ("again")), 0);
        EXPECT_EQ (Win32WindowSimulation::TakeCalls().at (1), "SetParent foreign2 again");

        // Every resource the view looked up came from the plug-in's own file.
        const auto lookups = HostExtensionSimulation::GetIdLookups();
        EXPECT_FALSE (lookups.empty());

        for (const auto& lookup : lookups)
            EXPECT_NE (lookup.find (host->GetModulePath()), std::string::npos) << lookup;

        EXPECT_EQ (HostExt::CurResFile(), HostExt::kHostResourceFile);
        EXPECT_EQ (host->Call<20> (kType, id), 0);
    }

    /** The editor's window resized by the window system, read by the module in the
        host's idle calls: the host window grows by the editor's growth, and the
        host hears of it once, 50 ms later, when no button is held.
    */
    TEST_F (ProductModuleViewTest, AnEditorResizeResizesTheHostWindowAndIsAnnouncedOnceNoButtonIsDown)
    {
        const auto id = newInstance();
        EXPECT_EQ (host->Call<47> (kType, id, makePort ("host")), 0);
        idleAt (id, 50);
        TakeSentTokens();
        Win32WindowSimulation::TakeCalls();

        const auto editorWindow = Win32WindowSimulation::WindowNamed ("foreign1");
        ASSERT_NE (editorWindow, nullptr);
        ASSERT_TRUE (TestWindowSystem::resizeWindow (editorWindow, 300, 260));

        // JUCE hears of the resize from the X server in its own time; the host's idle calls let it handle it.
        std::vector<std::string> calls;
        EXPECT_TRUE (waitUntil ([&]
        {
            idleAt (id, 100);
            calls = Win32WindowSimulation::TakeCalls();
            return ! calls.empty();
        }));

        EXPECT_EQ (calls, (std::vector<std::string> {
            "GetClientRect host -> 0 0 392 320", "GetWindowRect host -> 100 100 500 454",
            "SetWindowPos host null 0 0 400 374 0x00000216" }));

        HostExt::Rect frame {};
        EXPECT_EQ (host->Call<4> (kType, id, &frame), 0);
        EXPECT_EQ (frame.bottom, 260);
        EXPECT_EQ (frame.right, 300);

        idleAt (id, 149);
        EXPECT_TRUE (HostEngineSimulation::GetDispatchedTokens().empty());

        // A button held when the time comes holds the token back.
        HostDrawingSimulation::ScriptMouse ({ { true, { 5, 5 } } });
        idleAt (id, 150);
        EXPECT_TRUE (HostEngineSimulation::GetDispatchedTokens().empty());
        HostDrawingSimulation::ScriptMouse ({});
        idleAt (id, 200);

        const auto tokens = HostEngineSimulation::GetDispatchedTokens();
        ASSERT_EQ (tokens.size(), 1u);
        ExpectWindowResizeToken (tokens.front());

        HostEngineSimulation::ClearDispatchedTokens();
        idleAt (id, 400);
        EXPECT_TRUE (HostEngineSimulation::GetDispatchedTokens().empty());
        EXPECT_EQ (host->Call<20> (kType, id), 0);
    }
}
