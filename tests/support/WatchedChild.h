#pragma once

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

#if ! defined (_WIN32)
 #include <sys/resource.h>
 #include <sys/wait.h>
 #include <unistd.h>
#endif

//==============================================================================
/** Runs a piece of a test in a forked child of the test process, for code whose
    fault would hang the process or eat the machine's memory: the child is killed
    after `seconds`, and (outside AddressSanitizer, whose shadow memory needs the
    whole address space) it may map only `extraBytes` beyond what the process held
    when it forked, so a runaway read ends in std::bad_alloc.

    The result says how the child ended, for comparing with "exit 0":
    "exit N", "hung for S s", or "signal N (name)".

    The child runs only `body`, on a copy of the parent's memory; it never returns
    into the test framework, and gtest assertions made there are lost: `body`
    reports through its exit code.
*/
#if defined (_WIN32)
namespace WatchedChild
{
    /** Windows cannot copy a process: the tests that need this are named in the
        list of tests that the Windows run leaves out.
    */
    inline std::string run (const std::function<int()>&, unsigned = 10, size_t = 0)
    {
        return "not run: Windows has no fork";
    }
}
#else
namespace WatchedChild
{
    namespace detail
    {
        inline size_t mappedBytes()
        {
            size_t pages = 0;
            std::ifstream ("/proc/self/statm") >> pages;
            return pages * (size_t) sysconf (_SC_PAGESIZE);
        }
    }

    inline std::string run (const std::function<int()>& body, unsigned seconds = 10, size_t extraBytes = size_t (512) << 20)
    {
        std::fflush (nullptr);
        const auto pid = fork();

        if (pid < 0)
            return std::string ("fork failed: ") + std::strerror (errno);

        if (pid == 0)
        {
            std::signal (SIGALRM, SIG_DFL);
            alarm (seconds);

           #if ! defined (__SANITIZE_ADDRESS__)
            const rlimit limit { detail::mappedBytes() + extraBytes, detail::mappedBytes() + extraBytes };
            setrlimit (RLIMIT_AS, &limit);
           #else
            (void) extraBytes;
           #endif

            _exit (body());
        }

        int status = 0;

        while (waitpid (pid, &status, 0) < 0 && errno == EINTR) {}

        if (WIFEXITED (status))
            return "exit " + std::to_string (WEXITSTATUS (status));

        if (WIFSIGNALED (status) && WTERMSIG (status) == SIGALRM)
            return "hung for " + std::to_string (seconds) + " s";

        return "signal " + std::to_string (WTERMSIG (status)) + " (" + strsignal (WTERMSIG (status)) + ")";
    }
}
#endif
