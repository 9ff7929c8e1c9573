#pragma once

#include "abi/IUnknown.h"

#include <cstdint>

//==============================================================================
/** The group's face to the host's COM-style object model: two group requests
    (those of selectors 35 and 136) after the three basic calls.
*/
class IProcessGroup : public DOA::IUnknown
{
public:
    virtual int32_t ReservedGroupQuery (int32_t* value, char** text) = 0;
    virtual int32_t LookUpGroupCode (int16_t code, int32_t* flag, int32_t count, uint32_t* value) = 0;
};

/** {E01FF6A0-3865-11D2-B4BE-B87E918E1B5A} */
constexpr DOA::InterfaceId IID_IProcessGroup { 0xE01FF6A0, 0x3865, 0x11D2, { 0xB4, 0xBE, 0xB8, 0x7E, 0x91, 0x8E, 0x1B, 0x5A } };
