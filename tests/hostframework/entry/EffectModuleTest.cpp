// The test module's effect type, reached as the host engine reaches it: through
// the routine selectors only. Its instances hold the master bypass ('Byps',
// control 1) and a discrete 'Mode' over 0..4, and are MIDI clients.

#include "PlugInModuleHost.h"
#include "TestModuleFixture.h"
#include "abi/FourCharCode.h"
#include "abi/HostRecords.h"

#include "host_engine/HostEngineMIDISimulation.h"
#include "host_engine/HostEngineSimulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
    using Bytes = std::vector<uint8_t>;

    constexpr uint32_t kType = static_cast<uint32_t> (FourCC ("tstd"));
    constexpr int32_t kTypeNumber = 3;   // after the two test types the group offers first
    constexpr int32_t kBypass = 1;
    constexpr int32_t kMode = 2;
    // The status for a chunk id the type does not have, a chunk index past the last one, and a
    // chunk whose manufacturer or product is another's.
    constexpr int32_t kNotOurs = -7157;
    const uint32_t kElck = FourCC ("elck");
    const uint32_t kMidi = FourCC ("midi");

    // Byte order of the words in a chunk's header: 72 becomes 48 00 00 00 in hexadecimal.
    Bytes littleEndian (uint32_t word)  { return { uint8_t (word), uint8_t (word >> 8), uint8_t (word >> 16), uint8_t (word >> 24) }; }
    // Byte order of the values in a chunk's body, opposite to the header's: 2 becomes 00 00 00 02.
    // The low byte comes last, which is why tests change a stored value through back().
    Bytes bigEndian (uint32_t word)     { return { uint8_t (word >> 24), uint8_t (word >> 16), uint8_t (word >> 8), uint8_t (word) }; }

    // The left side is taken by value, so the bytes are appended to a copy and a chain of + leaves
    // its operands unchanged.
    Bytes operator+ (Bytes a, const Bytes& b)
    {
        a.insert (a.end(), b.begin(), b.end());
        return a;
    }

    Bytes text (const std::string& s)   { return Bytes (s.begin(), s.end()); }

    // Replaces four bytes at a byte offset, not a word index. The chunk must reach at least to at
    // + 4, since nothing here makes it longer.
    void putWord (Bytes& chunk, std::size_t at, uint32_t word)
    {
        const auto bytes = littleEndian (word);
        std::copy (bytes.begin(), bytes.end(), chunk.begin() + static_cast<std::ptrdiff_t> (at));
    }

    // The pointer refers to the vector's own storage, so it holds only while the vector lives and
    // is not resized.
    SFicPlugInChunk* asChunk (Bytes& bytes)   { return reinterpret_cast<SFicPlugInChunk*> (bytes.data()); }

    // Drives one loaded module through the host's calls. A test calls load before anything else;
    // the helpers below check the status of their calls themselves, except restore, which hands it
    // back because some tests expect a failure.
    class EffectModuleTest : public TestModuleFixture
    {
    protected:
        EffectModuleTest() : TestModuleFixture (kType) {}

        void load (bool withSharedData = false, int32_t midiVersion = 7)
        {
            PlugInModuleHost::Setup setup;
            setup.hasSharedDataService = withSharedData;
            loadModule (setup);
            // Set before Open, so the MIDI version is in place when the module starts up.
            HostEngineMIDISimulation::SetHighestVersion (midiVersion);
            // A failed assertion leaves load only, and the test that called it goes on.
            ASSERT_EQ (host->Open(), 0);
        }

        std::string name (int32_t maxLength, uint32_t typeId = kType)
        {
            // Only the first byte is 0xFF, the rest are 0. As the first byte is the length of the
            // string, a call that wrote nothing would give 255 zero characters, which just fits
            // the 256 bytes.
            uint8_t buffer[256] { 0xFF };
            EXPECT_EQ (host->Call<5> (typeId, maxLength, reinterpret_cast<char*> (buffer)), 0);
            return std::string (buffer + 1, buffer + 1 + buffer[0]);
        }

        int32_t gestalt (int32_t selector, int32_t passedIn = 0)
        {
            // One variable carries the question in and the answer out, so a selector that writes
            // nothing returns what was passed in.
            int32_t answer = passedIn;
            EXPECT_EQ (host->Call<93> (kType, selector, &answer), 0);
            return answer;
        }

        /** The chunk as the host fetches it: its size, then a buffer of that size. */
        Bytes chunk (int32_t id, uint32_t chunkId)
        {
            int32_t size = 0;
            EXPECT_EQ (host->Call<65> (kType, id, chunkId, &size), 0);
            // The fill shows which bytes the module does not write.
            Bytes bytes (static_cast<std::size_t> (size), 0xEE);
            EXPECT_EQ (host->Call<66> (kType, id, chunkId, asChunk (bytes)), 0);
            return bytes;
        }

        // Takes the bytes by value, so the caller's chunk stays as it was whatever the module does
        // with this one.
        int32_t restore (int32_t id, Bytes bytes)
        {
            uint32_t chunkId = 0;
            // The chunk id comes from the chunk's own header, the word at offset 20, so the call
            // and the chunk agree on it. The bytes must therefore hold at least 24.
            std::memcpy (&chunkId, bytes.data() + 20, 4);
            return host->Call<67> (kType, id, chunkId, asChunk (bytes));
        }

        bool isBypassed (int32_t id)
        {
            uint8_t bypassed = 9;
            EXPECT_EQ (host->Call<51> (kType, id, kBypass, &bypassed), 0);
            return bypassed != 0;
        }

    };

    //==============================================================================
    TEST_F (EffectModuleTest, TheTypeIsKnownByItsNumberCodesNamesAndChannels)
    {
        load();
        uint32_t ids[3] {};
        EXPECT_EQ (host->Call<6> (kTypeNumber, &ids[0], &ids[1], &ids[2]), 0);
        EXPECT_EQ (std::vector<uint32_t> (ids, ids + 3), (std::vector<uint32_t> { FourCC ("TNVR"), FourCC ("TSTD"), kType }));

        // Types 4 and 5 are the two that follow, so 6 is the first number without a type.
        uint32_t untouched[3] { 1, 2, 3 };
        // The two test Native types follow it.
        EXPECT_EQ (host->Call<6> (kTypeNumber + 3, &untouched[0], &untouched[1], &untouched[2]), -77);
        EXPECT_EQ (std::vector<uint32_t> (untouched, untouched + 3), (std::vector<uint32_t> { 1, 2, 3 }));

        EXPECT_EQ (name (31), "Test DSP");
        // 'Test DSP' has 8 characters and does not fit into 7, so the shorter name is given whole
        // rather than the long one cut.
        EXPECT_EQ (name (7), "DSP");
        // Here no name fits, and the short one is cut to the 2 characters allowed.
        EXPECT_EQ (name (2), "DS");

        uint8_t manufacturer[64] {};
        // 'Tenvaro' has exactly 7 characters, so the limit counts the text without its length
        // byte.
        EXPECT_EQ (host->Call<12> (7, reinterpret_cast<char*> (manufacturer)), 0);
        EXPECT_EQ (std::string (manufacturer + 1, manufacturer + 1 + manufacturer[0]), "Tenvaro");

        int16_t inputs = 0, outputs = 0;
        EXPECT_EQ (host->Call<10> (kType, 0, &inputs), 0);
        EXPECT_EQ (host->Call<17> (kType, 0, &outputs), 0);
        EXPECT_EQ (inputs, 2);
        EXPECT_EQ (outputs, 2);

        SFicPlugInStemFormats formats {};
        EXPECT_EQ (host->Call<137> (kType, 0, &formats), 0);
        EXPECT_EQ (std::vector<int32_t> ({ formats.input, formats.output, formats.third }), std::vector<int32_t> ({ 1, 1, -1 }));
    }

    TEST_F (EffectModuleTest, GestaltsOfTheGroupAndTheType)
    {
        load();
        struct Case { int32_t selector; int32_t passedIn; int32_t expected; };

        // For selector 28 the value passed in is the question itself: 'midi' gives 2, 0 gives 0.
        // The 5 and the 9 further down are there to be overwritten, so that the expected 0 must
        // have been written.
        for (const auto& c : { Case { 28, static_cast<int32_t> (kMidi), 2 },   // the group serves MIDI clients
                               Case { 28, 0, 0 },
                               Case { 7, 0, 1 },      // an effect type
                               Case { 29, 0, 1 },     // with stem formats
                               Case { 21, 5, 0 },     // its category
                               Case { 32, 9, 0 },     // a DSP type on a host without cards: the 0 the group passes on
                               Case { 48, 0, 0 } })
            EXPECT_EQ (gestalt (c.selector, c.passedIn), c.expected) << c.selector;
    }

    TEST_F (EffectModuleTest, TheMasterBypassIsControlOneAndOnFromZeroUp)
    {
        load();
        const auto id = create();
        int32_t control = 0;
        EXPECT_EQ (host->Call<132> (kType, id, &control), 0);
        EXPECT_EQ (control, kBypass);

        // Selector 39 takes an on or off flag: 1 becomes the highest control value and 0 the
        // lowest.
        EXPECT_EQ (host->Call<39> (kType, id, kBypass, 1), 0);
        EXPECT_EQ (value (id, kBypass), INT32_MAX);
        EXPECT_TRUE (isBypassed (id));

        EXPECT_EQ (host->Call<39> (kType, id, kBypass, 0), 0);
        EXPECT_EQ (value (id, kBypass), INT32_MIN);
        EXPECT_FALSE (isBypassed (id));

        // Selector 99 takes the control value itself. There 0 is the middle of the range and
        // counts as on, while the same 0 given to selector 39 above means off.
        EXPECT_EQ (host->Call<99> (kType, id, kBypass, 0), 0);
        EXPECT_TRUE (isBypassed (id));
    }

    TEST_F (EffectModuleTest, ChunksAreListedNamedAndSized)
    {
        load();
        const auto id = create();
        int32_t count = 0;
        EXPECT_EQ (host->Call<62> (kType, id, &count), 0);
        EXPECT_EQ (count, 2);

        struct Case { uint32_t id; std::string name; int32_t size; };
        // The order is that of the chunk indices: index 1 is the control state, index 2 the MIDI
        // data.
        const std::vector<Case> cases { { kElck, "Complete Controls State", 72 }, { kMidi, "MIDI Connection Data", 80 } };

        for (int32_t index = 1; index <= count; ++index)
        {
            // Chunk indices count from 1, the vector from 0.
            const auto& c = cases[static_cast<std::size_t> (index - 1)];
            uint32_t chunkId = 0;
            uint8_t chunkName[256] {};
            int32_t size = 0;
            EXPECT_EQ (host->Call<63> (kType, id, index, &chunkId), 0);
            EXPECT_EQ (chunkId, c.id);
            EXPECT_EQ (host->Call<64> (kType, id, c.id, chunkName), 0);
            EXPECT_EQ (std::string (chunkName + 1, chunkName + 1 + chunkName[0]), c.name);
            EXPECT_EQ (host->Call<65> (kType, id, c.id, &size), 0);
            EXPECT_EQ (size, c.size);
        }

        const uint32_t unknown = FourCC ("juce");
        uint32_t chunkId = 0;
        // A string of length 2 already in place; its length byte must survive the refused call.
        uint8_t chunkName[4] { 2, 'x', 'y' };
        int32_t size = 0;
        Bytes buffer (80);
        // Index 3 is the first one past the two chunks.
        EXPECT_EQ (host->Call<63> (kType, id, 3, &chunkId), kNotOurs);
        EXPECT_EQ (host->Call<64> (kType, id, unknown, chunkName), kNotOurs);
        EXPECT_EQ (chunkName[0], 2);
        EXPECT_EQ (host->Call<65> (kType, id, unknown, &size), kNotOurs);
        EXPECT_EQ (host->Call<66> (kType, id, unknown, asChunk (buffer)), kNotOurs);
    }

    TEST_F (EffectModuleTest, TheControlStateChunkByteForByte)
    {
        load();
        const auto id = create();
        const auto bytes = chunk (id, kElck);

        const auto header = littleEndian (72) + littleEndian (0x10203) + littleEndian (FourCC ("TNVR"))
                          + littleEndian (FourCC ("TSTD")) + littleEndian (kType) + littleEndian (kElck) + littleEndian (0);
        EXPECT_EQ (Bytes (bytes.begin(), bytes.begin() + 28), header);
        // The module fills the seven words before offset 28 and the body from 56 on; what lies
        // between keeps the fill from the helper.
        EXPECT_EQ (Bytes (bytes.begin() + 28, bytes.begin() + 56), Bytes (28, 0xEE));   // the host's own words

        // The master bypass is left out; 'Mode' holds its default index, 2.
        const auto body = Bytes { 1, 1, 1, 1 } + text ("l_Mode") + Bytes { 0, 0 } + bigEndian (2);
        // The body is a 4-byte marker, the name ended by a zero and padded to a multiple of four
        // (6 + 2 = 8), and a 4-byte value. That makes 16 bytes, and 72 with the 56 of the header.
        EXPECT_EQ (Bytes (bytes.begin() + 56, bytes.end()), body);
    }

    TEST_F (EffectModuleTest, TheMidiChunkHoldsTheNodeIdAndInstancesShareNone)
    {
        load();
        const auto first = create();
        const auto second = create();

        const auto nodeIdOf = [this] (int32_t id)
        {
            const auto bytes = chunk (id, kMidi);
            EXPECT_EQ (bytes.size(), 80u);
            // 'l_Instance ID' has 13 characters and takes three zeros to reach 16, so the chunk
            // has 56 + 4 + 16 + 4 = 80 bytes.
            const auto entryName = Bytes { 1, 1, 1, 1 } + text ("l_Instance ID") + Bytes { 0, 0, 0 };
            EXPECT_EQ (Bytes (bytes.begin() + 56, bytes.end() - 4), entryName);
            return Bytes (bytes.end() - 4, bytes.end());
        };

        EXPECT_EQ (nodeIdOf (first), bigEndian (1));
        EXPECT_EQ (nodeIdOf (second), bigEndian (2));

        EXPECT_EQ (host->Call<20> (kType, first), 0);
        // Deleting the first instance frees id 1, and the new instance takes it instead of going
        // on to 3.
        EXPECT_EQ (nodeIdOf (create()), bigEndian (1));

        // A stored id that another instance holds moves on to the next free one.
        auto stored = chunk (second, kMidi);
        // The new instance now holds 1, so this stored id collides. The search moves on to 2,
        // which the restored instance held itself and which does not count as taken.
        stored.back() = 1;
        EXPECT_EQ (restore (second, stored), 0);
        EXPECT_EQ (nodeIdOf (second), bigEndian (2));
    }

    TEST_F (EffectModuleTest, WithoutTheHostsMidiServiceTheMidiChunkIsEmpty)
    {
        load (false, 0);
        const auto bytes = chunk (create(), kMidi);
        // The chunk can still be fetched, but its body is the marker alone, 60 bytes in all.
        EXPECT_EQ (Bytes (bytes.begin() + 56, bytes.end()), (Bytes { 1, 1, 1, 1 }));
    }

    TEST_F (EffectModuleTest, ChunksOfAnotherManufacturerOrProductAreRefused)
    {
        load();
        const auto id = create();
        const auto stored = chunk (id, kElck);

        // Offsets of the manufacturer and product words. Each round changes one of them in a fresh
        // copy, so that word alone causes the refusal.
        for (const std::size_t at : { 8u, 12u })
        {
            auto forged = stored;
            putWord (forged, at, FourCC ("ACME"));
            uint8_t equal = 9;
            EXPECT_EQ (restore (id, forged), kNotOurs) << at;
            EXPECT_EQ (host->Call<128> (kType, id, asChunk (forged), &equal), kNotOurs) << at;
            EXPECT_EQ (equal, 9);
        }
    }

    TEST_F (EffectModuleTest, ARestoredControlStateComparesAndIsSetWithoutSharedData)
    {
        load();
        const auto id = create();
        auto stored = chunk (id, kElck);
        // Raises the stored 'Mode' index from 2 to 4, the top of its range, which as a control
        // value is INT32_MAX.
        stored.back() = 4;

        uint8_t equal = 9;
        EXPECT_EQ (host->Call<128> (kType, id, asChunk (stored), &equal), 0);
        // The instance is still at index 2, so the chunk differs from it. The starting 9 shows
        // that the answer was written.
        EXPECT_EQ (equal, 0);

        // Switched on first, so a restore that also reset the bypass would be noticed.
        EXPECT_EQ (host->Call<39> (kType, id, kBypass, 1), 0);
        EXPECT_EQ (restore (id, stored), 0);
        EXPECT_EQ (value (id, kMode), INT32_MAX);
        EXPECT_TRUE (isBypassed (id));   // the master bypass is no part of the state

        // The comparison passes over the bypass too: it is on, yet the state counts as equal once
        // 'Mode' has been set.
        EXPECT_EQ (host->Call<128> (kType, id, asChunk (stored), &equal), 0);
        EXPECT_EQ (equal, 1);
    }

    TEST_F (EffectModuleTest, ARestoredControlStateGoesToTheHostAsAutomation)
    {
        load (true);
        const auto id = create();
        auto stored = chunk (id, kElck);
        stored.back() = 4;
        const auto before = value (id, kMode);

        // Drops the tokens sent while the instance was made, so the count below belongs to the
        // restore alone.
        HostEngineSimulation::ClearDispatchedTokens();
        EXPECT_EQ (restore (id, stored), 0);

        // Touch, the group's notice, the value, release: the host sets the control.
        const auto tokens = HostEngineSimulation::GetDispatchedTokens();
        // Stops the test if the count is wrong, because the lines below index into the list.
        ASSERT_EQ (tokens.size(), 4u);
        EXPECT_EQ (Bytes (tokens[2].begin() + 4, tokens[2].begin() + 12), text ("VTESLVAC"));
        EXPECT_EQ (Bytes (tokens[2].end() - 4, tokens[2].end()), littleEndian (INT32_MAX));
        // With the shared data service there, restoring only sends the request; the control keeps
        // its old value until the host sets it.
        EXPECT_EQ (value (id, kMode), before);
    }

    TEST_F (EffectModuleTest, BadChunksChangeNothing)
    {
        load();
        const auto id = create();
        const auto stored = chunk (id, kElck);
        const auto midi = chunk (id, kMidi);

        // Changes the size word only, so it disagrees with the bytes that are really there.
        const auto withSize = [] (Bytes bytes, uint32_t size) { putWord (bytes, 0, size); return bytes; };
        // Shortens the bytes and the size word together, so the chunk is consistent but ends too
        // early.
        const auto cut = [] (Bytes bytes, std::size_t size) { bytes.resize (size); putWord (bytes, 0, uint32_t (size)); return bytes; };
        auto noMarker = stored;
        // Breaks the first byte of the marker, which opens the body at offset 56.
        noMarker[56] = 0;
        auto nameRunsOn = stored;
        // Overwrites everything after the marker, so no zero ends the name before the chunk does.
        std::fill (nameRunsOn.begin() + 60, nameRunsOn.end(), 'd');

        struct Case { const char* what; Bytes bytes; };
        // The cuts follow the layout: the 'Mode' entry has its name from 60 and its value from 68
        // to 71, so 62 leaves two characters of the name and 70 half of the value. The MIDI value
        // starts at 76, so 78 leaves half of it and 77 a single byte.
        for (const auto& c : { Case { "header only", cut (stored, 56) },
                               Case { "size word below the header", withSize (stored, 12) },
                               Case { "size word below the marker", withSize (stored, 59) },
                               Case { "entry cut in its value", cut (stored, 70) },
                               Case { "entry cut in its name", cut (stored, 62) },
                               Case { "no marker", noMarker },
                               Case { "name without an end", nameRunsOn },
                               Case { "midi cut in its value", cut (midi, 78) },
                               Case { "midi size word short", withSize (midi, 77) } })
        {
            // The lowest value stands for index 0 while the chunk stores 2, so a control state
            // applied by mistake would show.
            EXPECT_EQ (host->Call<99> (kType, id, kMode, INT32_MIN), 0);
            const auto status = restore (id, c.bytes);
            // Both outcomes are allowed, a refusal with -7082 or a quiet 0. What counts is that
            // neither the control nor the node id changes.
            EXPECT_TRUE (status == 0 || status == -7082) << c.what;
            EXPECT_EQ (value (id, kMode), INT32_MIN) << c.what;
            const auto after = chunk (id, kMidi);
            // This is the only instance, so its node id is 1 and must stay so.
            EXPECT_EQ (Bytes (after.end() - 4, after.end()), bigEndian (1)) << c.what;
        }
    }
}
