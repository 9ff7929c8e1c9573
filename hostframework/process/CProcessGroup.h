#pragma once

#include "process/CProcessGroupInterface.h"
#include "process/CProcessType.h"
#include "util/PtrArray.h"

#include "host_engine/HostEngine.h"

#include <atomic>

//==============================================================================
/** The plug-in's process group: it owns the process types, routes every host
    request that names a type (by its code) to that type, broadcasts group-wide
    requests to all types, creates and deletes instances through the types, holds
    the group lock made by the host's lock service, and keeps the module's
    shared-data server while instances exist.

    Subclasses create their types in CreateProcessTypes. Types whose enabled flag
    is 0 while their requirement code is not are held back (kept, but neither
    numbered nor reachable) until EnableTypesWithRequirement enables them.
*/
class CProcessGroup : public CProcessGroupInterface
{
public:
    CProcessGroup();
    ~CProcessGroup() override;

    /** Creates the types (CreateProcessTypes), sets them up and makes the group lock;
        answers the lock's status (-7075 or -7060 without a usable lock service, in
        which case requests run without a lock).
    */
    int32_t Initialize() override;

    /** Empty here; a subclass creates its types and hands each to AddType. */
    virtual void CreateProcessTypes();

    /** Holds back the types that wait for a requirement and numbers the others. */
    virtual void SetUpTypes();

    /** Tells every offered type its group and its number, 1 and up in list order. */
    virtual void NumberTypes();

    /** The first offered type with that code; null when there is none. */
    virtual CProcessType* FindTypeById (uint32_t typeId);

    /** As FindTypeById; throws -7125 when there is none. */
    virtual CProcessType& GetTypeByIdOrThrow (uint32_t typeId);

    /** The offered type with that number; throws -7125 when there is none. */
    virtual CProcessType& GetTypeByNumber (int16_t number);

    /** The type numbered `number`, or null when there is none. */
    CProcessType* FindTypeByNumber (int32_t number) const;

    /** The number of the type with that code; throws -7125 when there is none. */
    virtual int16_t GetTypeNumber (uint32_t typeId);

    /** Destroys every type, offered or held back. */
    virtual void DeleteTypes();

    int32_t GetNumTypes() const noexcept   { return fTypes.Count(); }

    //==============================================================================
    /** Makes the group lock from the host's lock service ('pisi'): a lock named
        "CProcessGroup<group name>" from a service of version 2 or later, an
        unnamed one from version 1. -7060 for an older service, -7075 without one.
    */
    virtual int32_t CreateGroupLock();
    virtual void DestroyGroupLock();

    /** Without a lock these only count the depth. */
    int32_t EnterGroupLock() noexcept override;
    bool TryEnterGroupLock() noexcept override;
    int32_t LeaveGroupLock() noexcept override;

    /** Makes the shared-data server and its object when the host offers the service
        ('sdsh'); answers 0 in every case.
    */
    virtual int32_t CreateSDSServer();
    virtual int32_t DeleteSDSServer();

    /** The shared-data object through which automation messages go; null without one. */
    static FicObject GetSDSObject() noexcept;

    /** The shared-data server that made the object; null without one. */
    static FicObject GetSDSServer() noexcept;

    /** Instances ever created by this module's group (a 16-bit count). */
    static int16_t GetInstanceTotal() noexcept;

    /** The group's own name, length-prefixed, at most `maxLength` characters; an
        empty name and -7000 here.
    */
    virtual int32_t GetGroupName (char* name, int32_t maxLength);

    /** One entry of a table for NameForCode; a table ends with a null text. */
    struct SCodeName
    {
        int32_t code;
        const char* name;
    };

    /** Writes into the 32-byte `text` the name of the last entry of `table` with that
        code (at most 31 characters, length-prefixed); empty when none has it.
        Answers 0 for a name, -7000 for an empty one.
    */
    static int32_t NameForCode (int32_t code, unsigned char* text, const SCodeName* table);

    //==============================================================================
    /** Requests that do more than route. */
    int32_t GetViewRect (uint32_t typeId, int32_t instanceId, HostExt::Rect* bounds) override;
    int32_t MoveView (uint32_t typeId, int32_t instanceId, HostExt::Point position) override;
    int32_t GetName (uint32_t typeId, int32_t maxLength, char* name) override;
    int32_t BroadcastSampleRate (int32_t sampleRate) override;
    int32_t NewProcessInstance (uint32_t typeId, int32_t* instanceId) override;
    int32_t DeleteProcessInstance (uint32_t typeId, int32_t instanceId) override;
    int32_t GetHostWords (int32_t* first, int32_t* second, uint32_t typeId, int32_t instanceId, int32_t value) override;
    int32_t EnableTypesWithRequirement (int32_t requirement) override;
    int32_t GetTypeInfoText (uint32_t typeId, int32_t value, int32_t code, uint8_t* text) override;
    int32_t BroadcastTimeCodeInfo (const SFicTimeCodeInfo* info) override;
    int32_t SetInstanceWord (int32_t first, int32_t second) override;

    /** The requests routed unchanged to a type, or broadcast to all types. */
   #define TENVARO_DECLARE_ROUTED(sel, name, lock, status, params, args) int32_t name params override;
    TENVARO_FOR_EACH_ROUTED_REQUEST (TENVARO_DECLARE_ROUTED, TENVARO_DECLARE_ROUTED)
   #undef TENVARO_DECLARE_ROUTED

protected:
    /** Runs the type's Initialize, then keeps it among the group's types. The group
        owns the type from this call on: when Initialize throws, it is deleted.
    */
    void AddType (CProcessType* type);

    /** Asks every offered type in list order, each with `request` (CProcessType&) ->
        status; answers the first non-zero status.
    */
    template <typename Request>
    int32_t BroadcastToTypes (Request&& request)
    {
        int32_t result = kStatus_NoError;

        for (auto* type : fTypes)
        {
            const auto status = request (*type);

            if (result == kStatus_NoError)
                result = status;
        }

        return result;
    }

    /** The offered types in list order. */
    const PtrArray<CProcessType>& GetTypes() const noexcept   { return fTypes; }

    int32_t GetInstanceCount() const noexcept   { return fInstanceCount; }

private:
    /** When the last instance went or a first one failed: the shared-data server and
        the resource file that the first instance took are given back.
    */
    void ReleaseInstanceResources();

    PtrArray<CProcessType> fAllTypes;   // owns every type, in creation order
    PtrArray<CProcessType> fTypes;      // the offered ones
    int32_t fInstanceCount = 0;
    FicLock fGroupLock = nullptr;
    std::atomic<int32_t> fLockDepth { 0 };
    bool fHoldsResourceFile = false;
    int16_t fSavedResourceFile = -1;
};
