#pragma once

#include <string>

//==============================================================================
/** What a test sets up for the registry stand-in. */
namespace RegistrySimulation
{
    /** Forgets every value: those that SetValue stored, and the values file's
        (no file is read until UseValuesFile names one).
    */
    void Reset();

    /** Stores `text` as the value at `valuePath`, replacing any earlier one. Stored
        values come before those of the values file.
    */
    void SetValue (const std::string& valuePath, const std::string& text);

    /** Reads values from `file` from now on (an empty name: from no file). */
    void UseValuesFile (const std::string& file);

    /** The values file of this build, which its install steps write and the stand-in
        reads unless told otherwise.
    */
    std::string InstalledValuesFile();
}
