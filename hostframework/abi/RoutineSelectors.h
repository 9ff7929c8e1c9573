/*
 * Keeps the host's numbered calls in one macro table and turns that table into code, so that
 * routing, run-time data and call prototypes come from the same rows. An expansion passes one
 * macro for each kind of row, by position, and gives the kinds it has no use for a macro that
 * expands to nothing. Two expansions happen here: one fills a constant array indexed by selector,
 * the other defines a prototype type for each selector that has a routine. The remaining list
 * macros hand chosen kinds of rows to the group and type layers. A caller checks a selector
 * against the count, finds its row, following an alias to its target, and casts the untyped
 * routine pointer to the matching prototype before the call. Rows have to stay in selector order
 * without gaps, because the array is indexed by selector.
 */
#pragma once

#include "abi/EngineStatus.h"
#include "abi/HostRecords.h"

#include <cstdint>

//==============================================================================
/** The host's routine selectors 0 to 173: the one table from which the module
    builds its entry routines and the group its requests, and from which the host
    side takes the prototypes it calls them through.

    Each row starts with its kind, which says how the group serves it:

    - INSTANCE: the group finds the process type by the type code (first argument;
      -7125 when there is none) and the type finds the instance by its id (second
      argument; -7126 when there is none).
    - TYPE: the group finds the type by its code; the type answers itself.
    - BROADCAST: every type, in order, is asked; the first non-zero status is kept.
    - GROUP: the group answers itself.
    - ..._BY_HAND: as the kind says, but the group's step is written out by hand
      because it does more than route (a default first, a fallback, a stored value,
      the type code in another place); so is the type's side of a TYPE row.
    - SPECIFIER: a fixed, non-virtual group routine, such as one that unpacks a
      specifier record the host passes and calls a group request.
    - ALIAS: runs the routine of another selector.
    - CONSTANT: answers 0 at once without reaching the group; pointer-to-number
      arguments receive 0.
    - UNSERVED: _PI_GetRoutineDescriptor answers -9007 and no routine.

    Request rows give: selector, the request's name, the lock rule, the status its
    default answers, the parameters, and the same names as arguments. A request
    whose use on the host's side the framework does not know is named Reserved...
    after what it carries (a control and a flag, a meter, a plug-in spec), with A
    and B for two of the same shape: the framework only answers it, writing 0s
    into its out-arguments. A `bool` parameter is a byte that the host passes as a
    32-bit value: any non-zero value arrives as 1. A connection (selectors 30 and
    31) is the host's buffer or record, so it is pointer-sized.
*/
#define TENVARO_ROUTINE_SELECTORS(INSTANCE, INSTANCE_BY_HAND, TYPE, TYPE_BY_HAND, BROADCAST, BROADCAST_BY_HAND, GROUP, SPECIFIER, ALIAS, CONSTANT, UNSERVED) \
    INSTANCE          (0,   InvalidateView,             kLockFrom99,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, const HostExt::Rect* area), (typeId, instanceId, area)) \
    INSTANCE          (1,   HandleMouseDown,            kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, HostExt::EventRecord* event), (typeId, instanceId, event)) \
    INSTANCE          (2,   HandleKeyDown,              kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, HostExt::EventRecord* event, uint8_t* handled), (typeId, instanceId, event, handled)) \
    INSTANCE          (3,   Idle,                       kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, HostExt::EventRecord* event), (typeId, instanceId, event)) \
    INSTANCE_BY_HAND  (4,   GetViewRect,                kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, HostExt::Rect* bounds), (typeId, instanceId, bounds)) \
    GROUP             (5,   GetName,                    kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t maxLength, char* name), (typeId, maxLength, name)) \
    GROUP             (6,   GetTypeIDs,                 kLockAlways,  kStatus_NoError,              (int32_t typeNumber, uint32_t* manufacturerId, uint32_t* productId, uint32_t* typeId), (typeNumber, manufacturerId, productId, typeId)) \
    BROADCAST_BY_HAND (7,   BroadcastSampleRate,        kLockAlways,  kStatus_NoError,              (int32_t sampleRate), (sampleRate)) \
    INSTANCE          (8,   ActivateView,               kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId), (typeId, instanceId)) \
    INSTANCE          (9,   DeactivateView,             kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId), (typeId, instanceId)) \
    TYPE              (10,  GetNumInputs,               kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, int16_t* count), (typeId, instanceId, count)) \
    UNSERVED          (11) \
    GROUP             (12,  GetManufacturerName,        kLockAlways,  kStatus_NoError,              (int32_t maxLength, char* name), (maxLength, name)) \
    UNSERVED          (13) \
    SPECIFIER         (14,  SetHostCallback,                                                     (HostCallback callback)) \
    TYPE              (15,  ReservedTypeEvent,          kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, HostExt::EventRecord* event), (typeId, instanceId, event)) \
    BROADCAST         (16,  ReservedBroadcastA,         kLockAlways,  kStatus_NoError,              (), ()) \
    TYPE              (17,  GetNumOutputs,              kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, int16_t* count), (typeId, instanceId, count)) \
    BROADCAST         (18,  ReservedBroadcastB,         kLockAlways,  kStatus_NoError,              (), ()) \
    GROUP             (19,  NewProcessInstance,         kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t* instanceId), (typeId, instanceId)) \
    GROUP             (20,  DeleteProcessInstance,      kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId), (typeId, instanceId)) \
    UNSERVED          (21) \
    BROADCAST         (22,  ReservedBroadcastShort,     kLockAlways,  kStatus_NoError,              (int16_t* value), (value)) \
    INSTANCE          (23,  SetInputFormat16,           kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, int16_t format), (typeId, instanceId, format)) \
    INSTANCE          (24,  SetOutputFormat16,          kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, int16_t format), (typeId, instanceId, format)) \
    TYPE              (25,  GetTypeValue,               kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t* value), (typeId, value)) \
    UNSERVED          (26) \
    INSTANCE          (27,  IsInputConnected,           kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, int32_t index, uint8_t* connected), (typeId, instanceId, index, connected)) \
    INSTANCE          (28,  IsConnectedOutputPort,      kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, int32_t index, uint8_t* answer), (typeId, instanceId, index, answer)) \
    INSTANCE          (29,  IsOutputConnected,          kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, int32_t index, uint8_t* connected), (typeId, instanceId, index, connected)) \
    INSTANCE          (30,  ConnectInput,               kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, int32_t index, intptr_t connection), (typeId, instanceId, index, connection)) \
    INSTANCE          (31,  ConnectOutput,              kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, int32_t index, intptr_t connection), (typeId, instanceId, index, connection)) \
    INSTANCE          (32,  DisconnectInput,            kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, int32_t index), (typeId, instanceId, index)) \
    INSTANCE          (33,  DisconnectOutput,           kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, int32_t index), (typeId, instanceId, index)) \
    UNSERVED          (34) \
    GROUP             (35,  ReservedGroupQuery,         kLockAlways,  kStatus_NoError,              (int32_t* value, char** text), (value, text)) \
    TYPE_BY_HAND      (36,  GetHostWords,               kLockAlways,  kStatus_NoError,              (int32_t* first, int32_t* second, uint32_t typeId, int32_t instanceId, int32_t value), (first, second, typeId, instanceId, value)) \
    ALIAS             (37,  36) \
    SPECIFIER         (38,  SetHostContext,                                                      (void* context)) \
    INSTANCE          (39,  SetBypassed,                kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, int32_t control, bool bypassed), (typeId, instanceId, control, bypassed)) \
    INSTANCE          (40,  GetNumControls,             kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, int16_t* count), (typeId, instanceId, count)) \
    INSTANCE          (41,  IsControlAutomatable,       kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, int32_t control, int16_t* automatable), (typeId, instanceId, control, automatable)) \
    INSTANCE          (42,  GetControlNumSteps,         kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, int32_t control, int32_t* steps), (typeId, instanceId, control, steps)) \
    CONSTANT          (43,  (intptr_t, intptr_t, intptr_t, intptr_t)) \
    INSTANCE          (44,  GetControlName,             kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, int32_t control, char* name), (typeId, instanceId, control, name)) \
    INSTANCE          (45,  GetControlValue,            kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, int32_t control, int32_t* value), (typeId, instanceId, control, value)) \
    INSTANCE          (46,  PostControlValue,           kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, int32_t control, int32_t value), (typeId, instanceId, control, value)) \
    INSTANCE          (47,  SetViewPort,                kLockFrom99,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, HostExt::GrafPtr port), (typeId, instanceId, port)) \
    INSTANCE_BY_HAND  (48,  MoveView,                   kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, HostExt::Point position), (typeId, instanceId, position)) \
    INSTANCE          (49,  ReservedControlRamp,        kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, int32_t control, SFicAutoTimeRampData* ramp), (typeId, instanceId, control, ramp)) \
    INSTANCE          (50,  ReservedControlFlagA,       kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, int32_t control, bool flag), (typeId, instanceId, control, flag)) \
    INSTANCE          (51,  IsBypassed,                 kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, int32_t control, uint8_t* bypassed), (typeId, instanceId, control, bypassed)) \
    INSTANCE          (52,  ReservedControlQuery,       kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, int32_t control, uint8_t* answer), (typeId, instanceId, control, answer)) \
    INSTANCE          (53,  GetNumMeters,               kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, int32_t* count), (typeId, instanceId, count)) \
    INSTANCE          (54,  GetMeterValue,              kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, int32_t index, int32_t* value), (typeId, instanceId, index, value)) \
    INSTANCE          (55,  GetMeterName,               kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, int32_t index, char* text), (typeId, instanceId, index, text)) \
    CONSTANT          (56,  (intptr_t)) \
    CONSTANT          (57,  (intptr_t)) \
    CONSTANT          (58,  (intptr_t)) \
    TYPE              (59,  ReservedTypeInstanceShort,  kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, int32_t first, int32_t second, int16_t* answer), (typeId, instanceId, first, second, answer)) \
    UNSERVED          (60) \
    UNSERVED          (61) \
    INSTANCE          (62,  GetNumChunks,               kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, int32_t* count), (typeId, instanceId, count)) \
    INSTANCE          (63,  GetChunkID,                 kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, int32_t index, uint32_t* chunkId), (typeId, instanceId, index, chunkId)) \
    INSTANCE          (64,  GetChunkName,               kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, uint32_t chunkId, uint8_t* name), (typeId, instanceId, chunkId, name)) \
    INSTANCE          (65,  GetChunkSize,               kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, uint32_t chunkId, int32_t* size), (typeId, instanceId, chunkId, size)) \
    INSTANCE          (66,  GetChunk,                   kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, uint32_t chunkId, SFicPlugInChunk* chunk), (typeId, instanceId, chunkId, chunk)) \
    INSTANCE          (67,  SetChunk,                   kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, uint32_t chunkId, SFicPlugInChunk* chunk), (typeId, instanceId, chunkId, chunk)) \
    GROUP             (68,  FindTypeForPlugInSpec,      kLockAlways,  kStatus_TypeInfoNotAvailable, (SFicPlugInSpec* spec, int32_t first, int32_t second), (spec, first, second)) \
    BROADCAST         (69,  SetTypeFlagA,               kLockAlways,  kStatus_NoError,              (bool flag), (flag)) \
    GROUP             (70,  ReservedGroupFlag,          kLockAlways,  kStatus_NoError,              (bool flag), (flag)) \
    INSTANCE          (71,  ReservedControlFlagB,       kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, int32_t control, bool flag), (typeId, instanceId, control, flag)) \
    BROADCAST         (72,  SetTypeFlagB,               kLockAlways,  kStatus_NoError,              (bool flag), (flag)) \
    SPECIFIER         (73,  StoreReservedMuxAutomation,                                          (uint32_t typeId, int32_t instanceId, int32_t value, SFicMuxAutoElem*** answer)) \
    SPECIFIER         (74,  StoreReservedMuxAutomationData,                                      (uint32_t typeId, int32_t instanceId, int32_t value, void** answer)) \
    GROUP             (75,  GetGroupConstant,           kLockFrom100, kGroupConstant,               (), ()) \
    CONSTANT          (76,  (intptr_t, intptr_t)) \
    CONSTANT          (77,  (intptr_t)) \
    CONSTANT          (78,  (intptr_t, intptr_t)) \
    TYPE              (79,  ReservedTypeShort,          kLockAlways,  kStatus_NoError,              (uint32_t typeId, int16_t* value), (typeId, value)) \
    INSTANCE          (80,  GetLatency16,               kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, int16_t* latency), (typeId, instanceId, latency)) \
    INSTANCE          (81,  PostControlValueDelta,      kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, int32_t control, int32_t delta), (typeId, instanceId, control, delta)) \
    INSTANCE          (82,  GetControlExtraInfo,        kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, int32_t control, int32_t* value), (typeId, instanceId, control, value)) \
    CONSTANT          (83,  (intptr_t)) \
    CONSTANT          (84,  (intptr_t, intptr_t)) \
    INSTANCE          (85,  GetSdsName,                 kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, void** name), (typeId, instanceId, name)) \
    INSTANCE          (86,  GetControlSdsId,            kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, int32_t control, void** sdsId), (typeId, instanceId, control, sdsId)) \
    INSTANCE          (87,  GetControlIndexAtPoint,     kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, HostExt::Point where, int32_t* control), (typeId, instanceId, where, control)) \
    INSTANCE          (88,  IsControlContinuous,        kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, int32_t control, int32_t* answer), (typeId, instanceId, control, answer)) \
    INSTANCE          (89,  GetControlOrientation,      kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, int32_t control, int32_t* answer), (typeId, instanceId, control, answer)) \
    SPECIFIER         (90,  GetControlValueStringForSpecifier,                                   (const SControlSpecifier* specifier, int32_t value, char* text, int32_t length)) \
    BROADCAST_BY_HAND (91,  EnableTypesWithRequirement, kLockAlways,  kStatus_NotImplemented,       (int32_t requirement), (requirement)) \
    TYPE              (92,  ReservedTypeQuery,          kLockAlways,  kStatus_NotImplemented,       (uint32_t typeId, int32_t* value), (typeId, value)) \
    GROUP             (93,  GetGestalt,                 kLockAlways,  kStatus_NotImplemented,       (uint32_t typeId, int32_t selector, int32_t* answer), (typeId, selector, answer)) \
    INSTANCE          (94,  GetConnectionFormat,        kLockAlways,  kStatus_NotImplemented,       (uint32_t typeId, int32_t instanceId, int16_t index, int16_t direction, char* format), (typeId, instanceId, index, direction, format)) \
    INSTANCE          (95,  SetConnectionFormat,        kLockAlways,  kStatus_NotImplemented,       (uint32_t typeId, int32_t instanceId, int16_t index, int16_t direction, const char* format), (typeId, instanceId, index, direction, format)) \
    SPECIFIER         (96,  ReservedParameterQueryForSpecifier,                                  (const SParamSpecifier* specifier, int16_t* answer)) \
    SPECIFIER         (97,  ReservedParameterTextForSpecifier,                                   (const SParamSpecifier* specifier, int16_t value, char* text)) \
    CONSTANT          (98,  (intptr_t, intptr_t, intptr_t, uint8_t*)) \
    INSTANCE          (99,  SetControlValue,            kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, int32_t control, int32_t value), (typeId, instanceId, control, value)) \
    INSTANCE          (100, SetControlValueDelta,       kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, int32_t control, int32_t delta), (typeId, instanceId, control, delta)) \
    INSTANCE          (101, ReservedDSPNotice,          kLockAlways,  kStatus_NotImplemented,       (uint32_t typeId, int32_t instanceId), (typeId, instanceId)) \
    INSTANCE          (102, ReservedDSPPair,            kLockAlways,  kStatus_NotImplemented,       (uint32_t typeId, int32_t instanceId, int32_t first, int32_t second), (typeId, instanceId, first, second)) \
    INSTANCE          (103, ReservedDSPQuery,           kLockAlways,  kStatus_NotImplemented,       (uint32_t typeId, int32_t instanceId, int16_t first, int32_t second, int32_t* answer), (typeId, instanceId, first, second, answer)) \
    INSTANCE          (104, ReservedDSPWordA,           kLockAlways,  kStatus_NotImplemented,       (uint32_t typeId, int32_t instanceId, int32_t* answer), (typeId, instanceId, answer)) \
    INSTANCE          (105, ReservedDSPWordB,           kLockFrom100, kStatus_NotImplemented,       (uint32_t typeId, int32_t instanceId, int32_t* answer), (typeId, instanceId, answer)) \
    UNSERVED          (106) \
    UNSERVED          (107) \
    TYPE_BY_HAND      (108, GetTypeInfoText,            kLockAlways,  kStatus_NotImplemented,       (uint32_t typeId, int32_t value, int32_t code, uint8_t* text), (typeId, value, code, text)) \
    INSTANCE          (109, GetControlDefaultValue,     kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, int32_t control, int32_t* value), (typeId, instanceId, control, value)) \
    INSTANCE          (110, GetChangeCount,             kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, int32_t* count), (typeId, instanceId, count)) \
    BROADCAST_BY_HAND (111, BroadcastTimeCodeInfo,      kLockAlways,  kStatus_NoError,              (const SFicTimeCodeInfo* info), (info)) \
    CONSTANT          (112, (intptr_t, intptr_t, intptr_t)) \
    CONSTANT          (113, (intptr_t, intptr_t, intptr_t, intptr_t)) \
    CONSTANT          (114, (intptr_t, intptr_t, intptr_t, intptr_t)) \
    CONSTANT          (115, (intptr_t, intptr_t, intptr_t)) \
    CONSTANT          (116, (intptr_t, intptr_t, intptr_t, intptr_t)) \
    CONSTANT          (117, (intptr_t, intptr_t, intptr_t, intptr_t)) \
    CONSTANT          (118, (intptr_t, intptr_t, intptr_t)) \
    CONSTANT          (119, (intptr_t, intptr_t, intptr_t)) \
    INSTANCE          (120, GetNumPages,                kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, uint32_t controller, int16_t page), (typeId, instanceId, controller, page)) \
    SPECIFIER         (121, ReservedProcessWordsForSpecifier,                                    (const SProcessSpecifier* specifier, uint32_t value, int16_t first, int16_t second, int16_t third)) \
    BROADCAST_BY_HAND (122, SetInstanceWord,            kLockAlways,  kStatus_NoError,              (int32_t first, int32_t second), (first, second)) \
    GROUP             (123, ReservedOfflineRegionA,     kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, int32_t value, SOfflineRegion* region), (typeId, instanceId, value, region)) \
    GROUP             (124, ReservedOfflineRegionB,     kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, int32_t value, SOfflineRegion* region), (typeId, instanceId, value, region)) \
    BROADCAST         (125, SetTypeWord2,               kLockAlways,  kStatus_NoError,              (int32_t value), (value)) \
    INSTANCE          (126, GetControlHighlight,        kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, int32_t control, int16_t* isHighlighted, int16_t* colour), (typeId, instanceId, control, isHighlighted, colour)) \
    INSTANCE          (127, SetControlHighlightState,   kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, int32_t control, int16_t isHighlighted, int16_t colour), (typeId, instanceId, control, isHighlighted, colour)) \
    INSTANCE          (128, CompareChunk,               kLockAlways,  kStatus_SelectorNotServed,    (uint32_t typeId, int32_t instanceId, SFicPlugInChunk* chunk, uint8_t* isEqual), (typeId, instanceId, chunk, isEqual)) \
    INSTANCE          (129, HasPageTable,               kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, uint32_t controller, int16_t page), (typeId, instanceId, controller, page)) \
    INSTANCE          (130, SetListenerWord,            kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, int32_t value), (typeId, instanceId, value)) \
    SPECIFIER         (131, GetControlNameForSpecifier,                                          (const SControlSpecifier* specifier, char* text, int32_t length, uint32_t value, int16_t* answer)) \
    INSTANCE          (132, GetMasterBypassControl,     kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, int32_t* control), (typeId, instanceId, control)) \
    TYPE              (133, ReservedTypeInstancePair,   kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, uint32_t first, uint32_t second, int32_t* answer), (typeId, instanceId, first, second, answer)) \
    TYPE              (134, ReservedTypeInstanceWord,   kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, uint32_t* answer), (typeId, instanceId, answer)) \
    INSTANCE          (135, GetOwnerFlags,              kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, uint32_t owner, uint32_t* flags), (typeId, instanceId, owner, flags)) \
    GROUP             (136, LookUpGroupCode,            kLockAlways,  kStatus_NoError,              (int16_t code, int32_t* flag, int32_t count, uint32_t* value), (code, flag, count, value)) \
    TYPE              (137, GetStemFormats,             kLockAlways,  kStatus_NoStemFormats,        (uint32_t typeId, int32_t instanceId, SFicPlugInStemFormats* formats), (typeId, instanceId, formats)) \
    SPECIFIER         (138, FindTypeForStemSpecifiers,                                           (SFicPlugInSpec* spec, int32_t value, const SStemSpecifier* first, const SStemSpecifier* second)) \
    INSTANCE          (139, SetPlugInSpec,              kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, SFicPlugInSpec* spec), (typeId, instanceId, spec)) \
    INSTANCE          (140, GetPlugInSpec,              kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, SFicPlugInSpec* spec), (typeId, instanceId, spec)) \
    INSTANCE          (141, ReservedPlugInSpecQueryA,   kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, SFicPlugInSpec* spec, int32_t value, int32_t* answer), (typeId, instanceId, spec, value, answer)) \
    INSTANCE          (142, ReservedPlugInSpecQueryB,   kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, SFicPlugInSpec* spec, int32_t value, int32_t* answer), (typeId, instanceId, spec, value, answer)) \
    INSTANCE          (143, ReservedInstanceFlagA,      kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, int32_t value, uint8_t flag), (typeId, instanceId, value, flag)) \
    INSTANCE          (144, PrepareForDeletion,         kLockFrom100, kStatus_NoError,              (uint32_t typeId, int32_t instanceId), (typeId, instanceId)) \
    INSTANCE          (145, GetLatency,                 kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, int32_t* latency), (typeId, instanceId, latency)) \
    INSTANCE          (146, GetMeterOrientation,        kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, int32_t meter, EMeterOrientation* orientation), (typeId, instanceId, meter, orientation)) \
    INSTANCE          (147, GetNumMetersOfType,         kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, EMeterType meterType, int32_t* answer), (typeId, instanceId, meterType, answer)) \
    INSTANCE          (148, GetMeterOfType,             kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, EMeterType meterType, int32_t value, int32_t* answer), (typeId, instanceId, meterType, value, answer)) \
    INSTANCE          (149, GetClipIndication,          kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, uint8_t* clipped), (typeId, instanceId, clipped)) \
    INSTANCE          (150, ClearClipIndication,        kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId), (typeId, instanceId)) \
    INSTANCE          (151, ReservedInstancePairA,      kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, int32_t first, int32_t second), (typeId, instanceId, first, second)) \
    INSTANCE          (152, ReservedInstanceQueryA,     kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, int32_t value, int32_t* answer), (typeId, instanceId, value, answer)) \
    INSTANCE          (153, ReservedInstanceWord,       kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, int32_t* answer), (typeId, instanceId, answer)) \
    INSTANCE          (154, ReservedInstancePairB,      kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, int32_t first, int32_t second), (typeId, instanceId, first, second)) \
    INSTANCE          (155, ReservedInstanceQueryB,     kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, int32_t value, int32_t* answer), (typeId, instanceId, value, answer)) \
    INSTANCE          (156, ReservedInstanceTriple,     kLockAlways,  kStatus_RequestNotServed,     (uint32_t typeId, int32_t instanceId, int32_t first, int32_t second, int32_t third, int32_t* answer), (typeId, instanceId, first, second, third, answer)) \
    INSTANCE          (157, ReservedInstanceFlagB,      kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, int32_t value, uint8_t flag), (typeId, instanceId, value, flag)) \
    INSTANCE          (158, GetNumStemInfos,            kLockAlways,  kStatus_NotImplemented,       (uint32_t typeId, int32_t instanceId, int32_t* count), (typeId, instanceId, count)) \
    INSTANCE          (159, GetStemInfo,                kLockAlways,  kStatus_NotImplemented,       (uint32_t typeId, int32_t instanceId, int32_t index, SFicPlugInStemInfo* info), (typeId, instanceId, index, info)) \
    INSTANCE          (160, ReservedMeterFlag,          kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, int32_t first, int32_t second, uint8_t flag), (typeId, instanceId, first, second, flag)) \
    INSTANCE          (161, ReservedMeterQuery,         kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, uint8_t* answer), (typeId, instanceId, answer)) \
    INSTANCE          (162, ReservedMeterData,          kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, int32_t value, void* data, uint8_t* answer), (typeId, instanceId, value, data, answer)) \
    INSTANCE          (163, ReservedMeterNotice,        kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId), (typeId, instanceId)) \
    INSTANCE          (164, ReservedMeterPair,          kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, int32_t first, int32_t second), (typeId, instanceId, first, second)) \
    INSTANCE          (165, ReservedInstanceText,       kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, char* text), (typeId, instanceId, text)) \
    TYPE              (166, ReservedTypeTextQuery,      kLockAlways,  kStatus_NotImplemented,       (uint32_t typeId, int32_t instanceId, const char* text, int32_t* answer), (typeId, instanceId, text, answer)) \
    TYPE              (167, ReservedTypeInstanceQuery,  kLockAlways,  kStatus_NotImplemented,       (uint32_t typeId, int32_t instanceId, int32_t* answer), (typeId, instanceId, answer)) \
    INSTANCE          (168, ReservedInstanceDataA,      kLockAlways,  kStatus_NotImplemented,       (uint32_t typeId, int32_t instanceId, void* data), (typeId, instanceId, data)) \
    INSTANCE          (169, ReservedFileListsA,         kLockAlways,  kStatus_NotImplemented,       (uint32_t typeId, int32_t instanceId, SFileList* first, SFileList* second), (typeId, instanceId, first, second)) \
    INSTANCE          (170, ReservedFileListsB,         kLockAlways,  kStatus_NotImplemented,       (uint32_t typeId, int32_t instanceId, SFileList* first, SFileList* second), (typeId, instanceId, first, second)) \
    INSTANCE          (171, ReservedInstanceDataB,      kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, void* data), (typeId, instanceId, data)) \
    INSTANCE          (172, GetHostUnknown,             kLockAlways,  kStatus_NoError,              (uint32_t typeId, int32_t instanceId, IHostUnknown** unknown), (typeId, instanceId, unknown)) \
    INSTANCE          (173, ReservedInstanceNotice,     kLockAlways,  kStatus_NotImplemented,       (uint32_t typeId, int32_t instanceId), (typeId, instanceId))

