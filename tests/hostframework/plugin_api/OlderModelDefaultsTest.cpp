/*
 * Pins down the fixed answers of the older plug-in model, for ordinary objects and for the default
 * objects that their group and type hand out. The first test collects deferred calls with their
 * expected values in one table and runs them at the end, so a failure names the class and
 * operation and the remaining rows still run. Where a call also writes through pointers, the row
 * adds the written values to the status or answers them alone, so one number covers both. The
 * second test sends text operations through a shared buffer.
 */
#include "plugin_api/CPlugInGroup.h"
#include "plugin_api/CPlugInInput.h"

#include "RecordingRegistry.h"

#include <cstring>
#include <functional>
#include <string>
#include <tuple>

namespace
{
    // Adds nothing of its own. The base installs the host callback before a test body builds its
    // objects and removes it after they are destroyed.
    class OlderModelDefaultsTest : public RecordingRegistryTest {};

    /** What every operation that only answers answers: statuses, false (0) and true
        (1), the values some answer, on each class of the older model and on the
        default object that stands in for it.
    */
    TEST_F (OlderModelDefaultsTest, EveryOperationAnswersItsDefault)
    {
        // Each object is built after the one it points to. Locals are destroyed in reverse order,
        // so the group outlives the type, and the plug-in outlives its port, control and user
        // interface.
        CPlugInGroup group (0x6100);
        auto& defaultType = *group.GetDefaultType();
        CPlugInType type (&group);
        CPlugIn plain (SPlugInIdentity {});
        auto& defaultPlugIn = *type.GetDefaultPlugIn();
        CPlugInInput port (&plain, 1);
        // Kept as a reference, because the loops below recognise a default object by its address;
        // a copy would not match and would lose its derived class.
        auto& defaultPort = type.GetDefaultPort();
        CSNPlugInControl control (&plain);
        auto& defaultControl = type.GetDefaultControl();
        CPlugInUserInterface userInterface (&plain);
        auto& defaultUserInterface = type.GetDefaultUserInterface();
        HostSlot request[] = { 9 };

        // Each result is widened to int64_t so that one table can hold statuses, truth values and
        // written words. The operation number serves only the failure message.
        struct Row { std::string object; int operation; std::function<int64_t()> call; int64_t expected; };
        std::vector<Row> rows;

        // Adds one row for each of the two plug-ins. Calling through a pointer to a virtual member
        // still picks the override of the object's own class, so the same op can give two answers.
        // It is captured by value because the parameter is gone by the time the rows run.
        const auto plugInRow = [&] (int n, int32_t (CPlugIn::*op) (HostSlot, HostSlot), int32_t plainStatus, int32_t defaultStatus)
        {
            rows.push_back ({ "CPlugIn", n, [&plain, op] { return (plain.*op) (0, 0); }, plainStatus });
            rows.push_back ({ "CDefaultPlugIn", n, [&defaultPlugIn, op] { return (defaultPlugIn.*op) (0, 0); }, defaultStatus });
        };

        // Operations that answer 0 on both objects.
        for (const auto& [n, op] : std::vector<std::pair<int, int32_t (CPlugIn::*) (HostSlot, HostSlot)>> {
                 { 12, &CPlugIn::Operation12 }, { 13, &CPlugIn::Operation13 }, { 16, &CPlugIn::Operation16 },
                 { 17, &CPlugIn::Operation17 }, { 25, &CPlugIn::Operation25 }, { 37, &CPlugIn::Operation37 },
                 { 38, &CPlugIn::Operation38 }, { 39, &CPlugIn::Operation39 }, { 40, &CPlugIn::Operation40 },
                 { 42, &CPlugIn::Operation42 }, { 45, &CPlugIn::Operation45 } })
            plugInRow (n, op, 0, 0);

        // Here the ordinary plug-in accepts and the default one refuses with -7026.
        for (const auto& [n, op] : std::vector<std::pair<int, int32_t (CPlugIn::*) (HostSlot, HostSlot)>> {
                 { 49, &CPlugIn::Operation49 }, { 50, &CPlugIn::Operation50 }, { 51, &CPlugIn::Operation51 },
                 { 52, &CPlugIn::Operation52 }, { 53, &CPlugIn::Operation53 }, { 54, &CPlugIn::Operation54 },
                 { 55, &CPlugIn::Operation55 } })
            plugInRow (n, op, 0, -7026);

        // Both refuse, but with different statuses, so a caller can tell which object it reached.
        for (const auto& [n, op] : std::vector<std::pair<int, int32_t (CPlugIn::*) (HostSlot, HostSlot)>> {
                 { 26, &CPlugIn::Operation26 }, { 28, &CPlugIn::Operation28 }, { 30, &CPlugIn::Operation30 },
                 { 31, &CPlugIn::Operation31 }, { 33, &CPlugIn::Operation33 }, { 34, &CPlugIn::Operation34 },
                 { 35, &CPlugIn::Operation35 } })
            plugInRow (n, op, -9007, -7026);

        plugInRow (46, &CPlugIn::Operation46, -7157, -7026);
        plugInRow (47, &CPlugIn::Operation47, -7157, -7026);

        // Operations with the same answer on both objects. The pointer is captured by value, since
        // the loop variable no longer exists when the rows run.
        for (auto* p : { &plain, &defaultPlugIn })
        {
            const std::string name = p == &plain ? "CPlugIn" : "CDefaultPlugIn";
            rows.push_back ({ name, 18, [p] { return p->Operation18 (0, 0); }, 0 });
            rows.push_back ({ name, 27, [p] { return p->Operation27 (0, 0); }, 0 });
            rows.push_back ({ name, 29, [p] { return p->Operation29 (0, 0); }, 0 });
            rows.push_back ({ name, 48, [p] { return p->Operation48 (0, 0); }, 0 });
            // The second argument comes back as the answer: 5 and 77 give 77.
            rows.push_back ({ name, 32, [p] { return p->Operation32 (5, 77); }, 77 });
            rows.push_back ({ name, 43, [p] { return p->Operation43(); }, 0x20202020 });
            // The word starts at 3, so a result of 0 shows that it was overwritten.
            rows.push_back ({ name, 15, [p] { HostSlot out = 3; p->Operation15 (&out); return out; }, 0 });
            rows.push_back ({ name, 58, [p] { HostSlot out = 3; return p->Operation58 (1, 2, 3, &out) + out; }, 0 });
            rows.push_back ({ name, 60, [p] { return p->Operation60(); }, 0 });
            // The refusal must clear the word too: -7026 + 0 is expected, while an untouched 3
            // would give -7023.
            rows.push_back ({ name, 62, [p] { HostSlot out = 3; return p->QueryObject (1, &out) + out; }, -7026 });
            rows.push_back ({ name, 66, [p] { return p->CanChangeInputCount(); }, 0 });
            rows.push_back ({ name, 68, [p] { return p->CanChangeOutputCount(); }, 0 });
        }

        // Inputs and outputs have separate refusal statuses on the ordinary plug-in; the default
        // one uses -7026 for both.
        rows.push_back ({ "CPlugIn", 4, [&] { return plain.SetInputCount (2); }, -7152 });
        rows.push_back ({ "CPlugIn", 7, [&] { return plain.SetOutputCount (2); }, -7153 });
        rows.push_back ({ "CDefaultPlugIn", 4, [&] { return defaultPlugIn.SetInputCount (1); }, -7026 });
        rows.push_back ({ "CDefaultPlugIn", 7, [&] { return defaultPlugIn.SetOutputCount (1); }, -7026 });

        //==============================================================================
        for (auto* p : { static_cast<CPlugInPort*> (&port), &defaultPort })
        {
            // The address tells the default port from the ordinary one and selects the expected
            // values for the whole loop body.
            const bool isDefault = p == &defaultPort;
            const std::string name = isDefault ? "CDefaultPlugInPort" : "CPlugInPort";
            const int32_t refused = isDefault ? -7106 : -9007;
            const int32_t accepted = isDefault ? -7106 : 0;
            // The default port calls itself connected although it refuses Connect and Disconnect.
            // The ordinary port is the reverse: it accepts both and reports no connection.
            rows.push_back ({ name, 2, [p] { return p->IsConnected(); }, isDefault ? 1 : 0 });
            rows.push_back ({ name, 3, [p] { return p->Operation3(); }, isDefault ? 0 : 1 });
            rows.push_back ({ name, 4, [p] { return p->Connect (0); }, accepted });
            // The ordinary port is empty at this point and still answers 0, unlike ConnDisconnect,
            // which answers -7107 for an empty slot.
            rows.push_back ({ name, 5, [p] { return p->Disconnect(); }, accepted });
            // Adding both words to the status shows that they are cleared even on a refusal; left
            // at 1 and 2 they would shift the sum by 3.
            rows.push_back ({ name, 6, [p] { HostSlot a = 1, b = 2; return p->Operation6 (&a, &b) + a + b; }, refused });
            rows.push_back ({ name, 7, [p] { return p->Operation7 (0, 0); }, 0 });
            rows.push_back ({ name, 8, [p] { return p->Operation8 (0, 0); }, refused });
            rows.push_back ({ name, 9, [p] { return p->Operation9 (0, 0); }, refused });
            // From here the default port no longer uses its own -7106: operations 10 and 14 answer
            // -9007 on both objects.
            rows.push_back ({ name, 10, [p] { return p->Operation10 (0, 0); }, -9007 });
            rows.push_back ({ name, 14, [p] { return p->Operation14 (0, 0); }, -9007 });
            rows.push_back ({ name, 15, [p] { return p->Operation15 (0, 0); }, 0 });
        }

        for (auto* c : { &control, &defaultControl })
        {
            const bool isDefault = c == &defaultControl;
            const std::string name = isDefault ? "CDefaultPlugInControl" : "CSNPlugInControl";
            // The default control refuses with -7300, but not everywhere: operation 24 answers
            // -9007 on both objects.
            const int32_t refused = isDefault ? -7300 : -9007;
            rows.push_back ({ name, 2, [c] { return c->Operation2 (0, 0); }, 3 });
            rows.push_back ({ name, 3, [c] { return c->Operation3 (0, 0); }, 0 });
            rows.push_back ({ name, 5, [c] { return c->Operation5 (0, 0); }, refused });
            rows.push_back ({ name, 8, [c] { return c->Operation8 (0, 0); }, refused });
            rows.push_back ({ name, 9, [c] { return c->Operation9 (0, 0); }, 0 });
            rows.push_back ({ name, 10, [c] { return c->Operation10 (0, 0); }, refused });
            rows.push_back ({ name, 14, [c] { return c->Operation14 (0, 0); }, 0 });
            rows.push_back ({ name, 19, [c] { return c->Operation19 (0, 0); }, 1 });
            rows.push_back ({ name, 20, [c] { return c->Operation20 (0, 0); }, 0 });
            // The outcome is read from the two written values alone; both start at 1 and must end
            // at 0.
            rows.push_back ({ name, 21, [c] { uint8_t flag = 1; HostSlot word = 1; c->Operation21 (&flag, &word); return flag + word; }, 0 });
            rows.push_back ({ name, 22, [c] { return c->Operation22 (0, 0); }, refused });
            rows.push_back ({ name, 24, [c] { return c->Operation24 (0, 0); }, -9007 });
        }

        for (auto* u : { &userInterface, &defaultUserInterface })
        {
            const bool isDefault = u == &defaultUserInterface;
            const std::string name = isDefault ? "CDefaultPlugInUserInterface" : "CPlugInUserInterface";
            // Operations 12, 13, 16 and 17 below ignore this choice and answer -9007 on both
            // objects.
            const int32_t refused = isDefault ? -7026 : -9007;
            rows.push_back ({ name, 2, [u] { return u->Operation2 (0, 0); }, refused });
            rows.push_back ({ name, 3, [u] { uint8_t flag = 1; return u->Operation3 (&flag) + flag; }, refused });
            rows.push_back ({ name, 4, [u] { return u->Operation4 (0, 0); }, refused });
            rows.push_back ({ name, 5, [u] { return u->Operation5 (0, 0); }, 0 });
            rows.push_back ({ name, 6, [u] { return u->Operation6 (0, 0); }, refused });
            rows.push_back ({ name, 9, [u] { return u->Operation9 (0, 0); }, refused });
            rows.push_back ({ name, 11, [u] { return u->Operation11 (0, 0); }, refused });
            rows.push_back ({ name, 12, [u] { return u->Operation12 (0, 0); }, -9007 });
            rows.push_back ({ name, 13, [u] { return u->Operation13 (0, 0); }, -9007 });
            rows.push_back ({ name, 14, [u] { return u->Operation14 (0, 0); }, 0 });
            // Status, flag and word are summed, so either value left at 1 would turn -9007 into
            // -9006.
            rows.push_back ({ name, 16, [u] { uint8_t flag = 1; HostSlot word = 1; return u->Operation16 (&flag, &word) + flag + word; }, -9007 });
            rows.push_back ({ name, 17, [u] { return u->Operation17 (0, 0); }, -9007 });
        }

        //==============================================================================
        for (auto* t : { &type, static_cast<CPlugInType*> (&defaultType) })
        {
            const bool isDefault = t == &defaultType;
            const std::string name = isDefault ? "CDefaultPlugInType" : "CPlugInType";
            rows.push_back ({ name, 5, [t] { return t->Operation5 (0, 0); }, 0 });
            rows.push_back ({ name, 6, [t] { return t->GetKind(); }, 3 });
            rows.push_back ({ name, 7, [t] { return t->Operation7 (0, 0); }, 0 });
            rows.push_back ({ name, 9, [t] { HostSlot out = 1; return t->Operation9 (&out) + out; }, 0 });
            // Neither type creates a plug-in, but the statuses differ: -9013 from the ordinary
            // type, -7055 from the default one. The request is captured by reference and must live
            // until the rows run.
            rows.push_back ({ name, 10, [t, &request] { return t->CreatePlugIn (request); }, isDefault ? -7055 : -9013 });
            // The 9 belongs to no plug-in created here, so the ordinary type answers -7001, while
            // the default type repeats the status it gives for creation.
            rows.push_back ({ name, 12, [t] { return t->DeletePlugIn (9); }, isDefault ? -7055 : -7001 });
        }

        rows.push_back ({ "CPlugInGroup", 9, [&] { return group.Operation9(); }, -7055 });
        rows.push_back ({ "CPlugInGroup", 10, [&] { return group.SelectTypesByKind (3); }, 0 });
        rows.push_back ({ "CPlugInGroup", 11, [&] { return group.Operation11 (0, 0); }, 0 });
        // Only the written words are checked: 1 + 2 would give 3 if the call left them alone.
        rows.push_back ({ "CPlugInGroup", 16, [&] { HostSlot a = 1, b = 2; group.Operation16 (&a, &b); return a + b; }, 0 });
        rows.push_back ({ "CPlugInGroup", 17, [&] { HostSlot out = 1; group.Operation17 (5, &out); return out; }, 0 });
        rows.push_back ({ "CPlugInGroup", 18, [&] { return group.Operation18 (0, 0); }, 0 });

        // The calls happen here, in the order the rows were added, on objects shared between rows.
        // A new row that changes an object can therefore affect the rows after it.
        for (const auto& row : rows)
            EXPECT_EQ (row.call(), row.expected) << row.object << " operation " << row.operation;
    }

