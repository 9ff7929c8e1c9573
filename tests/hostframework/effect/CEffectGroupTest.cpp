/*
 * Drives an effect group through the requests a host makes of it: names, gestalts, chunks, the
 * settings path and MIDI node ids. The fixture resets the simulated host and then initializes a
 * group whose one type is 'tsta'; a request is answered by the group itself or passed on to that
 * type. Failures reach the caller as negative status numbers, returned by some requests and thrown
 * by others. The node id and lock tests build a bare CEffectGroupMIDI instead, without the
 * fixture.
 */
#include "effect/CEffectGroupMIDI.h"

#include "abi/SFicPlugInChunk.h"
#include "abi/FourCharCode.h"
#include "util/HostQueries.h"
#include "util/PString.h"

#include "dsp_interface/DSPInterfaceSimulation.h"
#include "host_engine/HostEngineSimulation.h"

#include "TestProcessGroup.h"
#include "ThrownStatus.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace
{
    constexpr int32_t kVersion = 0x1000a;
    constexpr int32_t kAddedGestalt = 14;

    /** A type that answers its own gestalts: 1 for those it has. */
    class CGestaltType : public CTestProcessType
    {
    public:
        CGestaltType() : CTestProcessType ({ FourCC ("tsta"), FourCC ("TDTR"), "Test Stereo", 2, { 41 } }) {}

        // Leaves the answer as it came for a selector the type lacks and still returns 0, so the
        // caller sees whatever was in it before the call.
        int32_t GetGestalt (int32_t selector, int32_t* answer) override
        {
            *answer = HasGestalt (selector) ? 1 : *answer;
            return 0;
        }
    };

    /** An effect group with the product's identity and one test type, 'tsta'. */
    class CTestEffectGroup : public CEffectGroupMIDI
    {
    public:
        CTestEffectGroup()
        {
            SetManufacturer ("Tenvaro Audio Works\nTenvaro", FourCC ("TNVR"));
            SetPlugInNames ("Tenvaro Dither\nDither", kVersion);
            AddGestalt (kAddedGestalt);
        }

        void CreateEffectTypes() override
        {
            AddType (new CGestaltType());
        }
    };

    class CEffectGroupTest : public ::testing::Test
    {
    protected:
        // The resets and the forgotten gestalt cache come before Initialize, so the group cannot
        // pick up answers from an earlier test. Initialize runs on the finished object, where the
        // virtual CreateEffectTypes reaches the override above and adds 'tsta'.
        void SetUp() override
        {
            HostEngineSimulation::Reset();
            DSPInterfaceSimulation::Reset();
            ForgetHostGestaltCache();
            group.Initialize();
        }

        // Takes a member pointer, so one helper serves the requests that share this signature. The
        // buffer holds a length byte and up to 255 characters; the starting length 0xFF keeps an
        // unwritten buffer from passing as an empty name.
        std::string nameOf (int32_t (CEffectGroup::*request) (int32_t, char*), int32_t maxLength)
        {
            unsigned char text[256] = { 0xFF };
            EXPECT_EQ ((group.*request) (maxLength, reinterpret_cast<char*> (text)), 0);
            return PStringToText (text);
        }

        CTestEffectGroup group;
    };

    TEST_F (CEffectGroupTest, NamesAreTheFirstVariantThatFitsTheHostsLength)
    {
        // The first variant has 19 characters: it fits 31 but not 12, where the 7 of "Tenvaro" do.
        // Nothing fits 4, so a name is cut to "Tenv" rather than refused.
        EXPECT_EQ (nameOf (&CEffectGroup::GetManufacturerName, 31), "Tenvaro Audio Works");
        EXPECT_EQ (nameOf (&CEffectGroup::GetManufacturerName, 12), "Tenvaro");
        EXPECT_EQ (nameOf (&CEffectGroup::GetManufacturerName, 4), "Tenv");

        unsigned char text[32] = {};
        EXPECT_EQ (group.GetGroupName (reinterpret_cast<char*> (text), 31), 0);
        EXPECT_EQ (PStringToText (text), "Tenvaro Dither");
        EXPECT_EQ (group.GetName (static_cast<uint32_t> (FourCC ("????")), 10, reinterpret_cast<char*> (text)), 0);
        EXPECT_EQ (PStringToText (text), "Dither");

        EXPECT_EQ (group.GetManufacturerName (31, nullptr), -7053);
        EXPECT_EQ (group.GetVersion(), kVersion);
    }

    TEST_F (CEffectGroupTest, GestaltTable)
    {
        // The answer is also an input: selector 28 gives 2 for 'midi' but 0 for 'MIDI', so case
        // counts. For 42 the type writes nothing, and the 0 in place of the passed 9 shows that
        // the group clears the answer before it asks the type.
        const struct { uint32_t typeId; int32_t selector; int32_t passedIn; int32_t status; int32_t answer; } cases[] = {
            { FourCC ("tsta"), 28, FourCC ("midi"), 0, 2 },
            { FourCC ("none"), 28, FourCC ("midi"), 0, 2 },      // whatever the type
            { FourCC ("tsta"), 28, FourCC ("MIDI"), 0, 0 },
            { FourCC ("tsta"), 28, 2, 0, 0 },
            { FourCC ("tsta"), kAddedGestalt, 9, 0, 1 },
            { FourCC ("tsta"), 41, 9, 0, 1 },                     // the type's answer
            { FourCC ("tsta"), 42, 9, 0, 0 },                     // over a 0
            { FourCC ("none"), 41, 9, -7125, 0 },
        };

        for (const auto& c : cases)
        {
            int32_t answer = c.passedIn;
            int32_t status = 0;
            // A status may be thrown or returned, so both are caught and the thrown one wins; the
            // table need not say which way it comes.
            const auto thrown = ThrownStatus ([&] { status = group.GetGestalt (c.typeId, c.selector, &answer); });
            EXPECT_EQ (thrown != 0 ? thrown : status, c.status) << c.selector;
            EXPECT_EQ (answer, c.answer) << c.selector;
        }

        EXPECT_EQ (group.GetGestalt (FourCC ("tsta"), kAddedGestalt, nullptr), -7053);
    }

    TEST_F (CEffectGroupTest, ChunksOfAnotherManufacturerAreRefused)
    {
        // The 0xAA fill marks bytes that nobody wrote. GetChunk fails in the type, yet the group
        // has by then put its version at 4 and its manufacturer at 8, while the word at 12 keeps
        // the fill.
        std::vector<uint8_t> bytes (sizeof (SFicPlugInChunk), 0xAA);
        auto* chunk = reinterpret_cast<SFicPlugInChunk*> (bytes.data());

        // Ours: routed on to the type, which has no instance 1.
        EXPECT_EQ (group.GetChunk (FourCC ("tsta"), 1, FourCC ("elck"), chunk), -7126);
        EXPECT_EQ (ReadChunkWord (*chunk, 4), kVersion);
        EXPECT_EQ (ReadChunkWord (*chunk, 8), FourCC ("TNVR"));
        EXPECT_EQ (ReadChunkWord (*chunk, 12), static_cast<int32_t> (0xAAAAAAAA));

        // These calls rely on the words GetChunk has just written: with 'TNVR' in place they get
        // as far as the type and fail there with -7126.
        uint8_t equal = 7;
        EXPECT_EQ (group.SetChunk (FourCC ("tsta"), 1, FourCC ("elck"), chunk), -7126);
        EXPECT_EQ (group.CompareChunk (FourCC ("tsta"), 1, chunk, &equal), -7126);

        // With a foreign manufacturer the status becomes -7157, not the type's -7126, so the check
        // comes before the type is asked. The 7 in `equal` stays, as no comparison took place.
        WriteChunkGroupWords (*chunk, kVersion, FourCC ("OTHR"));
        EXPECT_EQ (group.SetChunk (FourCC ("tsta"), 1, FourCC ("elck"), chunk), -7157);
        EXPECT_EQ (group.CompareChunk (FourCC ("tsta"), 1, chunk, &equal), -7157);
        EXPECT_EQ (equal, 7);

        for (auto request : { &CEffectGroup::GetChunk, &CEffectGroup::SetChunk })
            EXPECT_EQ ((group.*request) (FourCC ("tsta"), 1, FourCC ("elck"), nullptr), -7053);

        EXPECT_EQ (group.CompareChunk (FourCC ("tsta"), 1, nullptr, &equal), -7053);
    }

    TEST_F (CEffectGroupTest, TheSettingsPathUsesTheLongestNamesOfAtMost127Characters)
    {
        // The last part is the version in decimal: 0x1000a is 65536 + 10 = 65546.
        EXPECT_EQ (group.GetSettingsPath(), "Plug-Ins/Tenvaro Audio Works/Tenvaro Dither/65546");

        // The 128 m's are one too many, so the 127 n's are used. The whole path stops at 255
        // characters: 9 for "Plug-Ins/", 127, 1 for the slash and 245 - 127 = 118 p's, which
        // leaves no room for the version.
        const std::string fitting (127, 'n');
        group.SetManufacturer ((std::string (128, 'm') + "\n" + fitting).c_str(), FourCC ("TNVR"));
        group.SetPlugInNames (std::string (200, 'p').c_str(), 1);
        const auto path = group.GetSettingsPath();
        EXPECT_EQ (path, "Plug-Ins/" + fitting + "/" + std::string (245 - fitting.size(), 'p'));
    }

    TEST (CEffectGroupMIDITest, TheGroupLockStaysOn)
    {
        // The level is static, shared by all groups, so it is set before the constructor runs to
        // show that building a group does not change it.
        CProcessGroupInterface::SetGroupLockLevel (99);
        const CEffectGroupMIDI group;
        EXPECT_EQ (CProcessGroupInterface::GetGroupLockLevel(), 99);
    }

    TEST (CEffectGroupMIDITest, NodeIdsAreTheFirstFreeFromTheOneAsked)
    {
        CEffectGroupMIDI group;
        constexpr auto kLargest = std::numeric_limits<int32_t>::max();

        // The steps share one group and depend on their order. By the fifth, 1, 2 and 3 are taken,
        // so -5, counted as a search from 1, gives 4. For release steps `expected` is not read.
        const struct { bool reserve; int32_t from; int32_t expected; } steps[] = {
            { true, 0, 1 },            // two instances
            { true, 0, 2 },
            { false, 1, 0 },           // the first one goes
            { true, 0, 1 },            // and its id is given again
            { true, 2, 3 },            // a restored id that is taken moves on
            { true, -5, 4 },
            { true, kLargest, kLargest },
            { true, kLargest, 5 },     // past the largest id the search goes on from 1
            { false, 9, 0 },           // freeing an id nobody holds changes nothing
            { true, 9, 9 },
        };

        for (const auto& step : steps)
        {
            // The id is passed by address when reserving: it goes in as the wish and comes back as
            // the id given.
            int32_t id = step.from;

            if (step.reserve)
            {
                group.ReserveMidiNodeId (&id);
                EXPECT_EQ (id, step.expected) << step.from;
            }
            else
            {
                group.ReleaseMidiNodeId (id);
                EXPECT_FALSE (group.IsMidiNodeIdReserved (id));
            }
        }

        EXPECT_EQ (ThrownStatus ([&] { group.ReserveMidiNodeId (nullptr); }), -7053);
    }
}