/** The group requests that the specifier routines call, in the rows' format; each
    is keyed by the selector of the routine that calls it.
*/
#define TENVARO_SPECIFIER_REQUESTS(INSTANCE, GROUP) \
    INSTANCE (73,  ReservedMuxAutomation,         kLockAlways, kStatus_NoError,              (uint32_t typeId, int32_t instanceId, int32_t value, SFicMuxAutoElem*** answer), (typeId, instanceId, value, answer)) \
    INSTANCE (74,  ReservedMuxAutomationData,     kLockAlways, kStatus_NoError,              (uint32_t typeId, int32_t instanceId, int32_t value, void** answer), (typeId, instanceId, value, answer)) \
    INSTANCE (90,  GetControlValueStringOfLength, kLockAlways, kStatus_NoError,              (uint32_t typeId, int32_t instanceId, int32_t control, int32_t value, char* text, int32_t length), (typeId, instanceId, control, value, text, length)) \
    INSTANCE (96,  ReservedParameterQuery,        kLockAlways, kStatus_NotImplemented,       (uint32_t typeId, int32_t instanceId, int16_t first, int16_t second, int16_t third, int16_t* answer), (typeId, instanceId, first, second, third, answer)) \
    INSTANCE (97,  ReservedParameterText,         kLockAlways, kStatus_NotImplemented,       (uint32_t typeId, int32_t instanceId, int16_t first, int16_t second, int16_t third, int16_t value, char* text), (typeId, instanceId, first, second, third, value, text)) \
    INSTANCE (121, ReservedProcessWords,          kLockAlways, kStatus_NoError,              (uint32_t typeId, int32_t instanceId, uint32_t value, int16_t first, int16_t second, int16_t third), (typeId, instanceId, value, first, second, third)) \
    INSTANCE (131, GetControlNameOfLength,        kLockAlways, kStatus_NoError,              (uint32_t typeId, int32_t instanceId, int32_t control, char* text, int32_t length, uint32_t value, int16_t* answer), (typeId, instanceId, control, text, length, value, answer)) \
    GROUP    (138, FindTypeForChannels,           kLockAlways, kStatus_TypeInfoNotAvailable, (SFicPlugInSpec* spec, int32_t value, int32_t first, int32_t second, int32_t third, int32_t fourth), (spec, value, first, second, third, fourth))

