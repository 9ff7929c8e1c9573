#pragma once

#include "abi/IUnknown.h"

#include <cstdint>

class CDSP;

//==============================================================================
/** A process type's face to the host engine: DSP placement for its instances and
    a few questions. IProcessType2 adds nothing to IProcessType in this program;
    both identifiers answer the same part. No operation lets an exception through.
*/
class IProcessType : public DOA::IUnknown
{
};

class IProcessType2 : public IProcessType
{
public:
    virtual int32_t ReleaseDSP (CDSP* dsp) = 0;
    virtual int32_t AcquireDSP (CDSP** dsp, int32_t flags) = 0;
    virtual int32_t GetTypeNameOfIndex (int32_t index, char* text) = 0;
    virtual int32_t CheckDSP (CDSP* dsp) = 0;
    virtual int32_t GetUsableDSP (CDSP** dsp) = 0;
    virtual void* GetGroupRecord() = 0;
    virtual int32_t GetTypeID (int32_t* typeId) = 0;
    virtual int32_t GroupRequestA (int32_t first, int32_t second) = 0;
    virtual int32_t GroupRequestB (int16_t code, int32_t* answer, int32_t count, void* buffer) = 0;
};

/** {297F5762-2366-11D2-817A-0060089A8916} */
constexpr DOA::InterfaceId IID_IProcessType { 0x297F5762, 0x2366, 0x11D2, { 0x81, 0x7A, 0x00, 0x60, 0x08, 0x9A, 0x89, 0x16 } };

/** {51811C94-80D1-11D3-A4B0-006094EB6D0A} */
constexpr DOA::InterfaceId IID_IProcessType2 { 0x51811C94, 0x80D1, 0x11D3, { 0xA4, 0xB0, 0x00, 0x60, 0x94, 0xEB, 0x6D, 0x0A } };
