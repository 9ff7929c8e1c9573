#pragma once

#include <string>

//==============================================================================
/** Something that names a file when asked: the place of a file that a caller
    reads or writes is decided by whoever hands it the callback.
*/
class FileNameCallback
{
public:
    virtual ~FileNameCallback() = default;

    virtual std::string GetFileName() = 0;

protected:
    FileNameCallback() = default;
    FileNameCallback (const FileNameCallback&) = default;
    FileNameCallback& operator= (const FileNameCallback&) = default;
};