//==============================================================================
/** Helpers for the rows: take the leading type code of an argument list, drop it
    from a parameter or argument list, and ignore a row.
*/
#define TENVARO_FIRST(first, ...) first
// Written directly in front of a row's parenthesised list, this macro takes the list's items as
// its own arguments and puts the parentheses back: (typeId, instanceId, control) becomes
// (instanceId, control), and (uint32_t typeId, int32_t* value) becomes (int32_t* value). It
// removes whatever stands first, so it suits only rows that lead with the type code. Selector 36
// starts with an out-pointer and has its type code third; it would lose the wrong item.
#define TENVARO_DROP_FIRST(first, ...) (__VA_ARGS__)
// Variadic because the rows differ in shape: an UNSERVED row has one argument, ALIAS and CONSTANT
// rows have two, SPECIFIER rows three and request rows six. A parenthesised list counts as a
// single argument, whatever commas it holds. An ignored row leaves nothing behind, not even a
// separator, so a macro that does produce something has to bring its own comma or semicolon.
#define TENVARO_IGNORE_ROW(...)

/** The rows as each layer takes them, the requests behind the specifier routines
    included. Every group request (the group interface declares each, with its
    default):
*/
#define TENVARO_FOR_EACH_GROUP_REQUEST(REQUEST) \
    TENVARO_ROUTINE_SELECTORS (REQUEST, REQUEST, REQUEST, REQUEST, REQUEST, REQUEST, REQUEST, TENVARO_IGNORE_ROW, \
                               TENVARO_IGNORE_ROW, TENVARO_IGNORE_ROW, TENVARO_IGNORE_ROW) \
    TENVARO_SPECIFIER_REQUESTS (REQUEST, REQUEST)

