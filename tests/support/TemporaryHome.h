#pragma once

#include <string>

//==============================================================================
/** Points $HOME at a new empty folder for as long as it lives, then restores it
    and deletes the folder. Per-user files written meanwhile land in the folder.
*/
class TemporaryHome
{
public:
    TemporaryHome();
    ~TemporaryHome();

    TemporaryHome (const TemporaryHome&) = delete;
    TemporaryHome& operator= (const TemporaryHome&) = delete;

    const std::string& path() const noexcept   { return folder; }

private:
    std::string folder, previous;
    bool hadPrevious = false;
};
