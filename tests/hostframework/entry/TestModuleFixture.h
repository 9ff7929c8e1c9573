#pragma once

#include "PlugInModuleHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

//==============================================================================
/** The test module loaded by the module host, and the calls every test of one of
    its types makes: creating and deleting instances, reading a control's value.
    A test loads the module with the setup it needs; the module is closed at the
    end of the test.
*/
class TestModuleFixture : public ::testing::Test
{
protected:
    explicit TestModuleFixture (uint32_t typeId) : fTypeId (typeId) {}

    /** Loads the module with `setup`; the caller opens it. */
    void loadModule (const PlugInModuleHost::Setup& setup)
    {
        host = std::make_unique<PlugInModuleHost> (setup);
        std::string error;
        ASSERT_TRUE (host->Load (TENVARO_TEST_MODULE, error)) << error;
    }

    void TearDown() override
    {
        if (host != nullptr)
        {
            EXPECT_EQ (host->Close(), 0);
        }
    }

    int32_t create()
    {
        int32_t id = -99;
        EXPECT_EQ (host->Call<19> (fTypeId, &id), 0);
        return id;
    }

    int32_t remove (int32_t id)   { return host->Call<20> (fTypeId, id); }

    int32_t value (int32_t id, int32_t control)
    {
        int32_t answer = 0x5A5A;
        EXPECT_EQ (host->Call<45> (fTypeId, id, control, &answer), 0);
        return answer;
    }

    std::unique_ptr<PlugInModuleHost> host;

private:
    uint32_t fTypeId;
};
