#pragma once

#include <cstdint>
#include <string>

//==============================================================================
/** What the tests ask of the operating system beyond the standard library: one
    source file per platform (POSIX and Windows). Windows has neither named pipes
    at a path nor a file-size limit; the tests that need them are named in the
    list of tests that the Windows run leaves out (tests/WindowsTestList.cmake).
*/
namespace TestPlatform
{
    /** Makes a FIFO at `path`; false where the platform has none. */
    bool makeFifo (const std::string& path);

    /** Limits the size of the files this process writes to `bytes` until the
        object ends, a write past it failing rather than ending the process;
        `applied` is false where the platform has no such limit.
    */
    class FileSizeLimit
    {
    public:
        explicit FileSizeLimit (uint64_t bytes);
        ~FileSizeLimit();

        FileSizeLimit (const FileSizeLimit&) = delete;
        FileSizeLimit& operator= (const FileSizeLimit&) = delete;

        bool applied = false;

    private:
        uint64_t previousSoft = 0, previousHard = 0;
    };
}
