/*
 * Makes FIFOs and limits file sizes with POSIX calls. The limit's constructor remembers both old
 * values and its destructor sets them again if the change had worked.
 */
#include "TestPlatform.h"

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>

namespace TestPlatform
{
    bool makeFifo (const std::string& path)
    {
        return ::mkfifo (path.c_str(), 0600) == 0;
    }

    FileSizeLimit::FileSizeLimit (uint64_t bytes)
    {
        rlimit old {};

        if (::getrlimit (RLIMIT_FSIZE, &old) != 0)
            return;

        previousSoft = old.rlim_cur;
        previousHard = old.rlim_max;
        rlimit small = old;
        // The hard limit stays as it was: an unprivileged process could not raise it again
        // afterwards.
        small.rlim_cur = bytes;

        // A write past the limit then fails, where the signal would end the process.
        ::signal (SIGXFSZ, SIG_IGN);
        applied = ::setrlimit (RLIMIT_FSIZE, &small) == 0;
    }

    FileSizeLimit::~FileSizeLimit()
    {
        if (applied)
        {
            const rlimit old { (rlim_t) previousSoft, (rlim_t) previousHard };
            ::setrlimit (RLIMIT_FSIZE, &old);
        }

        ::signal (SIGXFSZ, SIG_DFL);
    }
}