/** The requests that a process group routes unchanged to one type, or broadcasts. */
#define TENVARO_FOR_EACH_ROUTED_REQUEST(ROUTED, BROADCAST) \
    TENVARO_ROUTINE_SELECTORS (ROUTED, TENVARO_IGNORE_ROW, ROUTED, TENVARO_IGNORE_ROW, BROADCAST, TENVARO_IGNORE_ROW, \
                               TENVARO_IGNORE_ROW, TENVARO_IGNORE_ROW, TENVARO_IGNORE_ROW, TENVARO_IGNORE_ROW, \
                               TENVARO_IGNORE_ROW) \
    TENVARO_SPECIFIER_REQUESTS (ROUTED, TENVARO_IGNORE_ROW)

/** The requests that reach a process type: for one of its instances, for the type
    itself, or broadcast to every type.
*/
#define TENVARO_FOR_EACH_TYPE_REQUEST(FOR_INSTANCE, FOR_TYPE, BROADCAST) \
    TENVARO_ROUTINE_SELECTORS (FOR_INSTANCE, FOR_INSTANCE, FOR_TYPE, TENVARO_IGNORE_ROW, BROADCAST, TENVARO_IGNORE_ROW, \
                               TENVARO_IGNORE_ROW, TENVARO_IGNORE_ROW, TENVARO_IGNORE_ROW, TENVARO_IGNORE_ROW, \
                               TENVARO_IGNORE_ROW) \
    TENVARO_SPECIFIER_REQUESTS (FOR_INSTANCE, TENVARO_IGNORE_ROW)

