#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <sys/types.h>

#if ! defined (_WIN32)
 #include <sys/syscall.h>
 #include <unistd.h>
#endif

//==============================================================================
/** What the kernel says of a thread waiting for a lock, for tests that must show
    that a thread waits without giving it a fixed time in which to run through.
    Linux only: it reads /proc.
*/
#if defined (_WIN32)
namespace LockWaiting
{
    // Windows has no /proc to ask: the test that needs this is named in the list
    // of tests that the Windows run leaves out (tests/WindowsTestList.cmake).
    inline pid_t currentThreadId()                                  { return 0; }
    inline bool isWaitingFor (pid_t, const void*, std::size_t)      { return false; }
}
#else
namespace LockWaiting
{
    /** The calling thread's id as the kernel knows it. */
    inline pid_t currentThreadId()
    {
        return static_cast<pid_t> (::syscall (SYS_gettid));
    }

    /** Whether the thread `threadId` of this process is asleep in a futex wait on
        a word inside the `size` bytes at `lock` (a pthread mutex, which a
        std::mutex or a juce::CriticalSection holds, waits on its first word).
        /proc shows a thread's system call in progress as its number and then its
        arguments, the first of which is the futex word's address; a thread that
        is running shows "running".
    */
    inline bool isWaitingFor (pid_t threadId, const void* lock, std::size_t size)
    {
        std::ifstream call ("/proc/self/task/" + std::to_string (threadId) + "/syscall");
        long number = -1;
        std::string firstArgument;

        if (! (call >> number >> firstArgument) || number != SYS_futex)
            return false;

        const auto word = static_cast<uintptr_t> (std::stoull (firstArgument, nullptr, 16));
        const auto begin = reinterpret_cast<uintptr_t> (lock);
        return word >= begin && word < begin + size;
    }
}
#endif