    TEST_F (OlderModelDefaultsTest, TextOperationsAnswerEmptyOrFixedTexts)
    {
        CPlugIn plugIn (SPlugInIdentity {});
        CSNPlugInControl control (&plugIn);
        // Gives GetName a text to answer; the value and unit texts do not depend on this name in
        // the expectations below.
        control.GetNameList().Add ("Gain");

        char buffer[16] = "junk";
        // The length is one less than the buffer, so even a text of 15 characters leaves a byte
        // for the terminating zero.
        SPlugInText text { 15, buffer };

        // Wrapping each call in std::function lets lambdas of different types share one table.
        for (const auto& [what, call, expected] : std::vector<std::tuple<const char*, std::function<void()>, std::string>> {
                 { "plug-in 14", [&] { plugIn.Operation14 (&text); }, "" },
                 { "plug-in 36", [&] { plugIn.Operation36 (&text); }, "" },
                 { "plug-in 44", [&] { plugIn.Operation44 (&text); }, "" },
                 { "control name", [&] { control.GetName (&text); }, "Gain" },
                 { "control value", [&] { control.GetValueText (&text); }, "0" },
                 { "control unit", [&] { control.GetUnitText (&text); }, "" } })
        {
            // Refilled before each call. Otherwise the empty text left by operation 14 would let
            // 36 and 44 pass without writing anything.
            std::strcpy (buffer, "junk");
            call();
            EXPECT_EQ (std::string (buffer), expected) << what;
        }

        uint8_t flag = 1;
        control.GetNameAndFlag (&text, &flag);
        EXPECT_EQ (flag, 0);
        // A null text must be tolerated; the test passes here by returning.
        plugIn.Operation14 (nullptr);
    }
}