/** The number of selectors; 174 and above are not served. */
constexpr uint32_t kRoutineSelectorCount = 174;

/** When a routine takes the group lock, by the lock level (normally 99). */
enum ELockRule : uint8_t
{
    // Alias and unserved entries carry this value as well, since they have no routine of their own
    // to lock for. For an alias it therefore says nothing about the routine that really runs: the
    // entry of selector 37 holds kLockNever, while its target 36 is kLockAlways. Read the rule
    // from the resolved entry.
    kLockNever,      ///< constant routines: they never reach the group
    // The rule of nearly every request row. The specifier entries receive it too, from their entry
    // macro, because their rows have no lock column. At level 1 this is the one rule of the four
    // that takes the lock; at level 0 none does.
    kLockAlways,     ///< whenever the level is not 0
    // Used by selectors 0 and 47, InvalidateView and SetViewPort. At the normal level of 99 it
    // acts like kLockAlways; the two differ at levels 1 to 98, where these two requests run
    // without the lock.
    kLockFrom99,     ///< at level 99 and above
    // Used by selectors 75, 105 and 144: GetGroupConstant, ReservedDSPWordB and
    // PrepareForDeletion. At the normal level of 99 these run without the group lock, so an
    // implementation of one of them can't count on the lock to keep other requests out unless the
    // level has been raised to 100 or more.
    kLockFrom100     ///< at level 100 and above
};

