/*
 * Pins down how a plugin's settings turn into bytes and back, both as the session state a host
 * stores and as a settings file on disk. Most tests give a processor distinctive values, clear its
 * two change indicators, feed it a blob or file, and then compare a snapshot and the indicators
 * with what is expected. An applied state leaves both indicators at 5, while refused input leaves
 * the snapshot unchanged and the checked indicators at -1. Expected blobs are built by hand,
 * independently of the plugin's own writer, so the byte format itself is under test.
 */
#include "processor/JucePlugin.h"
#include "state/StateBlob.h"

#include "TemporaryHome.h"
#include "TestPlatform.h"
#include "WatchedChild.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace
{
    // Compared byte for byte, so the order of the attributes, the quoting and the way numbers are
    // written are all part of the expectation. Only indices 0 to 3 of each buffer appear here.
    const std::string freshStateText =
        "<1413764178 fxBypass=\"0\" fxDitherType=\"0\" fxNoiseShaping=\"0\" fxBitDepth=\"0\" fxEnaAB=\"0\""
        " A_Buf0=\"0\" B_Buf0=\"0\" A_Buf1=\"0\" B_Buf1=\"0\" A_Buf2=\"0\" B_Buf2=\"0\" A_Buf3=\"0\" B_Buf3=\"0\"/>";

    // The size is passed explicitly because a blob contains zero bytes, in its length field and at
    // its end, where a plain C string conversion would stop.
    std::string bytesOf (const juce::MemoryBlock& block)
    {
        return std::string (static_cast<const char*> (block.getData()), block.getSize());
    }

    // Builds a blob around any text, valid or not. The four spaces after the marker only reserve
    // room for the length, which is copied over them in the machine's own byte order. The length
    // counts the text without the closing zero byte.
    std::string blobOf (const std::string& text)
    {
        const auto length = (uint32_t) text.size();
        std::string bytes = "VC2!    " + text + std::string (1, '\0');
        std::memcpy (bytes.data() + 4, &length, 4);
        return bytes;
    }

    /** Everything that the saved state holds, for comparing two processors. */
    struct Snapshot
    {
        // Plain copies, so a snapshot keeps the old values while the processor it was taken from
        // goes on changing. A setting added to the saved state must be added here and in the
        // comparison, or the tests won't notice when it is lost.
        bool bypass, enaAB;
        int32_t ditherType, noiseShaping, bitDepth;
        std::array<float, numParameters> a, b;

        explicit Snapshot (const JucePlugin& p)
            : bypass (p.engineSettings.bypass), enaAB (p.enaAB), ditherType (p.engineSettings.ditherType),
              noiseShaping (p.engineSettings.noiseShaping), bitDepth (p.engineSettings.bitDepth), a (p.A_Buf), b (p.B_Buf) {}

        // Only the first four entries of each buffer are compared, because the fifth isn't part of
        // the saved text and a restored processor needn't match it. Floats must be exactly equal,
        // with no tolerance, since a restore is expected to lose nothing.
        bool operator== (const Snapshot& o) const
        {
            return bypass == o.bypass && enaAB == o.enaAB && ditherType == o.ditherType && noiseShaping == o.noiseShaping
                && bitDepth == o.bitDepth && std::equal (a.begin(), a.begin() + 4, o.a.begin()) && std::equal (b.begin(), b.begin() + 4, o.b.begin());
        }
    };

    /** A processor whose fields all differ from a fresh one's. */
    void giveEverySettingAValue (JucePlugin& p)
    {
        p.engineSettings.bypass = true;
        p.engineSettings.ditherType = 2;
        p.engineSettings.noiseShaping = 3;
        p.engineSettings.bitDepth = 1;
        p.enaAB = true;
        // One third has no exact binary form, so it shows whether enough digits are written to get
        // the same float back.
        p.A_Buf = { 1.0f, 0.5f, 1.0f / 3.0f, 0.0f, 1.0f };
        p.B_Buf = { 0.0f, 1.0f, 2.0f / 3.0f, 0.5f, 0.0f };
    }

    // The engine's indicator is cleared first, because the sync empties the editor's one once the
    // engine has nothing pending. Afterwards both read -1, so a later 5 can only come from the
    // call under test.
    void clearIndicators (JucePlugin& p)
    {
        p.engineSettings.change.clear();
        p.syncEditorChange();
    }

    class JucePluginState : public ::testing::Test
    {
    protected:
        // As a fixture member it is built before the test body runs and outlives every processor
        // created there.
        TemporaryHome home;     // each test starts without a defaults file
    };

    //==============================================================================
    TEST_F (JucePluginState, FreshProcessorSavesExactlyTheDefaultElement)
    {
        JucePlugin plugin;
        juce::MemoryBlock blob;
        plugin.getStateInformation (blob);

        EXPECT_EQ (bytesOf (blob), blobOf (freshStateText));
        // The 9 extra bytes are the four of the marker, the four of the length and the closing
        // zero.
        EXPECT_EQ (blob.getSize(), freshStateText.size() + 9);
    }

    TEST_F (JucePluginState, RestoringABlobReproducesEveryFieldAndTheSameBytes)
    {
        JucePlugin original;
        giveEverySettingAValue (original);
        juce::MemoryBlock blob;
        original.getStateInformation (blob);

        // This is the float nearest to one third, written with 19 decimals. Fewer digits could
        // still restore correctly but would change the saved bytes.
        EXPECT_NE (bytesOf (blob).find ("A_Buf2=\"0.3333333432674407959\""), std::string::npos);

        JucePlugin restored;
        clearIndicators (restored);
        restored.setStateInformation (blob.getData(), (int) blob.getSize());

        EXPECT_TRUE (Snapshot (restored) == Snapshot (original));
        EXPECT_EQ (restored.engineSettings.change.get(), 5);
        EXPECT_EQ (restored.getEditorChange(), 5);

        juce::MemoryBlock again;
        restored.getStateInformation (again);
        // Saving a restored state gives identical bytes, so repeated saving and loading can't make
        // the values drift.
        EXPECT_EQ (bytesOf (again), bytesOf (blob));
    }

    TEST_F (JucePluginState, BlobsThatDoNotFitChangeNothing)
    {
        const auto good = blobOf (freshStateText);
        std::string wrongMagic = good, zeroLength = good, truncated = good.substr (0, good.size() / 2);
        wrongMagic[3] = '?';
        std::memset (zeroLength.data() + 4, 0, 4);
        // The four bytes read as 2139062143 in either byte order, which is still positive as a
        // signed 32-bit number.
        std::memset (truncated.data() + 4, 0x7f, 4);   // a length far beyond the bytes, whose element is cut off

        // The first five cases break the header or the size: header without text, wrong marker,
        // zero length, cut-off text, no bytes at all. The last three have a correct header and
        // fail on their text: a foreign tag, an unclosed element, no element. Failure messages
        // count them from 0, so case 5 is the foreign tag.
        const std::string cases[] =
        {
            good.substr (0, 8), wrongMagic, zeroLength, truncated, std::string(),
            blobOf ("<Tenvaro fxBypass=\"0\"/>"), blobOf ("<1413764178 fxBypass=\"0\""), blobOf ("just text"),
        };

        for (size_t i = 0; i < std::size (cases); ++i)
        {
            JucePlugin plugin;
            giveEverySettingAValue (plugin);
            // Taken with non-default values in place, so a refused blob that reset the settings
            // would show up just like one that was partly applied.
            const Snapshot before (plugin);
            clearIndicators (plugin);

            plugin.setStateInformation (cases[i].data(), (int) cases[i].size());

            EXPECT_TRUE (Snapshot (plugin) == before) << "case " << i;
            EXPECT_EQ (plugin.engineSettings.change.get(), -1) << "case " << i;
            EXPECT_EQ (plugin.getEditorChange(), -1) << "case " << i;
        }
    }

    TEST_F (JucePluginState, AttributesAreReadByTheirOwnRulesAndMissingOnesKeepTheirValue)
    {
        struct Case { std::string attributes; bool bypass; int32_t ditherType; float a0; };
        // The expected values start from giveEverySettingAValue: bypass on, dither type 2, first A
        // entry 1. So 2.9 gives 2 because the fraction is cut off, and 1e300, which a double can
        // hold, is limited to the largest int32_t. In the last case the dither text lies below the
        // smallest double and becomes 0, while the A_Buf0 text means 10 to the power 399 and
        // becomes the largest float.
        const Case cases[] =
        {
            { "fxDitherType=\"1\"",                       true,  1, 1.0f },   // nothing else changes
            { "fxBypass=\"yes\" fxDitherType=\"2.9\"",    true,  2, 1.0f },
            { "fxBypass=\"on\"",                          false, 2, 1.0f },   // only 1, t, T, y, Y mean on
            { "fxBypass=\"true\" fxDitherType=\"-7\"",    true, -7, 1.0f },   // not range-checked
            { "fxDitherType=\"nan\" A_Buf0=\"inf\"",      true,  0, 0.0f },   // not numbers: read as 0
            { "fxDitherType=\"1e300\" A_Buf0=\"-1e300\"", true,  std::numeric_limits<int32_t>::max(), -std::numeric_limits<float>::max() },
            { "fxDitherType=\"-1e999\"",                  true,  std::numeric_limits<int32_t>::min(), 1.0f },
            // Too many digits for a double: their size decides, so "off" stays off.
            { "fxDitherType=\"0." + std::string (400, '0') + "1\" A_Buf0=\"1" + std::string (400, '0') + "e-1\"",
                                                          true,  0, std::numeric_limits<float>::max() },
        };

        for (const auto& c : cases)
        {
            JucePlugin plugin;
            giveEverySettingAValue (plugin);
            clearIndicators (plugin);

            const auto blob = blobOf ("<1413764178 " + c.attributes + "/>");
            plugin.setStateInformation (blob.data(), (int) blob.size());

            EXPECT_EQ (plugin.engineSettings.bypass.load(), c.bypass) << c.attributes;
            EXPECT_EQ (plugin.engineSettings.ditherType.load(), c.ditherType) << c.attributes;
            EXPECT_EQ (plugin.A_Buf[0], c.a0) << c.attributes;
            // No case names this attribute, so it must keep its 3.
            EXPECT_EQ (plugin.engineSettings.noiseShaping.load(), 3) << c.attributes;
            // Both indicators are marked even if no value changes: the second case ends with
            // bypass on and dither type 2, just as it began.
            EXPECT_EQ (plugin.engineSettings.change.get(), 5);
            EXPECT_EQ (plugin.getEditorChange(), 5);
        }
    }

    //==============================================================================
    struct Folder
    {
        // createTempFile only picks an unused name, so the constructor has to create the
        // directory. The destructor removes it with its contents, also when a failed ASSERT leaves
        // the test early.
        juce::File root = juce::File::createTempFile ("settings");
        Folder()    { root.createDirectory(); }
        ~Folder()   { root.deleteRecursively(); }
    };

    TEST_F (JucePluginState, TheFileChoosersShowWhatUsersAndTheirFilesKnow)
    {
        const std::pair<juce::String, juce::String> facts[] =
        {
            { JucePlugin::loadChooserTitle, "Open a settings file..." },
            { JucePlugin::saveChooserTitle, "Save settings to..." },
            { JucePlugin::settingsFilePattern(), "*.tdt" },
        };

        for (const auto& [actual, expected] : facts)
            EXPECT_EQ (actual, expected);
    }

    TEST_F (JucePluginState, SettingsFileNamesEndInTdt)
    {
        struct Case { const char* chosen; const char* saved; };
        // An existing ending is recognised in any mix of cases and kept as typed. Any other ending
        // is treated as part of the name, so .tdt is appended and never replaces it: my.mix
        // becomes my.mix.tdt.
        const Case cases[] = { { "mix", "mix.tdt" }, { "mix.tdt", "mix.tdt" }, { "mix.TDT", "mix.TDT" },
                               { "mix.Tdt", "mix.Tdt" }, { "mix.txt", "mix.txt.tdt" }, { "my.mix", "my.mix.tdt" } };

        // Only supplies an absolute path; the test compares names and needs no such folder on
        // disk.
        const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("music");

        for (const auto& c : cases)
            EXPECT_EQ (JucePlugin::settingsFileFor (folder.getChildFile (c.chosen)), folder.getChildFile (c.saved)) << c.chosen;
    }

    TEST_F (JucePluginState, SavedSettingsLoadBackAndMatchTheSessionBlob)
    {
        Folder folder;
        const auto target = folder.root.getChildFile ("a.tdt");
        target.replaceWithText (std::string (5000, 'x'));   // an older, longer file is replaced completely

        JucePlugin original;
        giveEverySettingAValue (original);
        // Saved under "a" without an ending, so this also shows that saving goes through the
        // naming rule and lands in a.tdt.
        ASSERT_TRUE (original.saveSettingsTo (folder.root.getChildFile ("a")));

        juce::MemoryBlock blob, saved;
        original.getStateInformation (blob);
        ASSERT_TRUE (target.loadFileAsData (saved));
        EXPECT_EQ (bytesOf (saved), bytesOf (blob));
        // A single file means that neither a plain "a" nor a temporary file was left beside the
        // target.
        EXPECT_EQ (folder.root.getNumberOfChildFiles (juce::File::findFiles), 1);

        JucePlugin loaded;
        clearIndicators (loaded);
        EXPECT_EQ (loaded.loadSettingsFrom (target), JucePlugin::SettingsLoad::applied);
        EXPECT_TRUE (Snapshot (loaded) == Snapshot (original));
        EXPECT_EQ (loaded.engineSettings.change.get(), 5);
        EXPECT_EQ (loaded.getEditorChange(), 5);
    }

    // Separates two refusals: notSettings for a file that was read but holds no valid state,
    // unreadable for a path that can't be read as a file. The split literals below keep two
    // question marks and a bracket from forming a trigraph, which compilers before C++17 may
    // replace with a brace.
    TEST_F (JucePluginState, FilesThatAreNotSettingsAreIgnored)
    {
        Folder folder;
        const auto small = folder.root.getChildFile ("small.tdt");
        // Exactly eight bytes: the right marker and a length field, but no text after them.
        small.replaceWithText ("VC2!1234");
        const auto other = folder.root.getChildFile ("other.tdt");
        other.replaceWithText ("RIFF1234 and then some more bytes");

        JucePlugin plugin;
        giveEverySettingAValue (plugin);
        const Snapshot before (plugin);
        clearIndicators (plugin);

        EXPECT_EQ (plugin.loadSettingsFrom (small), JucePlugin::SettingsLoad::notSettings);
        EXPECT_EQ (plugin.loadSettingsFrom (other), JucePlugin::SettingsLoad::notSettings);

        // Text that is not UTF-8, bare or inside a blob whose element is otherwise sound.
        const std::string notUtf8[] =
        {
            "<?" "?><PROPERTIEs><?" "?>\xC0", "<?<?xml\xFF", blobOf ("<?" "?><PROPERTIEs><?" "?>\xC0"), blobOf ("<?<?xml\xFF"),
            blobOf ("<1413764178 fxDitherType=\"2\" A_Buf0=\"\xC0\"/>"),
        };

        for (const auto& bytes : notUtf8)
        {
            const auto file = folder.root.getChildFile ("bad.tdt");
            ASSERT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));
            EXPECT_EQ (plugin.loadSettingsFrom (file), JucePlugin::SettingsLoad::notSettings) << bytes;
        }
        EXPECT_EQ (plugin.loadSettingsFrom (folder.root.getChildFile ("missing.tdt")), JucePlugin::SettingsLoad::unreadable);
        EXPECT_EQ (plugin.loadSettingsFrom (folder.root), JucePlugin::SettingsLoad::unreadable);
        // One processor goes through all the loads above, so a change made by any of them is
        // caught here.
        EXPECT_TRUE (Snapshot (plugin) == before);
        EXPECT_EQ (plugin.engineSettings.change.get(), -1);
    }

    /** A settings file is one state blob in a regular file: a FIFO (which would
        wait for a writer), /dev/zero or a link to it (which never end), and a file
        larger than the largest readable blob are refused unread, as an unreadable
        file is. Each load runs in a watched child, so that a regression fails the
        test instead of hanging it or filling the memory.
    */
    TEST_F (JucePluginState, SettingsAreReadOnlyFromRegularFilesOfAStatesSize)
    {
        Folder folder;
        const auto file = [&] (const char* name) { return folder.root.getChildFile (name); };
        const auto settings = blobOf ("<1413764178 fxDitherType=\"1\"/>");
        // The 30 is the length of the element without its padding, 28 characters before the spaces
        // and 2 after, so the text is exactly largestText long.
        const auto largest = blobOf ("<1413764178 fxDitherType=\"1\"" + std::string ((size_t) StateBlob::largestText - 30, ' ') + "/>");
        // Starts with a complete valid blob and is one byte over the limit, so its size is the
        // reason for the refusal.
        const auto tooLarge = settings + std::string ((size_t) StateBlob::largestBlob + 1 - settings.size(), 'x');

        ASSERT_EQ (largest.size(), (size_t) StateBlob::largestBlob);
        ASSERT_TRUE (file ("largest.tdt").replaceWithData (largest.data(), largest.size()));
        ASSERT_TRUE (file ("too large.tdt").replaceWithData (tooLarge.data(), tooLarge.size()));
        ASSERT_TRUE (TestPlatform::makeFifo (file ("fifo.tdt").getFullPathName().toStdString()));
        ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (file ("zero.tdt"), false));

        const struct { juce::File file; JucePlugin::SettingsLoad expected; } cases[] =
        {
            { file ("largest.tdt"),     JucePlugin::SettingsLoad::applied },
            { file ("too large.tdt"),   JucePlugin::SettingsLoad::unreadable },
            { file ("fifo.tdt"),        JucePlugin::SettingsLoad::unreadable },
            { juce::File ("/dev/zero"), JucePlugin::SettingsLoad::unreadable },
            { file ("zero.tdt"),        JucePlugin::SettingsLoad::unreadable },
        };

        JucePlugin plugin;

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.file.getFullPathName());
            const auto outcome = WatchedChild::run ([&]
            {
                const auto loaded = plugin.loadSettingsFrom (c.file);
                const auto ditherType = plugin.engineSettings.ditherType.load();
                // The child reports through its exit code, 0 when both the result and the dither
                // type fit. The refused cases expect dither type 0 although the first case applied
                // 1, which relies on a child's changes not reaching the plugin out here.
                return loaded == c.expected && ditherType == (loaded == JucePlugin::SettingsLoad::applied ? 1 : 0) ? 0 : 1;
            });

            EXPECT_EQ (outcome, "exit 0");
        }
    }

    TEST_F (JucePluginState, AFailedSaveSaysSoAndLeavesTheEarlierFileIntact)
    {
        Folder folder;
        const auto target = folder.root.getChildFile ("keep.tdt");
        const std::string earlier (300, 'k');
        target.replaceWithText (earlier);

        JucePlugin plugin;

        // A file size limit makes the write itself fail, whoever runs the test.
        auto limit = std::make_unique<TestPlatform::FileSizeLimit> (64);
        // Without the limit in force the save would succeed and the test would prove nothing. Even
        // a fresh state is well over 64 bytes, so it can't be written whole.
        ASSERT_TRUE (limit->applied);
        const auto saved = plugin.saveSettingsTo (target);
        // Lifted before the checks, so that nothing but the save runs under the limit.
        limit.reset();

        EXPECT_FALSE (saved);
        EXPECT_EQ (target.loadFileAsString().toStdString(), earlier);
        // The failed save must not leave a partly written file next to the earlier one either.
        EXPECT_EQ (folder.root.getNumberOfChildFiles (juce::File::findFiles), 1);

        EXPECT_FALSE (plugin.saveSettingsTo (folder.root.getChildFile ("no/such/folder/x.tdt")));
    }
}
