#pragma once

#include "host_engine/HostEngine.h"

#include <cstdint>

//==============================================================================
/** Small queries of the host's services that several layers share. */

/** The host's answer to the capability query 'pisi' (its lock and profiling
    service), asked once: the first answer the host gives is kept for the module's
    lifetime, and until the host answers, every call asks again. 0 while the host
    has not answered.
*/
intptr_t HostGestaltCached();

/** Forgets the kept answer, so that the next call asks the host again; for the
    last close of the module, after which the host's service may be gone.
*/
void ForgetHostGestaltCache();

/** Whether the key with this code is down in the host's 128-key keyboard map. A code
    outside the map (negative, or 128 and above) is not down.
*/
bool IsKeyDown (int32_t keyCode);

/** Whether key 58 (the option key) is down. */
bool IsKey58Down();

/** Waits, busily, until the host's tick counter has moved on by `ticks`. */
void WaitTicks (uint64_t ticks);

/** Copies the 32-byte block that the host keeps. */
void CopyHostBlock32 (uint8_t (&destination)[32]);

/** The host's record of the plug-in spec `spec`, made by the host's spec service
    with the spec's words 8, 9 and 10 and the spec itself; the host may complete
    `spec` on the way.
*/
FicPlugInSpec CreateHostPlugInSpec (SFicPlugInSpec& spec);
