/*
 * Checks the chunk body format in both directions: the bytes written for a list of named values,
 * and the list read from good, malformed and mutated bytes. A body is a marker of four ones
 * followed by entries, each a type letter, a second character and a key, a zero byte, padding to a
 * multiple of 4 and a big-endian value. ChunkBuffer supplies buffers of exact size with a header,
 * and bodyOf turns a parser back into bytes for comparison. Reading stops at the first incomplete
 * entry and keeps those before it.
 */
#include "effect/ChunkDataParser.h"

#include "abi/FourCharCode.h"

#include "MutationFuzzer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace
{
    using Bytes = std::vector<uint8_t>;

    /** A chunk in a buffer of exactly the header and `body`, so that a read past
        the body is caught by the address sanitizer. The size word is the
        buffer's size unless `sizeWord` says otherwise.
    */
    class ChunkBuffer
    {
    public:
        explicit ChunkBuffer (const Bytes& body, int32_t version = 0)
            : ChunkBuffer (body, kChunkHeaderSize + static_cast<int32_t> (body.size()), version) {}

        // The size word can differ from the real size, which is how a chunk that misstates its
        // length is made. The allocation always follows the body.
        ChunkBuffer (const Bytes& body, int32_t sizeWord, int32_t version)
            : size (sizeof (SFicPlugInChunk) + body.size()), bytes (std::make_unique<uint8_t[]> (size))
        {
            std::copy (body.begin(), body.end(), bytes.get() + sizeof (SFicPlugInChunk));
            WriteChunkSize (chunk(), sizeWord);
            WriteChunkHeaderWords (chunk(), { version, 0, 0, 0, FourCC ("elck") });
        }

        SFicPlugInChunk& chunk() { return *reinterpret_cast<SFicPlugInChunk*> (bytes.get()); }
        Bytes body() const       { return Bytes (bytes.get() + sizeof (SFicPlugInChunk), bytes.get() + size); }

    private:
        // Declared before `bytes` because members are initialized in this order and the allocation
        // uses the size.
        std::size_t size;
        std::unique_ptr<uint8_t[]> bytes;
    };

    /** The body `parser` writes. */
    Bytes bodyOf (const ChunkDataParser& parser)
    {
        // The buffer has just the size the parser announces, so a WriteBody that wrote more would
        // run past its end.
        Bytes body (static_cast<std::size_t> (parser.GetDataSize()));
        parser.WriteBody (body.data());
        return body;
    }

    // Takes its left side by value, so joining constants such as kMarker and kGood leaves them
    // unchanged.
    Bytes operator+ (Bytes a, const Bytes& b)
    {
        a.insert (a.end(), b.begin(), b.end());
        return a;
    }

    Bytes text (const std::string& s)   { return Bytes (s.begin(), s.end()); }

    const Bytes kMarker { 1, 1, 1, 1 };

    //==============================================================================
    TEST (ChunkDataParserTest, AnEmptyListIsTheMarkerInA60ByteChunk)
    {
        ChunkDataParser parser;
        EXPECT_EQ (parser.GetDataSize(), 4);
        EXPECT_EQ (parser.GetChunkSize(), 60);

        // The filler 0xEE differs from the marker's bytes, so the comparison proves that they were
        // written.
        ChunkBuffer buffer (Bytes (4, 0xEE));
        ASSERT_EQ (parser.WriteChunk (&buffer.chunk()), 0);
        EXPECT_EQ (ReadChunkSize (buffer.chunk()), 60);
        EXPECT_EQ (buffer.body(), kMarker);
        EXPECT_EQ (parser.WriteChunk (nullptr), -7053);
    }

    TEST (ChunkDataParserTest, LongAndDoubleEntriesAreWrittenBigEndianWithTheirPadding)
    {
        ChunkDataParser parser;
        parser.AddLong ("Gain", -2);
        parser.AddDouble ("Freq", 1.5);
        parser.AddLong ("A", 0x01020304);   // "l_A" and its zero byte fill 4 bytes: no padding

        // "l_Gain" and its zero byte make 7, so one more zero fills 8. -2 is stored as FFFFFFFE
        // and 1.5 as 3FF8 followed by zeros. The whole is 4 + 12 + 16 + 8 = 40 bytes, a chunk of
        // 96.
        const Bytes expected = kMarker
                             + text ("l_Gain") + Bytes { 0, 0 } + Bytes { 0xFF, 0xFF, 0xFF, 0xFE }
                             + text ("d_Freq") + Bytes { 0, 0 } + Bytes { 0x3F, 0xF8, 0, 0, 0, 0, 0, 0 }
                             + text ("l_A") + Bytes { 0 } + Bytes { 1, 2, 3, 4 };

        EXPECT_EQ (bodyOf (parser), expected);
        EXPECT_EQ (parser.GetDataSize(), static_cast<int32_t> (expected.size()));
        EXPECT_EQ (parser.GetChunkSize(), 56 + static_cast<int32_t> (expected.size()));
    }

    TEST (ChunkDataParserTest, ReadingBackFindsEveryValueByKeyAndType)
    {
        ChunkDataParser writer;
        writer.AddLong (ChunkDataParser::KeyOfControlId (FourCC ("dith")), 2);
        writer.AddDouble (ChunkDataParser::KeyOfControlId (FourCC ("gain")), -0.25);
        writer.AddLong ("Instance ID", 7);

        // The version is put into the header here and not by the parser: WriteChunk leaves that
        // word alone, and the reader finds it below.
        ChunkBuffer buffer (Bytes (static_cast<std::size_t> (writer.GetDataSize())), 0x00010203);
        ASSERT_EQ (writer.WriteChunk (&buffer.chunk()), 0);

        ChunkDataParser reader;
        // -1 means that no chunk has been read; Clear brings this value back.
        EXPECT_EQ (reader.GetVersion(), -1);
        reader.ReadChunk (&buffer.chunk());
        EXPECT_EQ (reader.GetVersion(), 0x00010203);
        ASSERT_EQ (reader.GetCount(), 3);

        // Out of stored order and repeated: the lookup goes round the list.
        int32_t number = 0;
        double value = 0.0;
        EXPECT_TRUE (reader.FindLong ("Instance ID", &number));
        EXPECT_EQ (number, 7);
        EXPECT_TRUE (reader.FindLong ("dith", &number));
        EXPECT_EQ (number, 2);
        EXPECT_TRUE (reader.FindDouble ("gain", &value));
        EXPECT_EQ (value, -0.25);
        EXPECT_TRUE (reader.FindLong ("dith", &number));

        // A key of the other type, or none, leaves the answer alone.
        number = 99;
        value = 9.0;
        EXPECT_FALSE (reader.FindLong ("gain", &number));
        EXPECT_FALSE (reader.FindDouble ("dith", &value));
        EXPECT_FALSE (reader.FindLong ("none", &number));
        EXPECT_EQ (number, 99);
        EXPECT_EQ (value, 9.0);

        // Reading and writing again gives the same bytes in the same order, and the lookups in
        // between have not changed the list.
        EXPECT_EQ (bodyOf (reader), buffer.body());

        reader.Clear();
        EXPECT_EQ (reader.GetCount(), 0);
        EXPECT_EQ (reader.GetVersion(), -1);
    }

    TEST (ChunkDataParserTest, OnlyTheFirstLetterDecidesTheTypeAndUnknownLettersAreSkipped)
    {
        // "dXwide" is a double with the key "wide": the second character is passed over whatever
        // it is. "x_odd" has no value, as none of known length could be skipped; the next entry
        // starts right after its padded name. It is not counted, so 4 of the 5 remain.
        const Bytes body = kMarker
                         + text ("dXwide") + Bytes { 0, 0 } + Bytes { 0x40, 0, 0, 0, 0, 0, 0, 0 }
                         + text ("s_sh") + Bytes { 0, 0, 0, 0 } + Bytes { 0x12, 0x34, 0, 0 }
                         + text ("x_odd") + Bytes { 0, 0, 0 }
                         + text ("f_fl") + Bytes { 0, 0, 0, 0 } + Bytes { 0x3F, 0x80, 0, 0 }
                         + text ("l_last") + Bytes { 0, 0 } + Bytes { 0, 0, 0, 5 };

        ChunkDataParser parser;
        ChunkBuffer buffer (body);
        parser.ReadChunk (&buffer.chunk());
        EXPECT_EQ (parser.GetCount(), 4);

        double wide = 0.0;
        int32_t last = 0;
        EXPECT_TRUE (parser.FindDouble ("wide", &wide));
        EXPECT_EQ (wide, 2.0);
        EXPECT_TRUE (parser.FindLong ("last", &last));
        EXPECT_EQ (last, 5);

        // A short keeps its 4 bytes of value space when written back.
        const Bytes rewritten = bodyOf (parser);
        const Bytes shortEntry = text ("s_sh") + Bytes { 0, 0, 0, 0 } + Bytes { 0x12, 0x34, 0, 0 };
        // The entry is searched for because the skipped "x_odd" is not written back, so the body
        // as a whole differs from the one read.
        EXPECT_NE (std::search (rewritten.begin(), rewritten.end(), shortEntry.begin(), shortEntry.end()), rewritten.end());
    }

    TEST (ChunkDataParserTest, KeysOfControlIdsAreTheirCharactersUpToAZeroByte)
    {
        EXPECT_EQ (ChunkDataParser::KeyOfControlId (FourCC ("bypa")), "bypa");
        // The bytes are 'A', 'B', 0 and 'C': the key ends at the zero and the 'C' is lost. An id
        // of 0 ends at once and gives an empty key.
        EXPECT_EQ (ChunkDataParser::KeyOfControlId (0x41420043), "AB");
        EXPECT_EQ (ChunkDataParser::KeyOfControlId (0), "");
    }

    //==============================================================================
    struct MalformedCase
    {
        const char* name;
        Bytes body;
        int32_t sizeWord;     ///< 0 here means: the buffer's own size
        // How many entries stand complete before the point where reading has to stop.
        int32_t entriesRead;
    };

    // A complete entry of 12 bytes: 4 characters, 4 zeros and the value. Placed before a broken
    // one it shows that earlier entries survive.
    const Bytes kGood = text ("l_ok") + Bytes { 0, 0, 0, 0 } + Bytes { 0, 0, 0, 1 };

    // The limits are taken from both sides. A name of 254 bytes with its zero byte and one of
    // padding fills 256 and is read, while one of 255 fills 256 as well and is refused for its
    // length alone. A size word of 56 + 16 covers the marker and the first kGood, so the second is
    // not read although its bytes are there.
    std::vector<MalformedCase> malformedCases()
    {
        return {
            { "size word of the header alone",      kMarker + kGood,            56,      0 },
            { "size word below header and marker",  kMarker + kGood,            59,      0 },
            { "negative size word",                 kMarker + kGood,            -1,      0 },
            { "huge negative size word",            kMarker + kGood,            INT32_MIN, 0 },
            { "no marker",                          Bytes { 1, 1, 1, 2 } + kGood, 0,     0 },
            { "marker alone",                       kMarker,                    0,       0 },
            { "size word ends inside the marker",   Bytes { 1, 1 },             0,       0 },
            { "name without terminator",            kMarker + kGood + text ("l_runs"), 0, 1 },
            { "padding past the end",               kMarker + kGood + text ("l_pad") + Bytes { 0 }, 0, 1 },
            { "long value cut short",               kMarker + kGood + text ("l_cut") + Bytes { 0, 0, 0, 1, 2 }, 0, 1 },
            { "double value with four bytes",       kMarker + kGood + text ("d_dbl") + Bytes { 0, 0, 0, 1, 2, 3, 4 }, 0, 1 },
            { "size word shorter than the body",    kMarker + kGood + kGood,    56 + 16, 1 },
            { "name of 255 bytes",                  kMarker + text ("l_" + std::string (253, 'k')) + Bytes { 0, 0, 0, 0, 0 }, 0, 0 },
            { "name of 254 bytes, the longest",     kMarker + text ("l_" + std::string (252, 'k')) + Bytes { 0, 0, 0, 0, 0, 0 }, 0, 1 },
            { "name shorter than the prefix",       kMarker + text ("d") + Bytes { 0, 0, 0 } + Bytes (8, 0), 0, 1 },
            { "empty names only",                   kMarker + Bytes (12, 0),    0,       0 },
        };
    }

    TEST (ChunkDataParserTest, MalformedBodiesAreReadUpToTheirFirstIncompleteEntry)
    {
        for (const auto& c : malformedCases())
        {
            ChunkDataParser parser;
            // An entry from before must be gone even if the new chunk yields nothing, or old
            // settings would mix with the result.
            parser.AddLong ("stale", 1);

            // The second argument means the size word in the first form and the version in the
            // other, so both make a chunk of version 3. The version is expected even where the
            // size word is negative: the header is read before the body is judged.
            auto buffer = c.sizeWord != 0 ? ChunkBuffer (c.body, c.sizeWord, 3) : ChunkBuffer (c.body, 3);
            parser.ReadChunk (&buffer.chunk());

            EXPECT_EQ (parser.GetCount(), c.entriesRead) << c.name;
            EXPECT_EQ (parser.GetVersion(), 3) << c.name;
            int32_t stale = 0;
            EXPECT_FALSE (parser.FindLong ("stale", &stale)) << c.name;
        }
    }

    // A null chunk also empties the list, but having no header it sets the version back to -1,
    // unlike a malformed chunk, which keeps its own.
    TEST (ChunkDataParserTest, ANullChunkReadsAsEmpty)
    {
        ChunkDataParser parser;
        parser.AddLong ("stale", 1);
        parser.ReadChunk (nullptr);
        EXPECT_EQ (parser.GetCount(), 0);
        EXPECT_EQ (parser.GetVersion(), -1);
    }

    /** Mutated bodies, each in a buffer of exactly its size: whatever is read back
        writes a body that reads back to the same list.
    */
    TEST (ChunkDataParserTest, FuzzedBodiesStayInsideTheirBuffers)
    {
        ChunkDataParser seed;
        seed.AddLong ("l1", -5);
        seed.AddDouble ("dbl", 3.25);
        seed.AddLong ("Instance ID", 2);
        const auto seedBody = bodyOf (seed);
        using namespace std::string_literals;
        // The suffix s makes a std::string of the full length; as a plain character pointer the
        // text would end at its first zero byte. This seed brings in the short and float entries
        // that the first one lacks.
        const auto withShortAndFloat = "\x01\x01\x01\x01s_sh\0\0\0\0\x12\x34\0\0f_fl\0\0\0\0\x3f\x80\0\0"s;

        MutationFuzzer::Options options;
        options.inputs = MutationFuzzer::inputsForThisBuild (200000);
        // Marker, prefixes and a zero byte are the parts that decide how a body is split, so
        // inserting them whole reaches past the first checks.
        options.dictionary = { std::string (4, '\x01'), "l_", "d_", "f_", "s_", std::string (1, '\0'), "Instance ID" };

        const auto result = MutationFuzzer::run ({ std::string (seedBody.begin(), seedBody.end()), withShortAndFloat }, [] (std::string_view input)
        {
            ChunkDataParser parser;
            ChunkBuffer buffer (Bytes (input.begin(), input.end()));
            parser.ReadChunk (&buffer.chunk());

            ChunkDataParser again;
            ChunkBuffer rewritten (bodyOf (parser));
            again.ReadChunk (&rewritten.chunk());
            // The second reading is compared with the first and not with the input, because
            // skipped or incomplete entries are dropped when the list is written.
            EXPECT_EQ (bodyOf (again), bodyOf (parser));
        }, options);

        EXPECT_EQ (result.inputsRun, options.inputs);
    }
}
