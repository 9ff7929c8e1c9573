/*
 * Checks how the values of a control list are saved into a chunk, looked up again and compared
 * with the live controls. The fixture puts four controls of different kinds into one list and
 * gives three of them known values. storedState sends that list through collecting, writing and
 * reading, and tests then move the controls and ask what the stored state still says. The bypass
 * is kept out in two ways: by its id when collecting, by its list index when comparing.
 */
#include "effect/ControlsStateChunk.h"

#include "abi/FourCharCode.h"
#include "controls/CPluginControl_Continuous.h"
#include "controls/CPluginControl_OnOff.h"
#include "effect/MasterBypass.h"
#include "util/ControlValueConversions.h"
#include "util/PtrArray.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

namespace
{
    const SPrefixEntry kNoPrefixes[] = { { "", 1.0 } };

    class GainControl : public CPluginControl_Continuous
    {
    public:
        GainControl()
            : CPluginControl_Continuous (FourCC ("gain"), "Gain", -12.0, 12.0, 0.0, true,
                                         std::begin (kNoPrefixes), std::end (kNoPrefixes))
        {
            SetUnit ("dB");
        }

        int32_t GetNumSteps() const override { return INT32_MAX; }
        // Both conversions take the same limits, so a number sent through one comes back through
        // the other on the same scale.
        int32_t DoubleToValue (double number) const override { return DoubleToControlValue (number, GetMin(), GetMax()); }
        double ValueToDouble (int32_t value) const override { return ControlValueToDouble (value, GetMin(), GetMax()); }
    };

    /** A control of neither kind, as the adapter's controls are. */
    class PlainControl : public CPluginControl
    {
    public:
        int32_t GetId() const override                                       { return FourCC ("juce"); }
        int32_t GetDefaultValue() const override                             { return 0; }
        int32_t GetNumSteps() const override                                 { return 2; }
        int32_t ConvertStringToValue (const char*) const override            { return 0; }
        bool IsKeyValid (char) const override                                { return false; }
        void GetNameOfLength (char* text, int32_t, int32_t) const override   { text[0] = 0; }
        int32_t GetExtraInfo() const override                                { return 0; }
        int32_t GetOrientation() const override                              { return 0; }
        bool IsContinuous() const override                                   { return false; }
        void GetValueString (char* text, int32_t, int32_t) const override    { text[0] = 0; }
        bool IsAutomatable() const override                                  { return true; }
    };

    /** The list as an instance hands it over. */
    ControlsStateChunk::ControlList listOf (const PtrArray<CPluginControl>& controls)
    {
        // The lambda holds the array by reference, so the list must not outlive it. The index goes
        // to At unchanged, which makes the list count from 1 just as the array does.
        return { controls.Count(), [&controls] (int32_t index) { return controls.At (index); } };
    }

    class ControlsStateChunkTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // The order fixes the list indices: the bypass goes in first and so gets index 1, the
            // one kBypassIndex names.
            for (auto* control : std::vector<CPluginControl*> { &bypass, &dither, &gain, &plain })
                controls.Add (control);

