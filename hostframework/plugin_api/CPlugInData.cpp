/*
 * Gives typed access to a structure's fields, addressed by byte offset, and keeps a private block
 * in step with the block the host may bind. The typed accessors pass through Get or Set, which
 * first let PrivateField make the private block and check the range. PublishToHost sends the host
 * the address of fSharedBlock, and CopyToHost fills a newly bound block.
 */
#include "plugin_api/CPlugInData.h"

#include "plugin_api/CPlugInMessage.h"
#include "plugin_api/PlugInRegistry.h"

#include "abi/EngineStatus.h"
#include "util/CEngineError.h"

#include <cstring>
#include <new>

CPlugInData::CPlugInData()
{
    PlugInRegistryRegister (this, kPlugInKind_DataObject);
}

CPlugInData::~CPlugInData()
{
    PlugInRegistryUnregister (this);
}

void CPlugInData::AllocateLocalBlock()
{
    if (GetSize() == 0)
        throw CEngineError (kStatus_DefaultNotAvailable);

    // The trailing () zeroes the bytes, so a field reads 0 until something is written; nothrow
    // turns a failed allocation into the null tested below.
    fPrivateBlock.reset (new (std::nothrow) uint8_t[static_cast<std::size_t> (GetSize())]());

    if (fPrivateBlock == nullptr)
        throw CEngineError (kStatus_OutOfMemory);
}

uint8_t* CPlugInData::PrivateField (int32_t field, std::size_t width)
{
    if (fPrivateBlock == nullptr)
        AllocateLocalBlock();

    // The sign is tested first because the cast would wrap: field -4 with width 8 would come to 4
    // and pass. In 16 bytes a double fits at 8 (8 + 8 = 16) but not at 12.
    if (field < 0 || static_cast<std::size_t> (field) + width > static_cast<std::size_t> (GetSize()))
        throw CEngineError (kStatus_IndexOutOfRange);

    return fPrivateBlock.get() + field;
}

template <typename Value>
Value CPlugInData::Get (int32_t field)
{
    auto* local = PrivateField (field, sizeof (Value));
    fLock.Enter();

    // The refreshed private copy is what CopyToHost later carries into another shared block.
    if (fSharedBlock != nullptr)
        std::memcpy (local, static_cast<const uint8_t*> (fSharedBlock) + field, sizeof (Value));

    Value value;
    std::memcpy (&value, local, sizeof (Value));
    fLock.Leave();
    return value;
}

template <typename Value>
void CPlugInData::Set (int32_t field, Value value)
{
    auto* local = PrivateField (field, sizeof (Value));
    fLock.Enter();

    if (fSharedBlock != nullptr)
        std::memcpy (static_cast<uint8_t*> (fSharedBlock) + field, &value, sizeof (Value));

    std::memcpy (local, &value, sizeof (Value));
    fLock.Leave();
}

double CPlugInData::GetDouble (int32_t field)     { return Get<double> (field); }
float CPlugInData::GetFloat (int32_t field)       { return Get<float> (field); }
int32_t CPlugInData::GetLong (int32_t field)      { return Get<int32_t> (field); }
HostSlot CPlugInData::GetPointer (int32_t field)  { return Get<HostSlot> (field); }

void CPlugInData::SetDouble (int32_t field, double value)     { Set (field, value); }
void CPlugInData::SetFloat (int32_t field, float value)       { Set (field, value); }
void CPlugInData::SetLong (int32_t field, int32_t value)      { Set (field, value); }
void CPlugInData::SetPointer (int32_t field, HostSlot value)  { Set (field, value); }

int32_t CPlugInData::GetKind()
{
    return 0;
}

int32_t CPlugInData::PublishToHost()
{
    // Kept to notice a rebinding during the send; while the pointer is unchanged, the shared
    // contents are not overwritten here.
    const auto* sharedBefore = fSharedBlock;

    CPlugInMessage message;
    message.AppendLong (1);
    message.AppendLong (GetKind());
    message.AppendLong (GetSize());
    message.AppendPointer (&fSharedBlock);
    const auto status = PlugInRegistrySend (this, message);

    if (fSharedBlock != sharedBefore)
        CopyToHost();

    return status;
}

void CPlugInData::CopyToHost()
{
    if (fSharedBlock != nullptr && fPrivateBlock != nullptr)
        std::memcpy (fSharedBlock, fPrivateBlock.get(), static_cast<std::size_t> (GetSize()));
}
