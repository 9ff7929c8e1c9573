#pragma once

#include <cstdint>

//==============================================================================
/** The framework's checks: each throws a CEngineError when its condition fails and
    otherwise does nothing.
*/

/** Throws kStatus_ConditionFalse (-7400) when `flag` is 0. */
void ThrowIfFalse (uint8_t flag);

/** Throws kStatus_NullPointer (-7053) when `pointer` is null. */
void ThrowIfNull (const void* pointer);

/** Throws kStatus_NullPointer (-7053) when `value`, a pointer held as an integer, is 0. */
void ThrowIfNullValue (intptr_t value);

/** Throws `status` when it is not 0. */
void ThrowIfError (int16_t status);

/** The same for a 32-bit status of the host's services (connections, shared data),
    which a 16-bit parameter would cut.
*/
void ThrowIfFailed (int32_t status);

/** Throws `status` when it is not 0. A status below 100, negative ones included, is
    first moved into the host's range: lowered by 9200 and cut to 16 bits.
*/
void ThrowIfShortError (int16_t status);

/** Throws the host's last resource error when there is one. */
void ThrowIfToolboxError();

/** Throws the host's last memory error when there is one. */
void ThrowIfMemoryError();
