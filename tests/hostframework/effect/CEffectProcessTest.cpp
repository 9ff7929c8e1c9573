/*
 * Drives an effect process through its chunk, control, bypass, MIDI, key, meter and stem calls,
 * with simulations standing in for the host. Most tests go through the fixture: it resets the
 * simulations, initializes a group offering two effect types, and creates instances by type id.
 * The instance's EffectInit then adds controls and registers a MIDI client, so both steps are done
 * before a test touches it. The two tests that override a hook build their effect directly
 * instead. Simulation state and the user interface switch are shared statics, so each test depends
 * on SetUp having run first.
 */
#include "effect/CEffectGroupMIDI.h"
#include "effect/CEffectProcessMIDI.h"
#include "effect/CEffectTypeNative.h"

#include "abi/FourCharCode.h"
#include "controls/CPluginControl_Continuous.h"
#include "controls/CPluginControl_OnOff.h"
#include "util/ControlValueConversions.h"
#include "util/PString.h"
#include "util/PlugInModule.h"

#include "dsp_interface/DSPInterfaceSimulation.h"
#include "host_engine/HostEngineMIDISimulation.h"
#include "host_engine/HostEngineSimulation.h"
#include "host_extension/HostExtensionSimulation.h"

#include "ChunkBytes.h"
#include "MutationFuzzer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <string>
#include <vector>

namespace
{
    const SPrefixEntry kNoPrefixes[] = { { "", 1.0 } };
    // Control indexes count from 1 in the order EffectInit adds the controls, so reordering the
    // AddControl calls there breaks these constants. In a bypass-only effect just kBypass exists.
    constexpr int32_t kBypass = 1, kMode = 2, kGain = 3;
    const uint32_t kOwnChunk = FourCC ("tdtr");

    // A continuous control from -12.0 to 12.0 whose conversions go through GetMin and GetMax, so
    // control values span that range.
    class GainControl : public CPluginControl_Continuous
    {
    public:
        GainControl()
            : CPluginControl_Continuous (FourCC ("gain"), "Gain", -12.0, 12.0, 0.0, true,
                                         std::begin (kNoPrefixes), std::end (kNoPrefixes)) {}

        int32_t GetNumSteps() const override { return INT32_MAX; }
        int32_t DoubleToValue (double number) const override { return DoubleToControlValue (number, GetMin(), GetMax()); }
        double ValueToDouble (int32_t value) const override { return ControlValueToDouble (value, GetMin(), GetMax()); }
    };

    /** The master bypass, then (unless bypass-only) a mode and a gain; a chunk of its own. */
    class CTestEffect : public CEffectProcessMIDI
    {
    public:
        explicit CTestEffect (bool bypassOnly) : fBypassOnly (bypassOnly)
        {
            // The chunk is only registered here; this class supplies no contents for it. It is
            // listed after 'elck' and 'midi'. Its reported size is 66, the 10 given here plus a
            // 56-byte header.
            RegisterChunk (kOwnChunk, "Own State", 10);
        }

        void EffectInit() override
        {
            // Must be added first to get index 1, the one SetMasterBypassControl is given below.
            AddControl (new CPluginControl_OnOff (FourCC ("bypa"), "Master Bypass\nByp", 0, true, "On", "Off"));

            if (! fBypassOnly)
            {
                // Five positions, 0 to 4, starting at 2; that 2 is the long the control state
                // stores for an untouched mode.
                AddControl (new CPluginControl_Discrete (FourCC ("mode"), "Mode", 0, 4, 2, true));
                AddControl (new GainControl());
            }

            // Comes after the AddControl calls because the index is checked against the controls
            // that exist: SetMasterBypassControl returns false for an index without one.
            SetMasterBypassControl (kBypass);
            RegisterMidiClient();
        }

    private:
        bool fBypassOnly;
    };

