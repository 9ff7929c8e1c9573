/*
 * Lays out fields by adding up their widths; only the running size is kept, and the value
 * accessors are placeholders for a derived class.
 */
#include "plugin_api/CSmartStructure.h"

CSmartStructure::~CSmartStructure() = default;

int32_t CSmartStructure::AddField (int32_t width) noexcept
{
    // The old size becomes the handle. Adding a byte, a long and a double gives handles 0, 1 and 5
    // and a size of 13: no padding is put in, so a field may lie at an unaligned offset.
    const auto field = fSize;
    fSize += width;
    return field;
}

int32_t CSmartStructure::AddByteField()     { return AddField (1); }
int32_t CSmartStructure::AddDoubleField()   { return AddField (static_cast<int32_t> (sizeof (double))); }
int32_t CSmartStructure::AddFloatField()    { return AddField (static_cast<int32_t> (sizeof (float))); }
int32_t CSmartStructure::AddLongField()     { return AddField (static_cast<int32_t> (sizeof (int32_t))); }
int32_t CSmartStructure::AddPointerField()  { return AddField (static_cast<int32_t> (sizeof (HostSlot))); }

// Unlike the other readers, this one returns its argument.
int32_t CSmartStructure::GetByte (int32_t field)     { return field; }
double CSmartStructure::GetDouble (int32_t)          { return 0.0; }
float CSmartStructure::GetFloat (int32_t)            { return 0.0f; }
int32_t CSmartStructure::GetLong (int32_t)           { return 0; }
HostSlot CSmartStructure::GetPointer (int32_t)       { return 0; }

void CSmartStructure::SetByte (int32_t, uint8_t)     {}
void CSmartStructure::SetDouble (int32_t, double)    {}
void CSmartStructure::SetFloat (int32_t, float)      {}
void CSmartStructure::SetLong (int32_t, int32_t)     {}
void CSmartStructure::SetPointer (int32_t, HostSlot) {}
