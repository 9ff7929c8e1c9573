// Process instances of the test module's DSP type, reached as the host engine
// reaches them: through the routine selectors, the DSP manager and the pointers it
// was handed.

#include "PlugInModuleHost.h"
#include "TestModuleFixture.h"
#include "abi/FourCharCode.h"
#include "abi/SFicPlugInSpec.h"
#include "abi/IProcess.h"
#include "abi/IProcessType.h"

#include "dsp_manager/DSPManagerSimulation.h"
#include "host_engine/HostEngineSimulation.h"
#include "host_extension/HostExtensionSimulation.h"

#include "ResourceBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
    using Log = std::vector<std::string>;
    using Bytes = std::vector<uint8_t>;

    constexpr uint32_t kType = static_cast<uint32_t> (FourCC ("tstd"));
    // The status that selectors 20, 40 and 45 give for an id without an instance. Selectors 120
    // and 129 answer 0 instead.
    constexpr int32_t kNoInstance = -7126;
    // Control numbers start at 1, so the tests use 0 and 3 as the unknown ones on either side of
    // these two.
    constexpr int32_t kBypass = 1;
    constexpr int32_t kMode = 2;

    /** The instances' shared-data names start with the effect group's settings path. */
    const std::string kBaseName = "Plug-Ins/Tenvaro Test/Tenvaro Test Group/66051";

    /** Records {key 2, count 3, entries 1..6} and {key 1, count 10, entries 11..20}. */
    const Bytes kPcTLTable = BigEndian16 ({ 2, 3, 6, 1, 2, 3, 4, 5, 6,
                                          1, 10, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 0 });

    // Each test calls load first, naming the services it wants the host to offer; the module is
    // set up and opened there.
    class InstanceModuleTest : public TestModuleFixture
    {
    protected:
        InstanceModuleTest() : TestModuleFixture (kType) {}

        void load (bool withSharedData = true, bool withManager = true)
        {
            PlugInModuleHost::Setup setup;
            setup.hasSharedDataService = withSharedData;
            setup.hasDSPManager = withManager;
            // The two tables differ in their names. The one named tsta has a first record with
            // count 1, so the count 3 that the tests expect can only come from the table named
            // tstd.
            setup.resources = { { static_cast<uint32_t> (FourCC ("PcTL")), 128, kPcTLTable, "tstd" },
                                { static_cast<uint32_t> (FourCC ("PcTL")), 129, BigEndian16 ({ 1, 1, 1, 5, 0 }), "tsta" } };
            loadModule (setup);
            // A failing ASSERT leaves only load, not the test that called it.
            ASSERT_EQ (host->Open(), 0);
        }

        std::string controlName (int32_t id, int32_t control)
        {
            // Starts as "x", so an empty answer for an unknown control shows that the selector
            // wrote an empty string and did not leave the buffer alone.
            char name[32] { 'x', 0 };
            EXPECT_EQ (host->Call<44> (kType, id, control, name), 0);
            return name;
        }
    };

    //==============================================================================
    TEST_F (InstanceModuleTest, IdsAreTheSmallestFreeAndBadIdsTouchNothing)
    {
        load();
        // A braced list is evaluated from left to right, so the three creations happen in the
        // order written. An argument list in parentheses would not promise that.
        EXPECT_EQ ((std::vector<int32_t> { create(), create(), create() }), (std::vector<int32_t> { 1, 2, 3 }));
        EXPECT_EQ (remove (2), 0);
        EXPECT_EQ (create(), 2);
        EXPECT_EQ (create(), 4);

        // The ids 1 to 4 are live here, so 5 is the first one past them. The value -7126 is the
        // error status itself, as a caller might pass it on by mistake.
        for (const int32_t bad : { 0, -1, 5, -7126 })
        {
            // Patterns that a selector would hardly produce, so that the checks below notice any
            // write to the outputs for a bad id.
            int32_t word = 0x5A5A;
            int16_t count = 0x5A5;
            EXPECT_EQ (host->Call<45> (kType, bad, kMode, &word), kNoInstance) << bad;
            EXPECT_EQ (host->Call<40> (kType, bad, &count), kNoInstance) << bad;
            EXPECT_EQ (host->Call<20> (kType, bad), kNoInstance) << bad;
            EXPECT_EQ (host->Call<120> (kType, bad, static_cast<uint32_t> (FourCC ("PcTL")), int16_t { 8 }), 0) << bad;
            EXPECT_EQ (host->Call<129> (kType, bad, static_cast<uint32_t> (FourCC ("PcTL")), int16_t { 8 }), 0) << bad;
            EXPECT_EQ (word, 0x5A5A);
            EXPECT_EQ (count, 0x5A5);
        }

        for (const int32_t id : { 1, 2, 3, 4 })
            EXPECT_EQ (remove (id), 0);
    }

    TEST_F (InstanceModuleTest, TheControlSelectorsAnswerForTheTwoControls)
    {
        load();
        const auto id = create();
        int16_t count = 0;
        EXPECT_EQ (host->Call<40> (kType, id, &count), 0);
        EXPECT_EQ (count, 2);

        EXPECT_EQ (controlName (id, kBypass), "Bypass");
        EXPECT_EQ (controlName (id, kMode), "Mode");
        EXPECT_EQ (controlName (id, 0), "");
        EXPECT_EQ (controlName (id, 3), "");

        // Unknown controls are no error: the calls still return 0 and fill the outputs with zeros
        // and an empty name. Bypass defaults to the lowest int32_t, and Mode to 0, the middle of
        // the range.
        struct Case { int32_t control; int32_t steps; int32_t value; int16_t automatable; const char* shortName; };
        const Case cases[] =
        {
            { kBypass, 2, INT32_MIN, 1, "Byp" },
            { kMode,   5, 0,         1, "Md" },
            { 0,       0, 0,         0, "" },
            { 3,       0, 0,         0, "" },
        };

        for (const auto& c : cases)
        {
            // The outputs start at -1, so the zeros expected for the unknown controls must have
            // been written by the selectors.
            int32_t steps = -1;
            int32_t defaultValue = -1;
            int16_t automatable = -1;
            int16_t word = -1;
            // Four letters are in place before the call. With length 3 the selector must put "Byp"
            // and its own terminator at index 3; without that terminator the string would read
            // "Bypx".
            char name[8] { 'x', 'x', 'x', 'x', 0 };
            EXPECT_EQ (host->Call<42> (kType, id, c.control, &steps), 0);
            EXPECT_EQ (host->Call<109> (kType, id, c.control, &defaultValue), 0);
            EXPECT_EQ (host->Call<41> (kType, id, c.control, &automatable), 0);
            const SControlSpecifier specifier { kType, id, c.control };
            EXPECT_EQ (host->Call<131> (&specifier, name, 3, uint32_t { 0 }, &word), 0);
            EXPECT_EQ (steps, c.steps) << c.control;
            EXPECT_EQ (value (id, c.control), c.value) << c.control;
            EXPECT_EQ (defaultValue, c.value) << c.control;
            EXPECT_EQ (automatable, c.automatable) << c.control;
            EXPECT_EQ (std::string (name), c.shortName) << c.control;
            EXPECT_EQ (word, 0);
        }

        // The host's length 131 means 31; a negative length writes nothing.
        char text[40] = "untouched";
        const SControlSpecifier mode { kType, id, kMode };
        // The value 1073741823 lies three quarters of the way up the int32_t range. Over the five
        // steps 0 to 4 that is step 3, hence the text "3".
        EXPECT_EQ (host->Call<90> (&mode, 1073741823, text, 131), 0);
        EXPECT_EQ (std::string (text), "3");
        EXPECT_EQ (host->Call<90> (&mode, 0, text, -4), 0);
        EXPECT_EQ (std::string (text), "3");

        int32_t changes = -1;
        EXPECT_EQ (host->Call<99> (kType, id, kMode, 2147483647), 0);
        // Control 7 does not exist, yet setting it answers 0 like the others.
        EXPECT_EQ (host->Call<99> (kType, id, 7, 0), 0);
        EXPECT_EQ (host->Call<110> (kType, id, &changes), 0);
        EXPECT_EQ (changes, 2);
        EXPECT_EQ (value (id, kMode), 2147483647);

        // Each number is different, so a field that was dropped or swapped on the way in or out
        // shows up in the byte comparison.
        SFicPlugInSpec spec { 1, 2, 3, { 4, 5, 6, 7, 8, 9, 10, 11, 12, 13 } };
        SFicPlugInSpec back {};
        EXPECT_EQ (host->Call<139> (kType, id, &spec), 0);
        EXPECT_EQ (host->Call<140> (kType, id, &back), 0);
        EXPECT_EQ (std::memcmp (&spec, &back, sizeof (spec)), 0);
        EXPECT_EQ (remove (id), 0);
    }

    // The tables are read once for the type and not once per instance: the first creation makes
    // ten lookups and the second adds none. Eight of the ten names have no resource at all in this
    // setup besides PcTL's own, and creation succeeds all the same.
    TEST_F (InstanceModuleTest, TheFirstCreationReadsTheTenControllerTablesInOrder)
    {
        load();
        const auto id = create();

        EXPECT_EQ (HostExtensionSimulation::GetNamedLookups(),
                   (Log { "PgTL tstd", "MkTL tstd", "PcTL tstd", "FrTL tstd", "HgTL tstd",
                          "DgEQ tstd", "DgCP tstd", "DgGT tstd", "BkCS tstd", "BkSF tstd" }));
        // No resource is held once creation is done, and the page queries below still get their
        // answers from the tables.
        EXPECT_EQ (HostExtensionSimulation::GetHeldResourceCount(), 0u);

        const auto second = create();
        EXPECT_EQ (HostExtensionSimulation::GetNamedLookups().size(), 10u);

        const auto pcTL = static_cast<uint32_t> (FourCC ("PcTL"));
        const auto mkTL = static_cast<uint32_t> (FourCC ("MkTL"));
        // Worked from kPcTLTable: two slots match the record with key 2, whose count is 3, so
        // there are 3 pages. Eight slots match no key, so the 10 entries of the key-1 record are
        // spread 8 to a page, which leaves 2 over and makes 2 pages. The last field is 1 for 2 and
        // -1, and 0 where the pages had to be worked out or there are none.
        struct Case { uint32_t controller; int16_t slots; int32_t pages; int32_t has; };
        const Case cases[] =
        {
            { pcTL, 2,  3,  1 },   // the record for two slots: one key per page
            { pcTL, -1, 3,  1 },   // the first record's count
            { pcTL, 8,  2,  0 },   // no record for 8: the key-1 record, 8 of its 10 per page
            { pcTL, 0,  -1, 0 },   // no slots: no division
            { pcTL, -3, -1, 0 },
            { mkTL, 8,  -1, 0 },   // no table at all
        };

        for (const auto& c : cases)
        {
            EXPECT_EQ (host->Call<120> (kType, id, c.controller, c.slots), c.pages) << c.slots;
            EXPECT_EQ (host->Call<129> (kType, id, c.controller, c.slots), c.has) << c.slots;
        }

        EXPECT_EQ (remove (id), 0);
        EXPECT_EQ (remove (second), 0);
    }

    //==============================================================================
    TEST_F (InstanceModuleTest, TheDSPManagerRegistersOnCreationAndUnregistersOnDeletion)
    {
        load();
        const auto id = create();
        // Read while the instance is alive, because the name is needed for the log comparison
        // after the process has gone.
        const auto registered = DSPManagerSimulation::GetRegisteredProcesses();
        ASSERT_EQ (registered.size(), 1u);
        const auto name = DSPManagerSimulation::Name (registered[0]);

        EXPECT_EQ (remove (id), 0);
        // The process is registered before it is activated, and deletion undoes the two steps in
        // reverse order. The comparison covers the whole log, so an extra call would fail it as
        // well.
        EXPECT_EQ (DSPManagerSimulation::GetLog(),
                   (Log { "register " + name, "activate " + name, "deactivate " + name, "unregister " + name }));
        EXPECT_TRUE (DSPManagerSimulation::GetRegisteredProcesses().empty());
        EXPECT_EQ (DSPManagerSimulation::GetOutstandingReferences(), 0);
    }

    TEST_F (InstanceModuleTest, AFailedRegistrationLeavesNoInstanceBehind)
    {
        load();
        // Taken before the failing creations, to compare with what is left after them.
        const auto reservedBefore = HostEngineSimulation::GetReservedNames();

        DSPManagerSimulation::SetStatus ("activate", -5);
        int32_t id = 0;
        EXPECT_EQ (host->Call<19> (kType, &id), -5);
        const auto log = DSPManagerSimulation::GetLog();
        // Three entries and no "deactivate": an activation that failed is not undone, but the
        // registration before it is.
        ASSERT_EQ (log.size(), 3u);
        EXPECT_EQ (log[0].substr (0, 9), "register ");
        EXPECT_EQ (log[1].substr (0, 9), "activate ");
        // Both "register " and "activate " are nine characters long, so the text from index 9 is
        // the process name. The process unregistered must be the one that was registered.
        EXPECT_EQ (log[2], "unregister " + log[0].substr (9));

        // Activation works again before registration is made to fail, so the -6 can only come from
        // the register step.
        DSPManagerSimulation::SetStatus ("activate", 0);
        DSPManagerSimulation::SetStatus ("register", -6);
        EXPECT_EQ (host->Call<19> (kType, &id), -6);

        EXPECT_EQ (HostEngineSimulation::GetReservedNames(), reservedBefore);
        EXPECT_EQ (HostEngineSimulation::GetLiveSharedDataObjectCount(), 0);
        EXPECT_EQ (host->Call<20> (kType, 1), kNoInstance);

        DSPManagerSimulation::SetStatus ("register", 0);
        // Getting id 1 shows that neither failed creation kept an id for itself.
        EXPECT_EQ (create(), 1);
        EXPECT_EQ (remove (1), 0);
    }

    TEST_F (InstanceModuleTest, WithoutADSPManagerCreationFailsCleanly)
    {
        load (true, false);
        int32_t id = 0;
        EXPECT_EQ (host->Call<19> (kType, &id), -7080);
        EXPECT_EQ (host->Call<20> (kType, 1), kNoInstance);
        // Only the module's own root name is left, so the failed creation holds no names for the
        // instance.
        EXPECT_EQ (HostEngineSimulation::GetReservedNames(), (Log { "Plug-Ins" }));

        // The manager is looked for again after the module was closed and opened.
        EXPECT_EQ (host->Close(), 0);
        DSPManagerSimulation::SetAvailable (true);
        ASSERT_EQ (host->Open(), 0);
        EXPECT_EQ (create(), 1);
        EXPECT_EQ (remove (1), 0);
    }

    TEST_F (InstanceModuleTest, TheProcessAndTypeFacesAnswerTheirTwoIdentifiers)
    {
        load();
        const auto id = create();
        auto* process = DSPManagerSimulation::GetRegisteredProcesses().at (0);

        void* first = nullptr;
        void* second = nullptr;
        EXPECT_EQ (process->QueryInterface (IID_IProcess, &first), 0);
        EXPECT_EQ (process->QueryInterface (IID_IProcess2, &second), 0);
        EXPECT_EQ (first, static_cast<void*> (process));
        EXPECT_EQ (second, first);
        // Each successful query adds a reference, and the three releases below return those of the
        // two queries and of this call. One reference remains, which belongs to the living
        // instance and must not be released here.
        EXPECT_EQ (process->AddRef(), 4);   // creation, two queries, this one
        process->Release();
        process->Release();
        process->Release();

        // Starts as a non-null pointer, so the check for null shows that a refused query clears
        // the output. The status 0x80004002 is COM's E_NOINTERFACE.
        void* other = &first;
        EXPECT_EQ (process->QueryInterface (IID_IProcessType, &other), static_cast<int32_t> (0x80004002u));
        EXPECT_EQ (other, nullptr);

        auto* type = process->GetOwnerType();
        ASSERT_NE (type, nullptr);
        EXPECT_EQ (type->QueryInterface (IID_IProcessType, &first), 0);
        EXPECT_EQ (type->QueryInterface (IID_IProcessType2, &second), 0);
        EXPECT_EQ (first, static_cast<void*> (type));
        EXPECT_EQ (second, first);
        // The count of 4 includes two queries and this call, so one reference existed before them.
        // After three releases it is back at that one.
        EXPECT_EQ (type->AddRef(), 4);
        type->Release();
        type->Release();
        type->Release();

        int32_t typeId = 0;
        EXPECT_EQ (type->GetTypeID (&typeId), 0);
        EXPECT_EQ (static_cast<uint32_t> (typeId), kType);
        EXPECT_EQ (type->QueryInterface (IID_IProcess, &other), static_cast<int32_t> (0x80004002u));
        EXPECT_EQ (other, nullptr);
        EXPECT_EQ (remove (id), 0);
    }

    //==============================================================================
    TEST_F (InstanceModuleTest, APostedValueIsTouchedSetAndReleased)
    {
        load();
        const auto id = create();
        void* modeId = nullptr;
        void* rootName = nullptr;
        // The selectors return a name id through a pointer-sized output. The number is the
        // pointer's value itself, so it is cast back and must not be dereferenced.
        EXPECT_EQ (host->Call<86> (kType, id, kMode, &modeId), 0);
        EXPECT_EQ (host->Call<85> (kType, id, &rootName), 0);
        const auto mode = static_cast<int32_t> (reinterpret_cast<intptr_t> (modeId));
        // Ids start at 1 but the shared names count from 0, so the first instance, with id 1, is
        // called Inst0.
        EXPECT_EQ (mode, HostEngineSimulation::GetNameId (kBaseName + "/Inst0/Mode"));
        EXPECT_EQ (reinterpret_cast<intptr_t> (rootName), HostEngineSimulation::GetNameId (kBaseName + "/Inst0"));

        // Drops what creation may have sent, so that the four tokens counted below come from the
        // one call of selector 46.
        HostEngineSimulation::ClearDispatchedTokens();
        EXPECT_EQ (host->Call<46> (kType, id, kMode, 0x11223344), 0);
        const auto tokens = HostEngineSimulation::GetDispatchedTokens();
        ASSERT_EQ (tokens.size(), 4u);

        // Builds the fixed part of a token: nine 32-bit words, 36 bytes, followed by a length byte
        // and a zero byte, 38 in all. The length counts the whole token, so it is 38 with no data,
        // 42 with a four-byte value and 44 with six bytes of touch data. The target appears twice,
        // as the first and the sixth word.
        const auto header = [] (int32_t target, const char* command, const char* kind, uint8_t length)
        {
            // Words are laid out with the low byte first, whatever the byte order of the machine
            // running the test.
            const auto word = [] (uint32_t v) { return Bytes { uint8_t (v), uint8_t (v >> 8), uint8_t (v >> 16), uint8_t (v >> 24) }; };
            Bytes bytes;

            // FourCC is given an array of five characters, but the parameters are plain pointers.
            // The cast restores the array type, which holds only because each text passed in is a
            // literal of four characters and a terminator.
            for (const auto v : { uint32_t (target), uint32_t (FourCC (*reinterpret_cast<const char (*)[5]> (command))),
                                  uint32_t (FourCC (*reinterpret_cast<const char (*)[5]> (kind))), 0x4447444Eu,
                                  uint32_t (FourCC ("Ctrl")), uint32_t (target), 0u, 0u, 0u })
            {
                const auto w = word (v);
                bytes.insert (bytes.end(), w.begin(), w.end());
            }

            bytes.push_back (length);
            bytes.push_back (0);
            return bytes;
        };

        const auto root = HostEngineSimulation::GetNameId ("Plug-Ins");
        auto touch = header (mode, "SETV", "CTCH", 44);
        touch.insert (touch.end(), { 1, 0, 1, 0, 0, 0 });
        // This one is addressed to the root name Plug-Ins and not to the control, and it carries
        // no data after the header.
        auto giac = header (root, "SETV", "GIAC", 38);
        auto set = header (mode, "SETV", "CAVL", 42);
        // The posted value 0x11223344 with its low byte first.
        set.insert (set.end(), { 0x44, 0x33, 0x22, 0x11 });
        auto release = header (mode, "SETV", "CTCH", 44);
        // The same as the touch token except for the first data byte, which is 1 for the touch and
        // 0 for the release.
        release.insert (release.end(), { 0, 0, 1, 0, 0, 0 });

        // The order is part of the check: the value is sent between the touch and the release of
        // the control.
        EXPECT_EQ (tokens[0], touch);
        EXPECT_EQ (tokens[1], giac);
        EXPECT_EQ (tokens[2], set);
        EXPECT_EQ (tokens[3], release);
        EXPECT_EQ (remove (id), 0);
    }

    TEST_F (InstanceModuleTest, IdleAnswersAValueRequestAndGivesEveryTokenBack)
    {
        load();
        const auto id = create();
        EXPECT_EQ (host->Call<99> (kType, id, kMode, 1073741823), 0);
        const auto mode = HostEngineSimulation::GetNameId (kBaseName + "/Inst0/Mode");

        Bytes request (56, 0);
        // Writes a word with its low byte first, at offset 0 for the target name, 4 for the
        // command and 8 for the kind. The remaining bytes of the request stay zero.
        const auto put = [&request] (size_t at, uint32_t v) { for (int i = 0; i < 4; ++i) request[at + size_t (i)] = uint8_t (v >> (8 * i)); };
        put (0, uint32_t (mode));
        put (4, uint32_t (FourCC ("GETV")));
        put (8, uint32_t (FourCC ("CAVL")));
        HostEngineSimulation::QueueIncomingToken (request);
        // The second request differs only in its command, which has no meaning to the instance. It
        // must bring no answer, but it still has to be given back to the host.
        put (4, uint32_t (FourCC ("XXXX")));
        HostEngineSimulation::QueueIncomingToken (request);

        HostEngineSimulation::ClearDispatchedTokens();
        HostExtensionSimulation::SetTicks (1000, 0);
        EXPECT_EQ (host->Call<3> (kType, id, nullptr), 0);

        const auto tokens = HostEngineSimulation::GetDispatchedTokens();
        ASSERT_EQ (tokens.size(), 1u);
        // The words CURV and CAVL read backwards here, because their low byte comes first.
        EXPECT_EQ (Bytes (tokens[0].begin() + 4, tokens[0].begin() + 12), (Bytes { 'V', 'R', 'U', 'C', 'L', 'V', 'A', 'C' }));
        // The data follows the 38-byte header. The value 1073741823 is 0x3FFFFFFF, which gives the
        // bytes FF FF FF 3F.
        EXPECT_EQ (Bytes (tokens[0].begin() + 38, tokens[0].end()), (Bytes { 0xFF, 0xFF, 0xFF, 0x3F }));
        // Both tokens have been returned, the answered one and the unknown one, and none is still
        // out.
        EXPECT_EQ (HostEngineSimulation::GetTokensGivenBack(), 2);
        EXPECT_EQ (HostEngineSimulation::GetTokensHandedOut(), 0);
        EXPECT_EQ (HostEngineSimulation::GetPersonalityIdleCount(), 1);
        EXPECT_EQ (remove (id), 0);
    }

    TEST_F (InstanceModuleTest, WithoutSharedDataNothingIsSentOrDrained)
    {
        // With no shared data service the value posted by selector 46 is still set in the control
        // itself, which the next lines check.
        load (false);
        const auto id = create();
        EXPECT_EQ (host->Call<46> (kType, id, kMode, 5), 0);
        EXPECT_EQ (value (id, kMode), 5);
        EXPECT_EQ (host->Call<3> (kType, id, nullptr), 0);

        // Points to itself to begin with, so the null expected below must have been written by the
        // selector.
        void* sdsId = &sdsId;
        EXPECT_EQ (host->Call<86> (kType, id, kMode, &sdsId), 0);
        EXPECT_EQ (sdsId, nullptr);
        EXPECT_TRUE (HostEngineSimulation::GetDispatchedTokens().empty());
        EXPECT_EQ (HostEngineSimulation::GetPersonalityIdleCount(), 0);
        EXPECT_EQ (remove (id), 0);
    }

    TEST_F (InstanceModuleTest, TheInstanceReservesItsNamesAndListeners)
    {
        load();
        const auto id = create();
        EXPECT_EQ (HostEngineSimulation::GetReservedNames(),
                   (Log { "Plug-Ins", kBaseName + "/Inst0", kBaseName + "/Inst0/Bypass",
                          kBaseName + "/Inst0/Mode" }));

        const auto listeners = HostEngineSimulation::GetListeners();
        // Three listeners for each of the two controls. The loop below looks at the first three,
        // which belong to Bypass.
        ASSERT_EQ (listeners.size(), 6u);
        const auto bypass = std::to_string (HostEngineSimulation::GetNameId (kBaseName + "/Inst0/Bypass"));
        // The command and kind of each listener in the order they are created: a current value, a
        // request for the value, and a third set of its own kind.
        const auto kinds = std::vector<std::pair<std::string, std::string>> { { "CURV", "CAVL" }, { "GETV", "CAVL" }, { "SETV", "CHIL" } };

        for (size_t i = 0; i < 3; ++i)
        {
            auto attributes = HostEngineSimulation::GetListenerAttributes (listeners[i]);
            ASSERT_EQ (attributes.size(), 10u);
            EXPECT_EQ (attributes[0], "name " + bypass);
            EXPECT_EQ (attributes[1], "type " + kinds[i].first);
            EXPECT_EQ (attributes[2], "subtype " + kinds[i].second);
            EXPECT_EQ (Log (attributes.begin() + 3, attributes.begin() + 6), (Log { "goal 0", "critical 0", "latest 1" }));
            // Only the start of the two task entries is compared, since the rest differs from run
            // to run or is unknown to the test.
            EXPECT_EQ (attributes[6].substr (0, 11), "task value ");
            EXPECT_EQ (attributes[7].substr (0, 5), "task ");
            EXPECT_EQ (Log (attributes.begin() + 8, attributes.end()), (Log { "protocol Ctrl", "manufacturer 0x4447444E" }));
        }

        EXPECT_EQ (remove (id), 0);
        // Deleting the instance gives back its three names. The root name belongs to the module
        // and stays reserved.
        EXPECT_EQ (HostEngineSimulation::GetReservedNames(), (Log { "Plug-Ins" }));
        EXPECT_TRUE (HostEngineSimulation::GetListeners().empty());
    }
}
