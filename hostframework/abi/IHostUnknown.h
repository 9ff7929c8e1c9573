#pragma once

#include "abi/IUnknown.h"

//==============================================================================
/** The unknown through which the host holds an instance it reached by selector
    172; an instance that hands one out is destroyed by its last release.
*/
class IHostUnknown : public DOA::IUnknown
{
};