/** What GetGroupConstant (selector 75) answers, in place of a status. */
constexpr int32_t kGroupConstant = 3;

// One value for each row macro that TENVARO_ROUTINE_SELECTORS takes, in the same order as its
// parameters. The entry macros below name their enumerator, so the numeric order isn't relied on
// here, but the table's arguments are matched by position alone. A new kind needs a parameter
// there, an entry macro, a value here and one more argument in every expansion of the table, in
// the same position each time.
enum class ERoutineKind : uint8_t
{
    // The by-hand kinds stay separate so that generated routing can leave them out: selectors 4
    // and 48 for an instance, 36 and 108 for a type, and 7, 91, 111 and 122 for broadcasts.
    // TENVARO_FOR_EACH_ROUTED_REQUEST skips all eight. TENVARO_FOR_EACH_TYPE_REQUEST still takes 4
    // and 48 as ordinary instance requests, because only the group's step differs for them. Moving
    // a row between a plain kind and its by-hand kind thus changes which layers get code for it.
    kInstance, kInstanceByHand, kType, kTypeByHand, kBroadcast, kBroadcastByHand,
    // Entries of kConstant and kUnserved look the same apart from this value: both have a null
    // name, kLockNever and their own selector as aliasOf. The kind is thus the only field that
    // tells a routine answering 0 from a selector that has no routine and is refused with -9007. A
    // null name must not be taken to mean that a selector is unserved.
    kGroup, kSpecifier, kAlias, kConstant, kUnserved
};

/** One row of the table, as data. */
struct RoutineSelectorEntry
{
    // Equals the entry's index as long as the rows stand in order with none left out. Two swapped
    // rows would still compile, and each selector would then find the other's entry. With a row
    // missing, the later entries move down by one and the last element is zero-filled, which reads
    // as selector 0 of kind kInstance with a null name. One row too many does not compile, because
    // the array's size is fixed.
    uint32_t selector;
    // Tells how to read the other fields: whether name is set, whether aliasOf points to another
    // row, and whether the selector has a prototype at all. Check it before asking for a routine,
    // since a kUnserved entry has no RoutinePrototype to cast to.
    ERoutineKind kind;
    // Copied from the row for the request kinds and filled in by the entry macro for the other
    // four, whose rows have no such column. It holds the rule and not a decision: whether the lock
    // is taken also depends on the lock level when the routine runs.
    ELockRule lock;
    // Points to a string literal made from the row's name, so it lives as long as the program and
    // needs no release. For a specifier row it is the name of the routine and not of the request
    // behind it: selector 90 gives "GetControlValueStringForSpecifier", while the request that the
    // routine calls is GetControlValueStringOfLength.
    const char* name;   ///< the group request or routine; null for alias, constant and unserved rows
    // Holding the entry's own selector when there is no alias lets the lookup run without a
    // branch: following the field is harmless for a plain row. It is followed one step only, so an
    // alias has to name a row that is not itself an alias. Otherwise the lookup would end on an
    // alias entry, with a null name and kLockNever.
    uint32_t aliasOf;   ///< the selector whose routine an alias runs; the selector itself otherwise
};

