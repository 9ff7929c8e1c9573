#pragma once

#include "plugin_api/HostSlot.h"

#include <cstdint>

//==============================================================================
/** A structure whose fields are declared one after another. A field is known by
    its handle, the byte offset at which it was declared; the declared size grows
    with each field.

    The base keeps no values: its readers answer nothing (the byte reader answers
    the handle it is given) and its writers do nothing. A derived class that holds
    the values (CPlugInData) overrides them. The order of the operations is the
    host's table order.
*/
class CSmartStructure
{
public:
    CSmartStructure() = default;
    CSmartStructure (const CSmartStructure&) = delete;
    CSmartStructure& operator= (const CSmartStructure&) = delete;
    virtual ~CSmartStructure();

    virtual int32_t AddByteField();
    virtual int32_t AddDoubleField();
    virtual int32_t AddFloatField();
    virtual int32_t AddLongField();
    /** A pointer field is a whole slot wide. */
    virtual int32_t AddPointerField();

    virtual int32_t GetByte (int32_t field);
    virtual double GetDouble (int32_t field);
    virtual float GetFloat (int32_t field);
    virtual int32_t GetLong (int32_t field);
    virtual HostSlot GetPointer (int32_t field);

    virtual void SetByte (int32_t field, uint8_t value);
    virtual void SetDouble (int32_t field, double value);
    virtual void SetFloat (int32_t field, float value);
    virtual void SetLong (int32_t field, int32_t value);
    virtual void SetPointer (int32_t field, HostSlot value);

    int32_t GetSize() const noexcept { return fSize; }

private:
    int32_t AddField (int32_t width) noexcept;

    int32_t fSize = 0;
};
