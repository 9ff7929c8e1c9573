#pragma once

#include <string>

//==============================================================================
/** What a test sets up for the registry stand-in. */
namespace RegistrySimulation
{
    /** Forgets every value. */
    void Reset();

    /** Stores `text` as the value at `valuePath`, replacing any earlier one. */
    void SetValue (const std::string& valuePath, const std::string& text);
}
