#pragma once

#include <cstdint>

//==============================================================================
/** Stand-in for the part of the host engine library "DAE.DLL" that the framework
    calls.

    Simulated: the capability query. It answers what HostEngineSimulation set up
    for a selector; a selector nobody set up answers kGestaltUndefinedSelector and
    leaves the answer alone, as a host without that service would.

    Not simulated: everything else in the library.
*/

/** The host's answer to a capability query for a selector it does not know. */
constexpr int32_t kGestaltUndefinedSelector = -5551;

/** Asks the host engine about one of its capabilities or services.

    The selector is a four-character code. The answer slot is pointer-sized because
    some answers are service pointers (the lock service behind 'pisi', for example).
    Returns 0 when the host answered; the answer is written only then. A null
    answer slot is refused with kGestaltUndefinedSelector.
*/
int32_t _FicGestalt (int32_t selector, intptr_t* answer);