// Builds one initialiser from a named row. The row for selector 45 becomes { 45,
// ERoutineKind::kInstance, kLockAlways, "GetControlValue", 45 }, with the comma that separates it
// from the next entry; a comma after the last one is allowed in a braced list. The name reaches
// this macro through an outer one, so it is macro-expanded before it is made a string. A macro
// with the same name as a request, defined where the table is expanded, would change the text.
#define TENVARO_ENTRY_OF_KIND(kind, sel, name, lock) { sel, ERoutineKind::kind, lock, #name, sel },
// The variadic tail swallows the row's last three columns: the default status, the parameters and
// the arguments. The data table keeps none of them. The parameters come back in the prototypes
// further down, while status and arguments are there for the layers that expand the request lists.
#define TENVARO_ENTRY_INSTANCE(sel, name, lock, ...)          TENVARO_ENTRY_OF_KIND (kInstance, sel, name, lock)
// Has the same shape as the plain instance macro, and only the kind differs, so code that reads
// the table can see that selectors 4 and 48 have a group step of their own. Their lists still
// begin with the type code and the instance id, which is what lets the type layer treat them like
// other instance requests.
#define TENVARO_ENTRY_INSTANCE_BY_HAND(sel, name, lock, ...)  TENVARO_ENTRY_OF_KIND (kInstanceByHand, sel, name, lock)
// The kind can't be read off the parameter list. Selector 10 takes a type code and an instance id
// just as an instance request does, while 25 takes no id; both are answered by the type. An id in
// such a row is simply one more argument passed on, and the routing does not use it to look up an
// instance.
#define TENVARO_ENTRY_TYPE(sel, name, lock, ...)              TENVARO_ENTRY_OF_KIND (kType, sel, name, lock)
// Serves selectors 36 and 108, which both the routed list and the type list leave out. Code for
// them on either side has to be written by hand, and a change to their parameters in the table
// must be repeated there. They do appear in the list of group requests, so their declaration and
// default still follow the row.
#define TENVARO_ENTRY_TYPE_BY_HAND(sel, name, lock, ...)      TENVARO_ENTRY_OF_KIND (kTypeByHand, sel, name, lock)
// Broadcast lists hold no type code, because the request goes to every type; selectors 16 and 18
// have no parameters at all. Layers must therefore pass the arguments on whole. Dropping the first
// item, as is done for routed requests, would lose the flag of selector 69 or the value of 125.
#define TENVARO_ENTRY_BROADCAST(sel, name, lock, ...)         TENVARO_ENTRY_OF_KIND (kBroadcast, sel, name, lock)
// Serves selectors 7, 91, 111 and 122. As with the types' by-hand rows, they are expanded in the
// list of group requests alone, so neither the group's loop over its types nor a type-side
// counterpart is generated from these rows.
#define TENVARO_ENTRY_BROADCAST_BY_HAND(sel, name, lock, ...) TENVARO_ENTRY_OF_KIND (kBroadcastByHand, sel, name, lock)
// Some of these rows begin with a type code, such as 5, 19 and 93, yet they are not routed to a
// type: the group has to make use of the code itself. The status column is dropped here as for the
// other requests, so the data does not show that selector 75 answers 3 by default. Code that
// treats every non-zero answer as an error would misread that one.
#define TENVARO_ENTRY_GROUP(sel, name, lock, ...)             TENVARO_ENTRY_OF_KIND (kGroup, sel, name, lock)
// A specifier row has neither a lock nor a status column, so the rule is fixed here. It agrees
// with TENVARO_SPECIFIER_REQUESTS, where each row is kLockAlways as well. Selectors 14 and 38 have
// no row in that second list: they are routines without a group request behind them. Should a
// specifier routine ever need another lock rule, its row would have to gain a column, and each
// macro that accepts such rows would have to take it.
#define TENVARO_ENTRY_SPECIFIER(sel, name, params)            TENVARO_ENTRY_OF_KIND (kSpecifier, sel, name, kLockAlways)
// Writes the initialiser out instead of using TENVARO_ENTRY_OF_KIND, which would turn a name into
// text and set aliasOf to the selector itself. The row (37, 36) becomes { 37,
// ERoutineKind::kAlias, kLockNever, nullptr, 36 }: the entry keeps its own number, so index and
// selector still agree, and the target appears in aliasOf alone.
#define TENVARO_ENTRY_ALIAS(sel, target)                      { sel, ERoutineKind::kAlias, kLockNever, nullptr, target },
// The parameter list is dropped from the data but still matters to the host, which needs it for
// the call: the prototype expansion takes it from the same row. With its own selector in aliasOf,
// the entry resolves to itself.
#define TENVARO_ENTRY_CONSTANT(sel, params)                   { sel, ERoutineKind::kConstant, kLockNever, nullptr, sel },
// A selector without a routine still needs its row, because that row holds the place in the array.
// Without the one for 11, the entry of 12 would sit at index 11 and every later selector would
// find its neighbour's data. To retire a selector, change its row to UNSERVED and leave it where
// it is.
#define TENVARO_ENTRY_UNSERVED(sel)                           { sel, ERoutineKind::kUnserved, kLockNever, nullptr, sel },