    // Offers the same effect class as two types: 'tefx' with all three controls and 'tbyp' with
    // the bypass alone. The manufacturer, product and type codes set here are the first three
    // words of the MIDI client's specifier.
    class CTestEffectGroup : public CEffectGroupMIDI
    {
    public:
        CTestEffectGroup()
        {
            SetManufacturer ("Tenvaro", FourCC ("TNVR"));
            SetPlugInNames ("Tenvaro Dither", 0x1000a);
        }

        void CreateEffectTypes() override
        {
            for (const bool bypassOnly : { false, true })
            {
                auto* type = new CEffectTypeNative (bypassOnly ? FourCC ("tbyp") : FourCC ("tefx"), FourCC ("TEFX"), 0);
                type->SetStemFormats (1, 1, -1);
                // The flag is captured by value because the factory runs later, in CreateInstance,
                // when the loop variable is gone.
                type->SetProcessFactory ([bypassOnly] { return new CTestEffect (bypassOnly); });
                AddEffectType (type);
            }
        }
    };

    class CEffectProcessTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // The simulations keep static state, such as registered MIDI clients and recorded
            // calls, that would otherwise carry over from the previous test and upset the node ids
            // and call counts expected below.
            HostEngineSimulation::Reset();
            DSPInterfaceSimulation::Reset();
            HostEngineMIDISimulation::Reset();
            HostEngineMIDISimulation::SetHighestVersion (7);

