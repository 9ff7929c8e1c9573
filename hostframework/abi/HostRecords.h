#pragma once

#include "abi/FourCharCode.h"
#include "host_extension/HostExtension.h"

#include <cstddef>
#include <cstdint>

//==============================================================================
/** The records that the host passes to the routine selectors, as the module and
    the host that calls it both see them. Those the process group reads are
    defined here; the others are only declared, and defined beside the code that
    reads them. A record passed by pointer keeps its byte layout, so the ones
    defined here state their sizes.
*/

/** The host's callback for messages from the plug-in:
    the message number, a component record and a host handle with the message's record.
*/
struct ComponentRecord;
using HostCallback = int16_t (*) (int16_t message, ComponentRecord* component, HostExt::Handle record);

struct SFicAutoTimeRampData;
struct SFicPlugInChunk;
struct SFicPlugInSpec;
struct SFicPlugInStemInfo;
struct SFicMuxAutoElem;
struct SOfflineRegion;
struct SFileList;
class IHostUnknown;

enum EMeterType : int32_t;
enum EMeterOrientation : int32_t;

/** The type code by which a type request (a name, for one) asks for the group itself. */
inline constexpr uint32_t kGroupItselfTypeId = static_cast<uint32_t> (FourCC ("????"));

/** Names one process instance: its type's code and its id. */
struct SProcessSpecifier
{
    uint32_t typeId;
    int32_t instanceId;
};

/** Names one control of one process instance. */
struct SControlSpecifier
{
    uint32_t typeId;
    int32_t instanceId;
    int32_t control;
};

/** Names one process instance and three values of a parameter request. */
struct SParamSpecifier
{
    uint32_t typeId;
    int32_t instanceId;
    int16_t values[3];
};

/** Two words of a stem request. */
struct SStemSpecifier
{
    int32_t first;
    int32_t second;
};

/** The host's time-code information, as far as the group keeps it. */
struct SFicTimeCodeInfo
{
    int32_t first;
    int32_t second;
};

/** The stem formats of a type: input, output and a third word. */
struct SFicPlugInStemFormats
{
    int32_t input;
    int32_t output;
    int32_t third;
};

static_assert (sizeof (SProcessSpecifier) == 8 && sizeof (SControlSpecifier) == 12, "specifier records");
static_assert (offsetof (SParamSpecifier, values) == 8 && sizeof (SParamSpecifier) == 16, "parameter specifier");
static_assert (sizeof (SStemSpecifier) == 8 && sizeof (SFicTimeCodeInfo) == 8, "stem and time-code records");
static_assert (sizeof (SFicPlugInStemFormats) == 12, "stem formats record");