            bypass.SetValue (MasterBypass::kOnValue);
            // Index 2 is the top of the dither's range, and a later test moves it to 0 and 1 to
            // make a difference.
            dither.SetValue (dither.IndexToValue (2));
            gain.SetValue (gain.DoubleToValue (-6.0));
        }

        /** The state collected now, written and read back as the host would keep it. */
        ChunkDataParser storedState()
        {
            ChunkDataParser collected;
            ControlsStateChunk::Collect (collected, listOf (controls), leftOut);
            // The size is asked for after collecting, since it depends on the entries. WriteChunk
            // gets no length of its own, so the buffer must already be this large.
            std::vector<uint8_t> bytes (static_cast<std::size_t> (collected.GetChunkSize()));
            collected.WriteChunk (reinterpret_cast<SFicPlugInChunk*> (bytes.data()));

            // A second parser is filled from the bytes alone, so what the tests find has really
            // been through the written form. The bytes are gone once this returns, so the parser
            // must hold its own copy of the entries.
            ChunkDataParser stored;
            stored.ReadChunk (reinterpret_cast<const SFicPlugInChunk*> (bytes.data()));
            return stored;
        }

        static constexpr int32_t kBypassIndex = 1;

        CPluginControl_OnOff bypass { FourCC ("bypa"), "Master Bypass", 0, true, nullptr, nullptr };
        CPluginControl_Discrete dither { FourCC ("dith"), "Dither", 0, 2, 1, true };
        GainControl gain;
        PlainControl plain;
        // Points at the control members above, which belong to the fixture.
        PtrArray<CPluginControl> controls;
        // Ids that Collect skips. MatchesControls is not given this set and needs the bypass index
        // instead.
        std::set<int32_t> leftOut { FourCC ("bypa") };
    };

    TEST_F (ControlsStateChunkTest, OnlyContinuousAndDiscreteControlsAreStored)
    {
        auto state = storedState();
        // Two of the four controls remain: the bypass is in leftOut, and the plain control is
        // neither continuous nor discrete.
        EXPECT_EQ (state.GetCount(), 2);

        double gainNumber = 0.0;
        int32_t ditherIndex = 0, other = 0;
        EXPECT_TRUE (state.FindDouble ("gain", &gainNumber));
        // Compared as control values, so the stored number has to lead back to the same 32-bit
        // value but need not equal -6.0 to the last bit.
        EXPECT_EQ (gain.DoubleToValue (gainNumber), gain.GetValue());
        EXPECT_TRUE (state.FindLong ("dith", &ditherIndex));
        EXPECT_EQ (ditherIndex, 2);
        EXPECT_FALSE (state.FindLong ("bypa", &other));
        EXPECT_FALSE (state.FindLong ("juce", &other));
    }

    TEST_F (ControlsStateChunkTest, AnInstanceWithOnlyTheBypassAndPlainControlsStoresAnEmptyBody)
    {
        PtrArray<CPluginControl> productControls;
        productControls.Add (&bypass);
        productControls.Add (&plain);

        ChunkDataParser state;
        // An entry from earlier use, which Collect must drop: with it kept, the count below would
        // be 1.
        state.AddLong ("stale", 1);
        ControlsStateChunk::Collect (state, listOf (productControls), leftOut);
        EXPECT_EQ (state.GetCount(), 0);
        // 56 bytes of header and the 4-byte marker that opens the body, with no entry after it.
        EXPECT_EQ (state.GetChunkSize(), 60);
    }

    TEST_F (ControlsStateChunkTest, StoredValuesComeBackAsHostValues)
    {
        auto state = storedState();
        // Noted before the controls are moved, so the lookups below pass only if the answer comes
        // from the state and not from the control's present value.
        const auto ditherValue = dither.GetValue(), gainValue = gain.GetValue();
        dither.SetValue (dither.IndexToValue (0));
        gain.SetValue (gain.DoubleToValue (9.0));

        int32_t value = 0;
        EXPECT_TRUE (ControlsStateChunk::FindStoredValue (state, dither, &value));
        EXPECT_EQ (value, ditherValue);
        EXPECT_TRUE (ControlsStateChunk::FindStoredValue (state, gain, &value));
        EXPECT_EQ (value, gainValue);

        // A value that no lookup here would produce, to show that a failed lookup leaves the
        // output alone.
        value = 42;
        EXPECT_FALSE (ControlsStateChunk::FindStoredValue (state, bypass, &value));
        EXPECT_FALSE (ControlsStateChunk::FindStoredValue (state, plain, &value));
        EXPECT_EQ (value, 42);

        // An entry of the other type for its control is ignored.
        ChunkDataParser wrongTypes;
        // The control ids are right but the types are swapped: the dither is stored as an index
        // and the gain as a floating-point number.
        wrongTypes.AddDouble ("dith", 1.0);
        wrongTypes.AddLong ("gain", 3);
        EXPECT_FALSE (ControlsStateChunk::FindStoredValue (wrongTypes, dither, &value));
        EXPECT_FALSE (ControlsStateChunk::FindStoredValue (wrongTypes, gain, &value));
    }

    TEST_F (ControlsStateChunkTest, ComparingLooksAtValueTextsAndIndicesButNotTheSkippedControl)
    {
        auto state = storedState();
        // The plain control has no entry in the state, and the lists still match: a control
        // without a stored value counts as no difference.
        EXPECT_TRUE (ControlsStateChunk::MatchesControls (state, listOf (controls), kBypassIndex));

        // A difference the value text does not show, and one of the skipped bypass.
        gain.SetValue (gain.GetValue() + 1);
        bypass.SetValue (MasterBypass::kOffValue);
        // One step of the 32-bit gain value is too fine to alter its text, and the bypass is
        // passed over by its index, so both changes go unnoticed.
        EXPECT_TRUE (ControlsStateChunk::MatchesControls (state, listOf (controls), kBypassIndex));

        gain.SetValue (gain.DoubleToValue (-5.0));
        EXPECT_FALSE (ControlsStateChunk::MatchesControls (state, listOf (controls), kBypassIndex));

        // The gain goes back to its stored setting, so the dither alone, now at 1 against the
        // stored 2, causes the mismatch.
        gain.SetValue (gain.DoubleToValue (-6.0));
        dither.SetValue (dither.IndexToValue (1));
        EXPECT_FALSE (ControlsStateChunk::MatchesControls (state, listOf (controls), kBypassIndex));

        // With no entries there is nothing to differ from, so an empty state matches controls at
        // any of these settings.
        ChunkDataParser empty;
        EXPECT_TRUE (ControlsStateChunk::MatchesControls (empty, listOf (controls), kBypassIndex));
    }
}
