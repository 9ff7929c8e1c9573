#include "TestProcessGroup.h"

#include "abi/FourCharCode.h"
#include "process/CUnknownPtr.h"
#include "util/HostQueries.h"

#include "dsp_interface/DSPInterfaceSimulation.h"
#include "host_engine/HostEngineSimulation.h"

#include "ThrownStatus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
    /** A DSP whose users the test sets, and that notes what happens to it. */
    class CCountingDSP : public CDSP
    {
    public:
        CCountingDSP (int users, std::vector<std::string>& logIn, std::string nameIn) : log (logIn), name (std::move (nameIn))
        {
            for (int i = 0; i < users; ++i)
                AddUser();

            for (int i = 0; i > users; --i)
                RemoveUser();
        }

        ~CCountingDSP() override { log.push_back ("delete " + name); }
        void DetachDSP() override { log.push_back ("detach " + name); }

    private:
        std::vector<std::string>& log;
        std::string name;
    };

    /** A type whose instances run on DSP 3 with a fixed load. */
    class CLoadedType : public CTestProcessType
    {
    public:
        CLoadedType (int32_t id, double loadIn) : CTestProcessType ({ id, FourCC ("LOAD"), "Loaded", 2, {} }), load (loadIn) {}
        double GetDSPLoadOn (int32_t dsp) override { return dsp == 3 ? load : 0.0; }

    private:
        double load;
    };

    class CDSPGroup : public CTestProcessGroup
    {
    public:
        explicit CDSPGroup (std::vector<double> loadsIn = {}) : loads (std::move (loadsIn)) {}

        void CreateProcessTypes() override
        {
            CTestProcessGroup::CreateProcessTypes();
            const int32_t ids[] = { FourCC ("lda1"), FourCC ("lda2") };

            for (size_t i = 0; i < loads.size(); ++i)
                AddType (new CLoadedType (ids[i], loads[i]));
        }

        void AddDSP (CDSP* dsp) { GetDSPList()->Add (dsp); }
        using CDSPProcessGroup::GetDSPList;

    private:
        std::vector<double> loads;
    };

    class CDSPProcessGroupTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            HostEngineSimulation::Reset();
            DSPInterfaceSimulation::Reset();
            ForgetHostGestaltCache();
        }

        /** Creates an instance of 'tsta' directly in its type, so that the group can delete it. */
        static int32_t newInstance (CProcessGroup& group)
        {
            int32_t id = 0;
            group.GetTypeByIdOrThrow (static_cast<uint32_t> (FourCC ("tsta"))).NewInstance (&id);
            return id;
        }

        std::vector<std::string> log;
    };

    TEST_F (CDSPProcessGroupTest, DeletingAnInstanceReleasesTheDSPsNoInstanceUses)
    {
        CDSPGroup group;
        group.Initialize();
        group.AddDSP (new CCountingDSP (0, log, "a"));
        group.AddDSP (new CCountingDSP (2, log, "b"));
        group.AddDSP (new CCountingDSP (0, log, "c"));

        EXPECT_EQ (group.DeleteProcessInstance (static_cast<uint32_t> (FourCC ("tsta")), newInstance (group)), 0);
        EXPECT_EQ (log, (std::vector<std::string> { "detach a", "delete a", "detach c", "delete c" }));
        EXPECT_EQ (group.GetDSPList()->Count(), 1);
    }

    TEST_F (CDSPProcessGroupTest, TheListsLiveAsLongAsTheGroupAndReachTheDSPTypes)
    {
        struct CGroupWithDSPType : CDSPGroup
        {
            void CreateProcessTypes() override
            {
                CDSPGroup::CreateProcessTypes();
                AddType (new CTestDSPProcessType());
            }

            using CDSPProcessGroup::GetSecondList;
            using CDSPProcessGroup::GetThirdList;
        };

        CGroupWithDSPType group;
        group.Initialize();
        auto& type = dynamic_cast<CTestDSPProcessType&> (group.GetTypeByIdOrThrow (CTestDSPProcessType::kTypeId));
        auto* list = group.GetDSPList();

        EXPECT_EQ (type.GetDSPList(), list);
        EXPECT_EQ (type.GetSecondDSPList(), group.GetSecondList());
        EXPECT_EQ (type.GetThirdDSPList(), group.GetThirdList());
        EXPECT_EQ (type.GetDSPGroup(), &group);
        EXPECT_NE (group.GetSecondList(), nullptr);
        EXPECT_NE (group.GetThirdList(), nullptr);
        EXPECT_NE (group.GetSecondList(), group.GetThirdList());

        // Deleting an instance releases the unused DSP in place: the list handed out
        // before is the list still.
        group.AddDSP (new CCountingDSP (0, log, "a"));
        group.AddDSP (new CCountingDSP (1, log, "b"));
        EXPECT_EQ (group.DeleteProcessInstance (static_cast<uint32_t> (FourCC ("tsta")), newInstance (group)), 0);
        EXPECT_EQ (group.GetDSPList(), list);
        EXPECT_EQ (type.GetDSPList()->Count(), 1);
        EXPECT_TRUE (group.KeepsDSP (*type.GetDSPList()->begin()));
    }

    TEST_F (CDSPProcessGroupTest, ANegativeUserCountStopsTheRelease)
    {
        CDSPGroup group;
        group.Initialize();
        group.AddDSP (new CCountingDSP (0, log, "a"));
        group.AddDSP (new CCountingDSP (-1, log, "b"));

        EXPECT_EQ (group.DeleteProcessInstance (static_cast<uint32_t> (FourCC ("tsta")), newInstance (group)), -7150);
        EXPECT_TRUE (log.empty());
        EXPECT_EQ (group.DeleteProcessInstance (static_cast<uint32_t> (FourCC ("tsta")), 1), -7126);
    }

    TEST_F (CDSPProcessGroupTest, TheGroupReleasesAndDeletesItsDSPsWhenItGoes)
    {
        {
            CDSPGroup group;
            group.Initialize();
            group.AddDSP (new CCountingDSP (1, log, "a"));
        }

        EXPECT_EQ (log, (std::vector<std::string> { "detach a", "delete a" }));
    }

    TEST_F (CDSPProcessGroupTest, ADSPDriverThatDoesNotStartFailsTheInitialisation)
    {
        DSPInterfaceSimulation::SetInitSADriverStatus (-7201);
        CDSPGroup group;

        EXPECT_EQ (ThrownStatus ([&] { group.Initialize(); }), -7201);
        EXPECT_EQ (group.GetDSPList(), nullptr);
    }

    TEST_F (CDSPProcessGroupTest, GroupInformationGivesTheNameAndTheDSPUsage)
    {
        struct Case { std::vector<double> loads; int32_t percent; };
        const Case cases[] = { { { 70.0, 60.0 }, 100 }, { { 49.4 }, 49 }, { { 49.5 }, 50 }, { {}, 0 } };

        for (const auto& c : cases)
        {
            CDSPGroup group (c.loads);
            group.Initialize();
            int32_t percent = -1;
            EXPECT_EQ (group.GetGroupInfo (4, 3, &percent), 0);
            EXPECT_EQ (percent, c.percent);
        }

        CDSPGroup group;
        unsigned char name[16] {};
        EXPECT_EQ (group.GetGroupInfo (1, 0, name), 0);
        EXPECT_EQ (std::string (reinterpret_cast<char*> (name + 1), name[0]), "Test Group");
        EXPECT_EQ (group.GetGroupInfo (2, 0, name), -1);
        EXPECT_EQ (group.GetGroupInfo (4, 0, nullptr), -7053);
    }

    TEST_F (CDSPProcessGroupTest, TheHostReachesTheGroupThroughIProcessGroup)
    {
        CDSPGroup group;
        DOA::CUnknownPtr<IProcessGroup> face;

        ASSERT_EQ (face.Query (group, IID_IProcessGroup), 0);
        EXPECT_EQ (face.get(), static_cast<IProcessGroup*> (&group));

        int32_t value = 9;
        EXPECT_EQ (face->Request35 (&value, nullptr), 0);
        EXPECT_EQ (value, 0);

        void* other = &value;
        EXPECT_EQ (group.QueryInterface (DOA::InterfaceId { 1, 2, 3, {} }, &other), DOA::kNoInterface);
        EXPECT_EQ (other, nullptr);

        face.reset();
        EXPECT_EQ (group.NonDelegatingAddRef(), 2);   // the group's own reference, and this one
        EXPECT_EQ (group.NonDelegatingRelease(), 1);
    }
}
