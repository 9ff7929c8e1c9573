#pragma once

#include "plugin_api/CSmartStructure.h"

#include <memory>

class CPlugInMessage;

//==============================================================================
/** A data object of the older interface: a structure whose field values the host
    may share.

    The values live in a private block, made on first access, and once the host has
    bound one while the object published itself, also in the host's shared block:
    writes go to both, reads come from the shared block and refresh the private one.
    Registers with the host as a data object. The render thread may read and write
    fields; nothing guards them, so only whole 32-bit and 64-bit values are used.
*/
class CPlugInData : public CSmartStructure
{
public:
    CPlugInData();
    ~CPlugInData() override;

    double GetDouble (int32_t field) override;
    float GetFloat (int32_t field) override;
    int32_t GetLong (int32_t field) override;
    HostSlot GetPointer (int32_t field) override;

    void SetDouble (int32_t field, double value) override;
    void SetFloat (int32_t field, float value) override;
    void SetLong (int32_t field, int32_t value) override;
    void SetPointer (int32_t field, HostSlot value) override;

    /** The kind announced in the publication: 0. */
    virtual int32_t GetKind();

    /** Sends [1, kind, size, address of the shared-block field]; when the host bound
        another shared block while handling it, the private values are copied there.
    */
    virtual int32_t PublishToHost();

    /** Copies the private block into the shared one; nothing while either is missing. */
    virtual void CopyToHost();

    void* GetSharedBlock() const noexcept { return fSharedBlock; }

    /** The lock around each field's access. Its enter and leave do nothing: the
        render thread and the host's main thread reach the fields without exclusion.
    */
    class CFieldLock
    {
    public:
        void Enter() noexcept {}
        void Leave() noexcept {}
    };

private:
    /** Makes the private block; a structure without fields throws -9060, a failed
        allocation -9006.
    */
    void AllocateLocalBlock();

    /** The field's bytes in the private block, made if needed; a field that does
        not lie inside the declared size throws -7300.
    */
    uint8_t* PrivateField (int32_t field, std::size_t width);

    template <typename Value> Value Get (int32_t field);
    template <typename Value> void Set (int32_t field, Value value);

    void* fSharedBlock = nullptr;
    std::unique_ptr<uint8_t[]> fPrivateBlock;
    CFieldLock fLock;
};
