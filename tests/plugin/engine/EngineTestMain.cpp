#include "AssertionsFailTests.h"
#include "TemporaryHome.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace
{
    /** JUCE's message machinery for the engine's timer, with $HOME in a fresh
        empty folder that must still be empty when the tests are done: the engine
        reads its settings from memory and has no business with per-user files.
    */
    struct EngineEnvironment final : ::testing::Environment
    {
        void SetUp() override
        {
            home = std::make_unique<TemporaryHome>();
            juce::Logger::setCurrentLogger (&logger);
            initialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
        }

        void TearDown() override
        {
            initialiser.reset();
            juce::Logger::setCurrentLogger (nullptr);
            EXPECT_TRUE (std::filesystem::is_empty (home->path())) << "something was written under $HOME";
            home.reset();
        }

        AssertionsFailTests logger;
        std::unique_ptr<TemporaryHome> home;
        std::unique_ptr<juce::ScopedJuceInitialiser_GUI> initialiser;
    };
}

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    ::testing::AddGlobalTestEnvironment (new EngineEnvironment());
    return RUN_ALL_TESTS();
}
