#include "AssertionsFailTests.h"
#include "ChildProcessHelper.h"
#include "JuceTestEnvironment.h"
#include "TemporaryHome.h"
#include "X11ErrorHandler.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <memory>

namespace
{
    /** JUCE's GUI and timer machinery for the whole test process, run on the main
        thread, which is the message thread. Every test runs with $HOME in a fresh
        temporary folder, so the per-user defaults file of the machine is never touched.
    */
    struct JuceEnvironment final : ::testing::Environment
    {
        void SetUp() override
        {
            home = std::make_unique<TemporaryHome>();
            juce::Logger::setCurrentLogger (&logger);
            initialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
            installLenientXErrorHandler();
        }

        void TearDown() override
        {
            initialiser.reset();
            juce::Logger::setCurrentLogger (nullptr);
            home.reset();
        }

        AssertionsFailTests logger;
        std::unique_ptr<TemporaryHome> home;
        std::unique_ptr<juce::ScopedJuceInitialiser_GUI> initialiser;
    };
}

bool pumpMessagesUntil (const std::function<bool()>& condition, std::chrono::milliseconds deadline)
{
    // A millisecond's worth of what is pending between two checks.
    return waitUntil (condition, deadline, [] { juce::MessageManager::getInstance()->runDispatchLoopUntil (1); });
}

bool takeKeyboardFocus (juce::Component& component)
{
    return pumpMessagesUntil ([&component]
    {
        if (juce::Process::isForegroundProcess() && component.hasKeyboardFocus (true))
            return true;

        component.grabKeyboardFocus();
        return false;
    });
}

bool haveDisplay()
{
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}

int main (int argc, char** argv)
{
    if (const auto helper = ChildProcessHelper::requested (argc, argv))
    {
        JuceEnvironment environment;
        environment.SetUp();
        const auto result = helper();
        environment.TearDown();
        return result;
    }

    ::testing::InitGoogleTest (&argc, argv);
    ::testing::AddGlobalTestEnvironment (new JuceEnvironment());
    return RUN_ALL_TESTS();
}
