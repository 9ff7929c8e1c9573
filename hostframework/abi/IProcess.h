#pragma once

#include "abi/IUnknown.h"

#include <cstdint>

class CDSP;
class IProcessType2;

//==============================================================================
/** An instance's face to the host engine, which holds it through this pointer:
    the host activates and deactivates the instance, attaches the DSP-side object
    that runs it, and asks small questions. IProcess2 adds nothing to IProcess in
    this program; both identifiers answer the same part.
*/
class IProcess : public DOA::IUnknown
{
};

class IProcess2 : public IProcess
{
public:
    virtual IProcessType2* GetOwnerType() = 0;
    virtual CDSP* GetProcessDSP() = 0;

    /** Never throws: anything thrown inside answers its status (-7401 for what is no status). */
    virtual int32_t Deactivate() = 0;
    virtual int32_t ActivateSafely (CDSP* dsp) = 0;

    virtual uint8_t GetActiveFlag() = 0;
    virtual int32_t Reserved8() = 0;

    /** With a DSP-side object, one of two of its operations; 0 without one or when it throws. */
    virtual int32_t CallDSPSafely (int32_t argument) = 0;
    virtual int32_t CallDSPSafely2 (int32_t argument) = 0;

    virtual int32_t ClearSecondWord() = 0;
    virtual int32_t SetSecondWord (int32_t value) = 0;
    virtual int32_t GetDSPWord() = 0;
    virtual int32_t GetSecondWord() = 0;

    /** The 16-bit answer of the host's precision function ('prec'); 0 without one. */
    virtual int32_t CallPrecisionHook() = 0;
};

/** {297F5760-2366-11D2-817A-0060089A8916} */
constexpr DOA::InterfaceId IID_IProcess { 0x297F5760, 0x2366, 0x11D2, { 0x81, 0x7A, 0x00, 0x60, 0x08, 0x9A, 0x89, 0x16 } };

/** {297F5761-2366-11D2-817A-0060089A8916} */
constexpr DOA::InterfaceId IID_IProcess2 { 0x297F5761, 0x2366, 0x11D2, { 0x81, 0x7A, 0x00, 0x60, 0x08, 0x9A, 0x89, 0x16 } };