            // These instances are driven without a window: they build no view.
            SetUserInterfaceSuppressed (true);
            group.Initialize();
        }

        void TearDown() override
        {
            // The switch is global, so it is put back for whatever runs next in the process. The
            // group is destroyed after this, with the fixture.
            SetUserInterfaceSuppressed (false);
        }

        // Creates an instance through its type, as a host would, and looks it up again by the id
        // CreateInstance returned. The type keeps the instance, so the reference is good until
        // remove() is called on it. The array parameter accepts only four-character literals.
        CEffectProcessMIDI& create (const char (&typeId)[5] = "tefx")
        {
            int32_t id = 0;
            auto* type = group.FindTypeById (static_cast<uint32_t> (FourCC (typeId)));
            EXPECT_EQ (type->CreateInstance (&id), 0);
            return dynamic_cast<CEffectProcessMIDI&> (*type->FindInstanceById (id));
        }

        void remove (CProcess& process)
        {
            process.GetOwner()->DeleteInstance (process.GetId());
        }

        // Chunk indexes run from 1 to the count inclusive, unlike meter and stem indexes, which
        // start at 0.
        static std::vector<uint32_t> chunkIds (CProcess& process)
        {
            int32_t count = 0;
            EXPECT_EQ (process.GetNumChunks (&count), 0);
            std::vector<uint32_t> ids;

            for (int32_t index = 1; index <= count; ++index)
            {
                uint32_t id = 0;
                EXPECT_EQ (process.GetChunkID (index, &id), 0);
                ids.push_back (id);
            }

            return ids;
        }

        // Asks for the size first, allocates exactly that much and has the process fill it, then
        // checks that the size written in the header agrees. The size is asked anew on each call
        // because it changes with the state of the instance.
        static ChunkBytes chunkOf (CProcess& process, uint32_t chunkId)
        {
            int32_t size = 0;
            EXPECT_EQ (process.GetChunkSize (chunkId, &size), 0);
            ChunkBytes chunk (static_cast<std::size_t> (size));
            EXPECT_EQ (process.GetChunk (chunkId, chunk.get()), 0);
            EXPECT_EQ (ReadChunkSize (*chunk.get()), size);
            // The id goes into the header at byte 20 because CompareChunk takes no id argument and
            // reads it from there.
            WriteChunkWord (*chunk.get(), 20, static_cast<int32_t> (chunkId));
            return chunk;
        }

        static int32_t valueOf (CProcess& process, int32_t control)
        {
            int32_t value = 0;
            process.GetControlValue (control, &value);
            return value;
        }

        CTestEffectGroup group;
    };

    TEST_F (CEffectProcessTest, ChunksAreListedInRegistrationOrderWithTheirNamesAndSizes)
    {
        auto& effect = create();
        EXPECT_EQ (chunkIds (effect), (std::vector<uint32_t> { FourCC ("elck"), FourCC ("midi"), kOwnChunk }));

        uint32_t past = 0;
        // With three chunks, 4 is one past the end and 0 is one before the start; both are
        // refused.
        EXPECT_EQ (effect.GetChunkID (4, &past), -7157);
        EXPECT_EQ (effect.GetChunkID (0, &past), -7157);

        struct Case { uint32_t id; std::string name; int32_t size; };
        // The control state is 56 header bytes, 4 leading bytes, 12 for the mode (8 of name, 4 of
        // long) and 16 for the gain (8 of name, 8 of double): 88 in all.
        for (const auto& c : { Case { FourCC ("elck"), "Complete Controls State", 60 + 12 + 16 },
                               Case { FourCC ("midi"), "MIDI Connection Data", 80 },
                               Case { kOwnChunk, "Own State", 66 } })
        {
            // Room for the longest Pascal string, a length byte and 255 characters. The initial
            // length of 0xFF cannot match an expected name, so a call that writes nothing is
            // caught.
            unsigned char name[256] { 0xFF };
            int32_t size = 0;
            EXPECT_EQ (effect.GetChunkName (c.id, name), 0);
            EXPECT_EQ (PStringToText (name), c.name);
            EXPECT_EQ (effect.GetChunkSize (c.id, &size), 0);
            EXPECT_EQ (size, c.size) << c.name;
        }

        unsigned char untouched[4] { 3, 'a', 'b', 'c' };
        int32_t size = -1;
        EXPECT_EQ (effect.GetChunkName (FourCC ("juce"), untouched), -7157);
        EXPECT_EQ (untouched[0], 3);
        EXPECT_EQ (effect.GetChunkSize (FourCC ("juce"), &size), -7157);
        ChunkBytes chunk (60);
        // A registered chunk has a name and a size, yet reading it is refused when the effect
        // provides no contents.
        EXPECT_EQ (effect.GetChunk (kOwnChunk, chunk.get()), -7157);
        EXPECT_EQ (effect.SetChunk (FourCC ("juce"), chunk.get()), -7157);
    }

    // With nothing but the bypass there is no control left to store, so 'elck' drops out of the
    // list and 'midi' moves up to index 1.
    TEST_F (CEffectProcessTest, WithOnlyTheMasterBypassTheControlStateIsNotOffered)
    {
        auto& effect = create ("tbyp");
        EXPECT_EQ (chunkIds (effect), (std::vector<uint32_t> { FourCC ("midi"), kOwnChunk }));

        // Asked for anyway, it is the empty body.
        EXPECT_EQ (chunkOf (effect, FourCC ("elck")).body(), (ChunkBytes::Bytes { 1, 1, 1, 1 }));
    }

    TEST_F (CEffectProcessTest, TheMasterBypassIsOnFromZeroUp)
    {
        auto& effect = create();
        int32_t index = 0;
        EXPECT_EQ (effect.GetMasterBypassControl (&index), 0);
        EXPECT_EQ (index, kBypass);

        struct Case { const char* how; std::function<void()> set; bool on; };
        // The sign of the control value decides: 0 counts as on and -1 as off. The cases alternate
        // between on and off, so each setter has to change the state left by the one before.
        for (const auto& c : { Case { "SetBypassed (true)", [&] { effect.SetBypassed (0, true); }, true },
                               Case { "SetBypassed (false)", [&] { effect.SetBypassed (0, false); }, false },
                               Case { "value 0", [&] { effect.SetControlValue (kBypass, 0); }, true },
                               Case { "value -1", [&] { effect.SetControlValue (kBypass, -1); }, false } })
        {
            c.set();
            uint8_t bypassed = 9;
            EXPECT_EQ (effect.IsBypassed (0, &bypassed), 0);
            EXPECT_EQ (bypassed, c.on ? 1 : 0) << c.how;
            EXPECT_EQ (effect.IsMasterBypassOn(), c.on) << c.how;
        }

        effect.SetBypassed (0, true);
        EXPECT_EQ (valueOf (effect, kBypass), INT32_MAX);
    }

    TEST_F (CEffectProcessTest, TheControlStateRestoresEverythingButTheMasterBypass)
    {
        auto& effect = create();
        effect.SetControlValue (kMode, valueOf (effect, kMode));
        const auto stored = chunkOf (effect, FourCC ("elck"));
        const auto storedMode = valueOf (effect, kMode);
        const auto storedGain = valueOf (effect, kGain);

        uint8_t equal = 0;
        // The chunk calls work on a modifiable copy, while the stored original stays const.
        auto copy = stored;
        EXPECT_EQ (effect.CompareChunk (copy.get(), &equal), 0);
        EXPECT_EQ (equal, 1);

        effect.SetControlValue (kMode, INT32_MIN);
        effect.SetControlValue (kGain, INT32_MAX);
        // The bypass is switched on after the chunk was taken. It is still on once the chunk is
        // restored, which shows the chunk neither holds nor resets it.
        effect.SetBypassed (0, true);
        EXPECT_EQ (effect.CompareChunk (copy.get(), &equal), 0);
        EXPECT_EQ (equal, 0);

        EXPECT_EQ (effect.SetChunk (FourCC ("elck"), copy.get()), 0);
        EXPECT_EQ (valueOf (effect, kMode), storedMode);
        EXPECT_EQ (valueOf (effect, kGain), storedGain);
        EXPECT_TRUE (effect.IsMasterBypassOn());

        // Another chunk id compares as equal: it is not the controls' business.
        WriteChunkWord (*copy.get(), 20, FourCC ("juce"));
        // The mode is moved away from the stored one first, so comparing contents would give 0.
        // The 1 can come only from the foreign id.
        effect.SetControlValue (kMode, INT32_MIN);
        EXPECT_EQ (effect.CompareChunk (copy.get(), &equal), 0);
        EXPECT_EQ (equal, 1);
    }

    // The MIDI chunk shrinks from 80 to 60 bytes when the client is unregistered, leaving the
    // 56-byte header and 4 bytes of body. A size obtained earlier therefore must not be reused for
    // a later GetChunk.
    TEST_F (CEffectProcessTest, TheSizeOfAChunkIsThatOfTheChunkWrittenAfterIt)
    {
        auto& effect = create();
        int32_t before = 0;
        effect.GetChunkSize (FourCC ("midi"), &before);
        ASSERT_EQ (before, 80);

        HostEngineMIDISimulation::SetUnregistrationFails (false);
        EXPECT_EQ (effect.UnregisterMidiClient(), 0);
        EXPECT_EQ (chunkOf (effect, FourCC ("midi")).bytes.size(), 60u);
    }

    TEST_F (CEffectProcessTest, InstancesGetDistinctNodeIdsAndADeletedOneFreesIts)
    {
        auto& first = create();
        auto& second = create();
        EXPECT_EQ (first.GetMidiNodeId(), 1);
        EXPECT_EQ (second.GetMidiNodeId(), 2);

        const auto body = chunkOf (second, FourCC ("midi")).body();
        // The node id is the last long of the body, high byte first, here 2.
        EXPECT_EQ (ChunkBytes::Bytes (body.end() - 4, body.end()), (ChunkBytes::Bytes { 0, 0, 0, 2 }));

        remove (first);
        EXPECT_EQ (HostEngineMIDISimulation::GetRegisteredClientCount(), 1);
        // Id 1 was freed by the removal, and the lowest free id is handed out, not the next after
        // the highest in use.
        EXPECT_EQ (create().GetMidiNodeId(), 1);

        // A restored id that another instance holds moves on to the next free one.
        auto taken = ChunkBytes::withLong ("Instance ID", 1);
        // The newest instance holds 1, so the search goes on to 2, which no other instance holds.
        EXPECT_EQ (second.SetChunk (FourCC ("midi"), taken.get()), 0);
        EXPECT_EQ (second.GetMidiNodeId(), 2);
    }

    /** The specifier the host's MIDI service receives is made through the host's
        spec service from the group's codes; its last word names the instance.
    */
    TEST_F (CEffectProcessTest, TheMidiClientIsNamedThroughTheHostsSpecService)
    {
        create();
        auto& second = create ("tbyp");
        // Instance ids count from 0 within each type: this is the second instance overall but the
        // first 'tbyp' after none, and the one created next gets 2, the value expected in word 12.
        ASSERT_EQ (second.GetId(), 1);
        create ("tbyp");

        const auto specifier = HostEngineMIDISimulation::GetLastSpecifier();
        const std::array<uint32_t, 3> codes { FourCC ("TNVR"), FourCC ("TEFX"), FourCC ("tbyp") };
        EXPECT_EQ ((std::array<uint32_t, 3> { specifier[0], specifier[1], specifier[2] }), codes);
        EXPECT_EQ (specifier[12], 2u);

        const auto calls = HostEngineSimulation::GetPlugInSpecCalls();
        // Asserted rather than expected, since calls.back() on an empty list would be undefined.
        ASSERT_EQ (calls.size(), 3u) << "one for each registration";
        EXPECT_EQ ((std::array<uint32_t, 3> { calls.back().spec[0], calls.back().spec[1], calls.back().spec[2] }), codes)
            << "the codes go to the host before it completes the specifier";
        // The recorded call shows the specifier as it went to the host, when its instance word was
        // still 0; the id is filled in afterwards.
        EXPECT_EQ (calls.back().spec[12], 0u);
    }

    /** The host learns from selector 2 whether the instance took the key. */
    TEST_F (CEffectProcessTest, AKeyDownAnswersWhetherTheInstanceTookIt)
    {
        struct CKeyEffect : CTestEffect
        {
            CKeyEffect() : CTestEffect (true) {}
            bool HandleKeystroke (HostExt::EventRecord* key) override { return key != nullptr && key->message == 'k'; }
        };

        CKeyEffect effect;

        // The call returns 0 in both cases and the answer travels in the second argument: 'k'
        // gives 1, 'x' gives 0. The starting value of 7 shows that it is written either way.
        for (const auto& [message, taken] : { std::pair<uint32_t, uint8_t> { 'k', 1 }, { 'x', 0 } })
        {
            HostExt::EventRecord key {};
            key.message = message;
            uint8_t handled = 7;
            EXPECT_EQ (effect.HandleKeyDown (&key, &handled), 0);
            EXPECT_EQ (handled, taken) << message;
        }
    }

    /** A clip the meters reported stays indicated, whatever they report later,
        until the host clears it.
    */
    TEST_F (CEffectProcessTest, AClipStaysIndicatedUntilTheHostClearsIt)
    {
        struct CClippingEffect : CTestEffect
        {
            CClippingEffect() : CTestEffect (true) {}

            // Reports one meter at a fixed value and a clip flag the test can switch between
            // polls. The vectors hold one entry to match the single meter added below.
            void UpdateMeters (std::vector<int32_t>& values, std::vector<uint8_t>& clips) override
            {
                values.assign (1, 5);
                clips.assign (1, clipping ? 1 : 0);
            }

            bool clipping = false;
        };

        // The fixture's SetUp does not reset this simulation, so the test does it before building
        // the effect.
        HostExtensionSimulation::Reset();
        HostExtensionSimulation::SetTicks (100, 10);
        CClippingEffect effect;
        // Called by hand because this effect is built directly and not through a type's
        // CreateInstance.
        effect.Initialize();
        effect.GetMeters().Add (std::make_unique<CProcessMeters::SMeter>());
        uint8_t clipped = 9;

        // The third step is the one that matters: the meters no longer clip, yet 1 is still
        // indicated. Clearing in the fourth step gives 0, and the fifth shows that the old clip
        // does not come back.
        const struct { bool clipping; bool clear; uint8_t indicated; } steps[] {
            { false, false, 0 }, { true, false, 1 }, { false, false, 1 }, { false, true, 0 }, { false, false, 0 } };

        for (const auto& step : steps)
        {
            effect.clipping = step.clipping;

            if (step.clear)
            {
                EXPECT_EQ (effect.ClearClipIndication(), 0);
            }

            EXPECT_EQ (effect.GetClipIndication (&clipped), 0);
            EXPECT_EQ (clipped, step.indicated) << "clipping " << step.clipping << ", cleared " << step.clear;
        }
    }

    TEST_F (CEffectProcessTest, WithoutMetersOrStemsEveryIndexIsRefusedUntouched)
    {
        auto& effect = create();
        int32_t count = -1;
        EXPECT_EQ (effect.GetNumMeters (&count), 0);
        EXPECT_EQ (count, 0);
        EXPECT_EQ (effect.GetNumStemInfos (&count), 0);
        EXPECT_EQ (count, 0);

        for (const int32_t index : { -1, 0, 1, 2 })
        {
            // The filler values would be overwritten by any default the calls wrote, so finding
            // them intact proves that a refused index leaves the output alone.
            int32_t value = 0x5A5A;
            auto orientation = static_cast<EMeterOrientation> (0x5A5A);
            EXPECT_EQ (effect.GetMeterValue (index, &value), -7103) << index;
            EXPECT_EQ (effect.GetMeterOrientation (index, &orientation), -7103) << index;
            EXPECT_EQ (value, 0x5A5A);
            EXPECT_EQ (static_cast<int32_t> (orientation), 0x5A5A);

            SFicPlugInStemInfo info { 7, 7, 7, "kept" };
            EXPECT_EQ (effect.GetStemInfo (index, &info), -7103) << index;
            EXPECT_EQ (info.enabled, 7);
        }

        uint8_t clipped = 9;
        // Having no meters is not an error for the clip calls: they succeed and report no clip.
        EXPECT_EQ (effect.GetClipIndication (&clipped), 0);
        EXPECT_EQ (clipped, 0);
        EXPECT_EQ (effect.ClearClipIndication(), 0);
    }

    TEST_F (CEffectProcessTest, StemsAreIndexedFromZeroBelowTheCount)
    {
        auto& effect = create();
        // One entry makes index 0 the only valid one; index 1 equals the count and is refused.
        effect.GetStemInfos().Add (std::make_unique<CAOSInfo> (1, 3, "Side", 1));

        SFicPlugInStemInfo info {};
        EXPECT_EQ (effect.GetStemInfo (0, &info), 0);
        EXPECT_EQ (info.firstPort, 3);
        EXPECT_EQ (std::string (info.name), "Side");
        EXPECT_EQ (effect.GetStemInfo (1, &info), -7103);
    }

    TEST_F (CEffectProcessTest, TheSharedDataBaseNameIsTheGroupsSettingsPath)
    {
        // The last path component is the plug-in id in decimal: 0x1000a is 65536 + 10.
        EXPECT_EQ (create().GetSdsBaseName(), "Plug-Ins/Tenvaro/Tenvaro Dither/65546");
    }

    TEST_F (CEffectProcessTest, TheInstanceTakesItsChannelsFromItsType)
    {
        auto& effect = create();
        // Stem format 1, set on the type for both input and output, gives two channels each way.
        EXPECT_EQ (effect.GetNumInputs(), 2);
        EXPECT_EQ (effect.GetNumOutputs(), 2);
        EXPECT_EQ (effect.GetStemFormats().input, 1);
    }

    TEST_F (CEffectProcessTest, TheControlStateHoldsALongAndADoubleByteForByte)
    {
        auto& effect = create();
        effect.SetControlValue (kGain, dynamic_cast<const GainControl&> (*effect.GetControl (kGain)).DoubleToValue (-12.0));   // -12.0: C0 28 00 ...
        const auto chunk = chunkOf (effect, FourCC ("elck"));

        // After four bytes of 1 comes one entry per control: a name made of 'l_' or 'd_' and the
        // control's id, zero-filled to 8 bytes, then the value high byte first. The discrete mode
        // stores its index as a long, the gain its real number as a double. For -12.0, which is
        // -1.5 times 2 to the 3rd, the double starts with C0 28. The bypass has no entry.
        const ChunkBytes::Bytes expected { 1, 1, 1, 1,
                                           'l', '_', 'm', 'o', 'd', 'e', 0, 0,   0, 0, 0, 2,
                                           'd', '_', 'g', 'a', 'i', 'n', 0, 0,   0xC0, 0x28, 0, 0, 0, 0, 0, 0 };
        EXPECT_EQ (chunk.body(), expected);
        EXPECT_EQ (chunk.bytes.size(), 56 + expected.size());
    }

    TEST_F (CEffectProcessTest, FuzzedControlStatesSetOnlyValuesTheControlsCanHold)
    {
        auto& effect = create();
        const auto seed = chunkOf (effect, FourCC ("elck"));

        MutationFuzzer::Options options;
        options.inputs = MutationFuzzer::inputsForThisBuild (200000);
        // Whole names and the leading bytes are offered to the mutator, so that inputs often keep
        // enough structure to reach the value parsing.
        options.dictionary = { "l_mode", "d_gain", "s_", "f_", std::string (4, '\x01') };

        const auto result = MutationFuzzer::run ({ std::string (seed.bytes.begin(), seed.bytes.end()) }, [&] (std::string_view input)
        {
            auto chunk = ChunkBytes::fromInput (input);
            // Restores the id after mutation; otherwise inputs with a damaged id would be turned
            // away before their contents were looked at.
            WriteChunkWord (*chunk.get(), 20, FourCC ("elck"));

            uint8_t equal = 9;
            EXPECT_EQ (effect.CompareChunk (chunk.get(), &equal), 0);
            EXPECT_LE (equal, 1);
            // Malformed contents still return 0. The same instance takes every input, so each one
            // starts from the values the previous one left.
            EXPECT_EQ (effect.SetChunk (FourCC ("elck"), chunk.get()), 0);

            const auto& mode = dynamic_cast<const CPluginControl_Discrete&> (*effect.GetControl (kMode));
            // Converting the index back must reproduce the stored value exactly, which holds only
            // if the value sits on one of the mode's positions.
            EXPECT_EQ (valueOf (effect, kMode), mode.IndexToValue (mode.GetIndex()));
        }, options);

        EXPECT_EQ (result.inputsRun, options.inputs);
    }

    TEST_F (CEffectProcessTest, OnlyADiscreteControlWithAnIdLeavesTheControlStateAsMasterBypass)
    {
        auto& effect = create();
        struct Case { int32_t index; bool leftOut; };

        // The gain is continuous, and 0 and 9 name no control, so these return false; the index is
        // remembered all the same. The mode comes last so that it is the current master bypass
        // when the chunk is taken below.
        for (const auto& c : { Case { kGain, false }, Case { 0, false }, Case { 9, false }, Case { kMode, true } })
        {
            EXPECT_EQ (effect.SetMasterBypassControl (c.index), c.leftOut) << c.index;
            EXPECT_EQ (effect.GetMasterBypassIndex(), c.index);
        }

        const auto body = chunkOf (effect, FourCC ("elck")).body();
        EXPECT_EQ (std::string (body.begin() + 4, body.begin() + 10), "d_gain");   // 'mode' and 'bypa' left out
        // Four leading bytes and the gain's 16. The original bypass stays left out even though the
        // mode has since taken over as master.
        EXPECT_EQ (body.size(), 20u);
    }
}
