/*
 * Stubs for Windows: no FIFO is made and `applied` stays false.
 */
#include "TestPlatform.h"

namespace TestPlatform
{
    bool makeFifo (const std::string&)
    {
        return false;
    }

    FileSizeLimit::FileSizeLimit (uint64_t) {}
    FileSizeLimit::~FileSizeLimit() {}
}
