/*
 * Checks the reader that turns the bytes of a dialog item list into items. Most tests put a list
 * together with the builder, or by hand where the exact layout matters, and pass it to the reader;
 * the last one loads it as a resource by its id. Good lists are compared item by item, while
 * broken ones are made by changing or cutting good ones and must end in one fixed status. Numbers
 * in a list are in the machine's own byte order, here as in the helpers.
 */
#include "views/controls/DialogItemList.h"

#include "ResourceTestSupport.h"
#include "ThrownStatus.h"
#include "host_extension/DialogItemListBuilder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
    using Builder = HostExtensionSimulation::DialogItemListBuilder;

    constexpr HostExt::Rect kRect { 10, 20, 30, 40 };

    /** Reads a list that fills its vector exactly, so that the sanitizers see any
        read past its end.
    */
    std::vector<SDialogItem> Read (const std::vector<uint8_t>& bytes)
    {
        // Passing size() as the limit leaves no spare bytes behind the list that the reader could
        // touch unnoticed.
        return ReadDialogItemList (bytes.data(), bytes.size());
    }

    std::vector<uint8_t> Id (int16_t id)
    {
        std::vector<uint8_t> bytes (2);
        // Copies the number as it lies in memory, so the bytes match what the reader expects on
        // the machine running the test.
        std::memcpy (bytes.data(), &id, 2);
        return bytes;
    }

    // Used inside EXPECT_TRUE, because EXPECT_EQ would look for the operator in the rectangle's
    // own namespace and not find this one.
    bool operator== (const HostExt::Rect& a, const HostExt::Rect& b)
    {
        return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
    }

    //==============================================================================
    struct ItemCase
    {
        const char* name;
        uint8_t type;
        // The raw data of the record. For kinds with a resource id it begins with the two id
        // bytes, and the item's text is expected to keep them.
        std::string data;
        EDialogItemKind kind;
        // Stays at the button value for items that are not controls, so it means something only
        // together with `kind`.
        EDialogControlKind controlKind;
        bool isClickable;
        // -1 where the kind carries no id. Real ids can be negative too, as -260 for the icon
        // shows.
        int16_t resourceId;
    };

    TEST (DialogItemListTest, EveryKindAndControlKindIsReadFromItsTypeByte)
    {
        // Built from begin and end rather than from a C string, since an id such as 7 contains a
        // zero byte.
        const auto id = [] (int16_t value) { const auto bytes = Id (value); return std::string (bytes.begin(), bytes.end()); };

        // The top bit of the type byte switches clicks off without changing the kind: 0x84 is
        // still a button and 0x88 still static text. Low bits that mean nothing for a text are
        // ignored but stay in `type`, as 0x0B shows. A broken view description is plain text at
        // this level and is not refused. Bytes after a picture's id are kept in the text and do
        // not disturb the id.
        const ItemCase cases[] =
        {
            { "plain",             Builder::kPlain,            "",           kDialogItemPlain,      kDialogControlButton,      true,  -1 },
            { "button",            Builder::kButton,           "OK",         kDialogItemControl,    kDialogControlButton,      true,  -1 },
            { "check box",         Builder::kCheckBox,         "Mute",       kDialogItemControl,    kDialogControlCheckBox,    true,  -1 },
            { "radio button",      Builder::kRadioButton,      "Set A",      kDialogItemControl,    kDialogControlRadioButton, true,  -1 },
            { "resource control",  Builder::kResourceControl,  id (500),     kDialogItemControl,    kDialogControlResource,    true,  500 },
            { "static text",       Builder::kStaticText,       "Gain",       kDialogItemStaticText, kDialogControlButton,      true,  -1 },
            { "edit text",         Builder::kEditText,         "12",         kDialogItemEditText,   kDialogControlButton,      true,  -1 },
            { "icon",              Builder::kIcon,             id (-260),    kDialogItemIcon,       kDialogControlButton,      true,  -260 },
            { "picture",           Builder::kPicture,          id (128),     kDialogItemPicture,    kDialogControlButton,      true,  128 },
            { "disabled button",   0x84,                       "OK",         kDialogItemControl,    kDialogControlButton,      false, -1 },
            { "disabled text",     0x88,                       "Off",        kDialogItemStaticText, kDialogControlButton,      false, -1 },
            { "a text's low bits", 0x0B,                       "x",          kDialogItemStaticText, kDialogControlButton,      true,  -1 },
            { "a bad description", Builder::kStaticText,       "!Button((",  kDialogItemStaticText, kDialogControlButton,      true,  -1 },
            { "picture id + more", Builder::kPicture,          id (7) + "z", kDialogItemPicture,    kDialogControlButton,      true,  7 },
        };

        Builder builder;

        // All cases go into one list, so a wrong length or pad in one record would also upset
        // those after it.
        for (const auto& c : cases)
            builder.Add (c.type, kRect, c.data);

        const auto items = Read (builder.GetBytes());
        ASSERT_EQ (items.size(), std::size (cases));

        for (std::size_t i = 0; i < items.size(); ++i)
        {
            const auto& c = cases[i];
            const auto& item = items[i];
            EXPECT_EQ (item.type, c.type) << c.name;
            EXPECT_EQ (item.kind, c.kind) << c.name;
            EXPECT_EQ (item.controlKind, c.controlKind) << c.name;
            EXPECT_EQ (item.isClickable, c.isClickable) << c.name;
            EXPECT_EQ (item.resourceId, c.resourceId) << c.name;
            EXPECT_EQ (item.text, c.data) << c.name;
            EXPECT_TRUE (item.rect == kRect) << c.name;
        }
    }

    TEST (DialogItemListTest, TheCountIsOneLessThanTheRecords)
    {
        // An empty list is not zero bytes long: it still has its count, which is then -1.
        EXPECT_TRUE (Read (Builder().GetBytes()).empty());

        // The ends of the 16 bit range show that the sides are read as signed numbers and not
        // widened or clipped.
        const HostExt::Rect negative { -5, -32768, 32767, -1 };
        const auto one = Read (Builder().Add (Builder::kButton, negative, "OK").GetBytes());
        ASSERT_EQ (one.size(), 1u);
        EXPECT_TRUE (one[0].rect == negative);
        EXPECT_EQ (one[0].text, "OK");
    }

    /** Written out by hand: a record of 3 data bytes is followed by a pad byte, and
        the next record starts 18 bytes after it.
    */
    TEST (DialogItemListTest, AnOddLengthIsPaddedToAnEvenOffset)
    {
        // A count of 1 announces two records.
        std::vector<uint8_t> bytes = Id (1);
        const auto appendRecord = [&bytes] (int16_t top, uint8_t type, const std::string& data, bool pad)
        {
            // Four bytes that the items do not report. A filler other than zero would show up if
            // they were taken for part of the rectangle.
            bytes.insert (bytes.end(), { 0xEE, 0xEE, 0xEE, 0xEE });

            // Each element is spelled as int16_t because a braced list in a range-for needs a
            // single type.
            for (const int16_t field : { top, int16_t { 2 }, int16_t { 3 }, int16_t { 4 } })
            {
                const auto native = Id (field);
                bytes.insert (bytes.end(), native.begin(), native.end());
            }

            bytes.push_back (type);
            bytes.push_back (static_cast<uint8_t> (data.size()));
            bytes.insert (bytes.end(), data.begin(), data.end());

            if (pad)
                bytes.push_back (0xEE);
        };

        appendRecord (1, Builder::kStaticText, "abc", true);
        // 4 filler bytes, 8 for the rectangle, 1 type and 1 length make 14; 3 data bytes and the
        // pad bring the record to 18, after a count of 2.
        ASSERT_EQ (bytes.size(), 2u + 18u);
        // The last record ends on its single data byte. With nothing following it, a missing pad
        // must not be refused.
        appendRecord (9, Builder::kStaticText, "z", false);

        const auto items = Read (bytes);
        ASSERT_EQ (items.size(), 2u);
        EXPECT_EQ (items[0].text, "abc");
        EXPECT_EQ (items[1].rect.top, 9);
        EXPECT_EQ (items[1].text, "z");
        // The builder has to pad in the same way, since the other tests rely on its layout.
        EXPECT_EQ (Builder().Add (Builder::kStaticText, kRect, "abc").GetBytes().size(), 2u + 18u);
    }

    //==============================================================================
    struct RefusedCase
    {
        const char* name;
        std::vector<uint8_t> bytes;
    };

    // Takes the list by value, so `two` and `odd` can be used again for other cases. The list must
    // hold at least the two count bytes, or at() throws.
    std::vector<uint8_t> WithCount (std::vector<uint8_t> bytes, int16_t count)
    {
        const auto native = Id (count);
        bytes.at (0) = native[0];
        bytes.at (1) = native[1];
        return bytes;
    }

    std::vector<uint8_t> Cut (std::vector<uint8_t> bytes, std::size_t by)
    {
        // `by` must not be larger than the list, since the unsigned subtraction would wrap round
        // to a huge size.
        bytes.resize (bytes.size() - by);
        return bytes;
    }

    TEST (DialogItemListTest, AShortOrMalformedListIsRefusedWithoutReadingPastIt)
    {
        const auto two = Builder().Add (Builder::kButton, kRect, "OK").Add (Builder::kStaticText, kRect, "Gain").GetBytes();
        const auto odd = Builder().Add (Builder::kStaticText, kRect, "abc").GetBytes();

        // `two` is 36 bytes long: 2 for the count, 16 for the button and 18 for the text. Cutting
        // 1 leaves three of the four characters its length byte promises. Cutting 4 + 1 also takes
        // that length byte, so 13 of the 14 header bytes remain. The odd record is given a count
        // of 1 because a pad matters only when another record is announced after it.
        const RefusedCase cases[] =
        {
            { "no bytes",                         {} },
            { "half a count",                     { 0 } },
            { "a count below -1",                 WithCount (two, -2) },
            { "a count beyond the records",       WithCount (two, 2) },
            { "the last data cut",                Cut (two, 1) },
            { "the last header cut",              Cut (two, 4 + 1) },
            { "an odd record without its pad",    WithCount (Cut (odd, 1), 1) },
            { "control and text kinds at once",   Builder().Add (0x0C, kRect, "x").GetBytes() },
            { "every kind bit",                   Builder().Add (0x7C, kRect, "x").GetBytes() },
            { "static and edit text at once",     Builder().Add (48, kRect, "x").GetBytes() },
            { "an icon with one id byte",         Builder().Add (Builder::kIcon, kRect, "x").GetBytes() },
            { "a picture without data",           Builder().Add (Builder::kPicture, kRect).GetBytes() },
            { "a resource control with one byte", Builder().Add (Builder::kResourceControl, kRect, "x").GetBytes() },
            { "a bad item after a good one",      Builder().Add (Builder::kButton, kRect, "OK").Add (Builder::kIcon, kRect).GetBytes() },
        };

        // Each list is read twice: as an exact copy, where the sanitizers catch a read
        // past the end, and followed by a well-formed record that a reader going past
        // the end would take in.
        const auto honeypot = Builder().Add (Builder::kButton, kRect, "OK").GetBytes();

        for (const auto& c : cases)
        {
            EXPECT_EQ (ThrownStatus ([&] { Read (c.bytes); }), -7400) << c.name;

            auto followed = c.bytes;
            // Skips the extra list's own count, so that its record follows directly. For the count
            // beyond the records it would pass as the third item if the size were ignored.
            followed.insert (followed.end(), honeypot.begin() + 2, honeypot.end());
            // The size given is still that of the short list, although more bytes are really
            // there.
            EXPECT_EQ (ThrownStatus ([&] { ReadDialogItemList (followed.data(), c.bytes.size()); }), -7400) << c.name;
        }

        // A null pointer is refused even when the size claims there are bytes.
        EXPECT_EQ (ThrownStatus ([] { ReadDialogItemList (nullptr, 4); }), -7400);
    }

    //==============================================================================
    TEST (DialogItemListTest, AListIsLoadedFromThePlugInsResourceFile)
    {
        // The list gets the resource id 200, while 128 is the id stored inside the picture item.
        UsePlugInResources ({ Builder().Add (Builder::kButton, kRect, "OK").AddWithId (Builder::kPicture, kRect, 128).Build (200) });

        const auto items = LoadDialogItemList (200);
        ASSERT_EQ (items.size(), 2u);
        EXPECT_EQ (items[1].resourceId, 128);
        // Loading may change where the host looks for resources, but has to put that back and free
        // the handle it used, on success as well as on failure.
        EXPECT_TRUE (ResourceLookupsRestored());
        EXPECT_EQ (HostExtensionSimulation::GetLiveHandleCount(), 0u);

        // A missing resource ends in a different status from a malformed list, so a caller can
        // tell the two apart.
        EXPECT_EQ (ThrownStatus ([] { LoadDialogItemList (201); }), -7053);
        EXPECT_TRUE (ResourceLookupsRestored());
        // Clears the simulated resources so that they do not reach the tests that run after this
        // one.
        HostExtensionSimulation::Reset();
    }
}