/** The whole table in selector order: entry i is selector i. */
inline constexpr RoutineSelectorEntry kRoutineSelectorTable[kRoutineSelectorCount] =
{
    TENVARO_ROUTINE_SELECTORS (TENVARO_ENTRY_INSTANCE, TENVARO_ENTRY_INSTANCE_BY_HAND, TENVARO_ENTRY_TYPE,
                               TENVARO_ENTRY_TYPE_BY_HAND, TENVARO_ENTRY_BROADCAST, TENVARO_ENTRY_BROADCAST_BY_HAND,
                               TENVARO_ENTRY_GROUP, TENVARO_ENTRY_SPECIFIER, TENVARO_ENTRY_ALIAS,
                               TENVARO_ENTRY_CONSTANT, TENVARO_ENTRY_UNSERVED)
};

/** The row whose routine selector `selector` runs: the aliased one for an alias. */
constexpr const RoutineSelectorEntry& ResolveRoutineSelector (uint32_t selector)
{
    // Two lookups without a branch: selector 37 reads aliasOf 36 and answers entry 36, while
    // selector 45 reads 45 and answers its own entry. The selector must be below
    // kRoutineSelectorCount; there is no range check here, so the caller makes it first. An
    // unserved selector gives back its own entry and not an error, so the caller still has to look
    // at kind. The reference is to a constant with static storage and stays valid for the whole
    // program.
    return kRoutineSelectorTable[kRoutineSelectorTable[selector].aliasOf];
}

//==============================================================================
/** The prototypes through which the host calls the routines. */

/** Any routine, as _PI_GetRoutineDescriptor hands it out: cast it to the
    selector's prototype, RoutineOf<selector>, before calling it.
*/
using RoutinePtr = void (*)();

/** How the host passes a parameter: a `bool` of the table as a 32-bit value. */
template <typename Parameter> struct HostArgumentOf        { using Type = Parameter; };
// Gives the whole 32-bit word to the routine, which can then test all of it for non-zero. With 256
// the low byte is 0, so reading just one byte would make it false, while comparing the word with 0
// makes it true. The specialisation matches bool exactly: the flags declared as uint8_t, as in
// selectors 143, 157 and 160, keep their 8-bit type, and pointers are untouched.
template <>                   struct HostArgumentOf<bool>  { using Type = int32_t; };

// Shortens the dependent name so that it can be expanded over a whole parameter pack. Every type
// except bool comes out as it went in, including records passed by value such as the
// HostExt::Point of selector 48.
template <typename Parameter>
using HostArgument = typename HostArgumentOf<Parameter>::Type;

// Declared without a definition, so only the form specialised below can be used. A row expansion
// that produced something other than a function type returning int32_t would stop at compile time
// with an incomplete type, instead of giving the host a wrong prototype.
template <typename Function> struct HostRoutineOf;

// Takes a function type apart into its parameter types, maps each one through HostArgument and
// builds a pointer type from the results. For selector 39, int32_t (uint32_t, int32_t, int32_t,
// bool) becomes int32_t (*) (uint32_t, int32_t, int32_t, int32_t). An empty list, as for selector
// 16, gives int32_t (*)(). The order and number of parameters never change, so the table's column
// is also the order in which the host passes its arguments.
template <typename... Parameters>
struct HostRoutineOf<int32_t (Parameters...)>
{
    using Type = int32_t (*) (HostArgument<Parameters>...);
};

/** Defined for every served selector: Type is the routine's prototype. */
template <uint32_t Selector> struct RoutinePrototype;

// The list arrives with its parentheses, so writing int32_t in front of it spells a function type:
// selector 25 gives int32_t (uint32_t typeId, int32_t* value), in which the parameter names are
// allowed and have no effect. Each use defines a full specialisation, so a selector that appears
// in two rows is a redefinition error. That check covers duplicates but not the order of the rows.
// CONSTANT rows have just these two columns and use the macro directly.
#define TENVARO_PROTOTYPE(sel, params)     template <> struct RoutinePrototype<sel> { using Type = HostRoutineOf<int32_t params>::Type; };
// Shared by the seven request kinds, because the host calls them all in the same way and the kind
// matters only inside the module. The columns are named here and not variadic, since the parameter
// list is the fifth of six and has to be picked out.
#define TENVARO_PROTOTYPE_REQUEST(sel, name, lock, status, params, args) TENVARO_PROTOTYPE (sel, params)
// The list used is the one the host sees, with the record still packed: selector 90 takes a
// pointer to SControlSpecifier, a value, a text and a length. The request behind it has six
// parameters, with the record's three fields unpacked, and must not be used as the prototype for
// the host's call.
#define TENVARO_PROTOTYPE_SPECIFIER(sel, name, params)                   TENVARO_PROTOTYPE (sel, params)
// Inherits Type from the target, so a change to the target's parameters reaches the alias by
// itself. A base class has to be complete at this point, so the target's row must come earlier in
// the table, as 36 does before 37. An alias placed before its target would try to derive from the
// undefined primary template and fail to compile.
#define TENVARO_PROTOTYPE_ALIAS(sel, target) \
    template <> struct RoutinePrototype<sel> : RoutinePrototype<target> {};

// Defines the prototypes at namespace scope, where explicit specialisations of the template may
// stand; each one ends with its own semicolon, so none follows the expansion. Unserved rows are
// ignored, which makes RoutineOf<11> a compile-time error and not a call through a null pointer.
// TENVARO_SPECIFIER_REQUESTS isn't expanded, because the host reaches those requests only through
// the specifier routines. The records need no more than a declaration, as they are passed by
// pointer, and EMeterType can go by value because its underlying type is fixed.
TENVARO_ROUTINE_SELECTORS (TENVARO_PROTOTYPE_REQUEST, TENVARO_PROTOTYPE_REQUEST, TENVARO_PROTOTYPE_REQUEST,
                           TENVARO_PROTOTYPE_REQUEST, TENVARO_PROTOTYPE_REQUEST, TENVARO_PROTOTYPE_REQUEST,
                           TENVARO_PROTOTYPE_REQUEST, TENVARO_PROTOTYPE_SPECIFIER, TENVARO_PROTOTYPE_ALIAS,
                           TENVARO_PROTOTYPE, TENVARO_IGNORE_ROW)

/** The prototype of the routine of `Selector`. */
template <uint32_t Selector>
using RoutineOf = typename RoutinePrototype<Selector>::Type;
