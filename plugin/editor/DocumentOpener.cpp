#include "DocumentOpener.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <memory>
#include <vector>

#if ! JUCE_WINDOWS
#include <unistd.h>

namespace
{
    constexpr const char* openerName = "xdg-open";

    /** The opener's file in the first folder of $PATH that holds an executable one. */
    juce::File findOpener()
    {
        const auto folders = juce::StringArray::fromTokens (juce::SystemStats::getEnvironmentVariable ("PATH", {}), ":", {});

        for (const auto& folder : folders)
        {
            if (! juce::File::isAbsolutePath (folder))
                continue;

            const auto candidate = juce::File (folder).getChildFile (openerName);

            if (candidate.existsAsFile() && ::access (candidate.getFullPathName().toRawUTF8(), X_OK) == 0)
                return candidate;
        }

        return {};
    }

    //==============================================================================
    /** Keeps the openers that were started until they end, and collects their exit,
        so that no finished opener lingers as a zombie process of the host.
    */
    class StartedOpeners final : private juce::Timer,
                                 public juce::DeletedAtShutdown
    {
    public:
        StartedOpeners() = default;
        ~StartedOpeners() override      { clearSingletonInstance(); }

        void adopt (std::unique_ptr<juce::ChildProcess> process)
        {
            processes.push_back (std::move (process));
            startTimer (500);
        }

        JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (StartedOpeners)

    private:
        void timerCallback() override
        {
            // isRunning() collects the exit status of a process that has ended.
            processes.erase (std::remove_if (processes.begin(), processes.end(),
                                             [] (const auto& process) { return ! process->isRunning(); }),
                             processes.end());

            if (processes.empty())
                stopTimer();
        }

        std::vector<std::unique_ptr<juce::ChildProcess>> processes;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StartedOpeners)
    };

    JUCE_IMPLEMENT_SINGLETON (StartedOpeners)
}
#endif

bool DocumentOpener::open (const juce::File& document)
{
   #if JUCE_WINDOWS
    return juce::Process::openDocument (document.getFullPathName(), {});
   #else
    const auto opener = findOpener();

    if (opener == juce::File())
        return false;

    // The path is absolute, so it starts with a slash and cannot pass for an option.
    auto process = std::make_unique<juce::ChildProcess>();

    if (! process->start (juce::StringArray { opener.getFullPathName(), document.getFullPathName() }, 0))
        return false;

    StartedOpeners::getInstance()->adopt (std::move (process));
    return true;
   #endif
}
