#pragma once

//==============================================================================
/** How the module was opened, as the instances and their views need to know it. */

/** Whether the host opened the module through WinPlugInOpen (a host that calls in
    itself) rather than through the host engine's open procedure.
*/
bool IsOpenedByWinPlugInOpen() noexcept;
void SetOpenedByWinPlugInOpen (bool opened) noexcept;

/** True when the module was opened through WinPlugInOpen or the user interface was
    switched off; instances then build no views.
*/
bool IsUserInterfaceSuppressed() noexcept;
void SetUserInterfaceSuppressed (bool suppressed) noexcept;
