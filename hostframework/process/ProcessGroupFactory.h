#pragma once

class CProcessGroupInterface;

//==============================================================================
/** Creates the module's one process group: defined once per module, by the
    product's group (or by a test's group in place of it). Answers null when the
    group cannot be allocated.
*/
CProcessGroupInterface* CreateNewProcessGroup();
