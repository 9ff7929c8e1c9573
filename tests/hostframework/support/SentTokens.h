#pragma once

#include "host_engine/HostEngineSimulation.h"

#include <algorithm>
#include <string>
#include <vector>

//==============================================================================
/** The command and kind of each token sent to the host since the last call, as
    text ("SETVCAVL"), with the touch flag for 'CTCH' (" on" or " off"); the
    host's record of them is cleared.
*/
inline std::vector<std::string> TakeSentTokens()
{
    std::vector<std::string> kinds;

    for (const auto& token : HostEngineSimulation::GetDispatchedTokens())
    {
        std::string text (token.begin() + 4, token.begin() + 12);
        std::reverse (text.begin(), text.begin() + 4);
        std::reverse (text.begin() + 4, text.end());

        if (text.substr (4) == "CTCH")
            text += token[38] != 0 ? " on" : " off";

        kinds.push_back (text);
    }

    HostEngineSimulation::ClearDispatchedTokens();
    return kinds;
}
