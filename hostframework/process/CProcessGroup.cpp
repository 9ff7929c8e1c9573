/*
 * Routes host requests to the plug-in's process types: a request with a type code goes to the
 * offered type that has the code, and a group-wide request is put to the whole offered list. One
 * list owns the types, while a second holds those on offer and is rebuilt when a held-back type is
 * enabled. Initialize has to run first, as it creates the types, numbers them and then makes the
 * lock. Resources shared by instances are taken when an instance is created and given back once
 * the instance count is zero. The shared-data handles and the running total belong to the module,
 * not to one group.
 */
#include "process/CProcessGroup.h"

#include "abi/FourCharCode.h"
#include "dsp/DsiBinding.h"
#include "process/GroupRequestDefaults.h"
#include "util/CEngineError.h"
#include "util/HostQueries.h"
#include "util/PlugInModule.h"
#include "util/PlugInResourceFile.h"
#include "util/PString.h"

#include <atomic>
#include <memory>
#include <string>

namespace
{
    constexpr int32_t kSharedDataKind = 57;
    // A group name of 63 characters and its length byte fill the 64-byte buffer in
    // CreateGroupLock.
    constexpr int32_t kMaxLockNameLength = 63;
    constexpr int32_t kStereoModeCode = 2;
    constexpr int32_t kMaxInfoTextLength = 31;
    constexpr int32_t kDSPSideMarker = 0x47892354;

    /** What the group keeps for the whole module: the shared-data server and its
        object, and how many instances were ever made.
    */
    struct ModuleGroupState
    {
        // Atomic so that DeleteSDSServer can take a handle out with one exchange and delete it
        // once.
        std::atomic<FicObject> sdsServer { nullptr };
        std::atomic<FicObject> sdsObject { nullptr };
        // Deleting an instance does not lower this total; past 32767 it wraps to -32768.
        std::atomic<int16_t> instanceTotal { 0 };
    };

    ModuleGroupState moduleState;

    /** The host's lock service when it is one the group can use (version 1 and up). */
    IFicLockService* usableLockService() noexcept
    {
        auto* service = reinterpret_cast<IFicLockService*> (HostGestaltCached());
        // A null answer makes the lock methods skip the service. CreateGroupLock does its own
        // tests, because it reports a missing service and an old one with different statuses.
        return service != nullptr && service->Version() >= 1 ? service : nullptr;
    }

    void writePString (unsigned char* text, int32_t maxLength, const std::string& value)
    {
        // The append continues the string already there, so the length byte is zeroed first. The
        // text must not be null and needs maxLength + 1 bytes.
        text[0] = 0;
        PStringAppendText (value, text, maxLength);
    }
}

CProcessGroup::CProcessGroup()
{
    // The state is shared by the module, so constructing a group resets what the static getters
    // answer.
    moduleState.sdsServer = nullptr;
    moduleState.sdsObject = nullptr;
    moduleState.instanceTotal = 0;
}

CProcessGroup::~CProcessGroup()
{
    try
    {
        // In a destructor a virtual call stops at this class, so a subclass's override of
        // DeleteTypes is not reached from here.
        DeleteTypes();
    }
    catch (...)
    {
        // A type that fails to go away must not take the module down with it.
    }

    // Instances the host never deleted must not keep the plug-in's resource file open.
    ReleaseInstanceResources();
    // The lock goes after the types, so it still exists while DeleteTypes runs.
    DestroyGroupLock();
    UnloadDSILibrary();
}

int32_t CProcessGroup::Initialize()
{
    // Without DSI.dll (the usual case) the DSP side reads the host's records itself.
    LoadDSILibrary();
    // Both lists must be ready before CreateProcessTypes, because AddType appends to both.
    fAllTypes.Init();
    fTypes.Init();
    CProcessGroupInterface::Initialize();
    CreateProcessTypes();
    SetUpTypes();
    // The lock comes last and its status is the answer, so the types are already set up when this
    // reports an error.
    return CreateGroupLock();
}

void CProcessGroup::CreateProcessTypes()
{
}

void CProcessGroup::AddType (CProcessType* type)
{
    // Holds the type until fAllTypes has it, so a throw from Initialize or from that Add deletes
    // it. Once released, the list is the only owner.
    std::unique_ptr<CProcessType> owned (type);

    if (type == nullptr)
        throw CEngineError (kStatus_NullPointer);

    type->Initialize();
    fAllTypes.Add (type);
    owned.release();
    // Goes in whatever its enabled flag says; SetUpTypes later drops it if it must be held back.
    // Owner and number are not set here either, so a type added after Initialize needs another
    // SetUpTypes.
    fTypes.Add (type);
}

void CProcessGroup::SetUpTypes()
{
    fTypes.Reset();

    // Enabled 0 with requirement 5 is held back; enabled 0 with requirement 0, or enabled 1 with
    // requirement 5, is offered.
    for (auto* type : fAllTypes)
        if (type->GetEnabled() != 0 || type->GetRequirement() == 0)
            fTypes.Add (type);

    NumberTypes();
}

void CProcessGroup::NumberTypes()
{
    // Numbers follow the offered list, not creation order alone: with A, B, C and B held back, A
    // is 1 and C is 2; once B is enabled, B becomes 2 and C moves to 3.
    int16_t number = 0;

    for (auto* type : fTypes)
    {
        type->SetOwnerGroup (this);
        type->SetTypeNumber (++number);
    }
}

CProcessType* CProcessGroup::FindTypeById (uint32_t typeId)
{
    for (auto* type : fTypes)
    {
        int32_t id = 0;

        // A type that cannot tell its code is passed over. Codes are compared as unsigned, so a
        // type code of -1 matches 0xFFFFFFFF.
        if (type->GetTypeID (&id) == kStatus_NoError && static_cast<uint32_t> (id) == typeId)
            return type;
    }

    return nullptr;
}

CProcessType& CProcessGroup::GetTypeByIdOrThrow (uint32_t typeId)
{
    // Routed requests find their type through this call, so an override of FindTypeById changes
    // the routing of them all. An unknown code reaches their callers as an exception, not as a
    // status.
    if (auto* type = FindTypeById (typeId))
        return *type;

    throw CEngineError (kStatus_NoSuchType);
}

CProcessType& CProcessGroup::GetTypeByNumber (int16_t number)
{
    if (auto* type = FindTypeByNumber (number))
        return *type;

    throw CEngineError (kStatus_NoSuchType);
}

CProcessType* CProcessGroup::FindTypeByNumber (int32_t number) const
{
    for (auto* type : fTypes)
        if (type->GetTypeNumber() == number)
            return type;

    return nullptr;
}

int16_t CProcessGroup::GetTypeNumber (uint32_t typeId)
{
    return GetTypeByIdOrThrow (typeId).GetTypeNumber();
}

void CProcessGroup::DeleteTypes()
{
    // Emptied first, so the offered list holds no pointer to a type that DeleteAll has destroyed.
    fTypes.Reset();
    fAllTypes.DeleteAll();
}

//==============================================================================
int32_t CProcessGroup::CreateGroupLock()
{
    // A repeated call gives the earlier lock back before making a new one, and the depth starts
    // again from 0.
    DestroyGroupLock();
    fLockDepth = 0;
    auto* service = reinterpret_cast<IFicLockService*> (HostGestaltCached());

    if (service == nullptr)
        return kStatus_NoLockService;

    const auto version = service->Version();

    if (version < 1)
        return kStatus_LockServiceTooOld;

    if (version >= 2)
    {
        unsigned char name[kMaxLockNameLength + 1] {};
        const auto status = GetGroupName (reinterpret_cast<char*> (name), kMaxLockNameLength);
        // The first byte is the length, so 0 means an empty name. A group that keeps the default
        // GetGroupName gets the lock name "CProcessGroup<<unknown>>"; one named Delay gets
        // "CProcessGroup<Delay>".
        const auto text = status == kStatus_NoError && name[0] != 0 ? PStringToText (name) : std::string ("<unknown>");
        fGroupLock = service->NewNamedLock (("CProcessGroup<" + text + ">").c_str());
    }
    else
    {
        fGroupLock = service->NewLock();
    }

    return fGroupLock != nullptr ? kStatus_NoError : kStatus_NoLockService;
}

void CProcessGroup::DestroyGroupLock()
{
    if (fGroupLock == nullptr)
        return;

    if (auto* service = usableLockService())
        service->DisposeLock (fGroupLock);

    fGroupLock = nullptr;
}

int32_t CProcessGroup::EnterGroupLock() noexcept
{
    if (fGroupLock != nullptr)
        if (auto* service = usableLockService())
            service->Acquire (fGroupLock);

    // Raised after Acquire, as LeaveGroupLock lowers it before Release, so with a lock the count
    // changes only while it is held. The outermost enter answers 1.
    return ++fLockDepth;
}

bool CProcessGroup::TryEnterGroupLock() noexcept
{
    // Stays true when there is no lock or no usable service, so the attempt then succeeds and only
    // counts. After a false answer the depth is unchanged and the caller must not leave.
    bool acquired = true;

    if (fGroupLock != nullptr)
        if (auto* service = usableLockService())
            acquired = service->TryAcquire (fGroupLock);

    if (acquired)
        ++fLockDepth;

    return acquired;
}

int32_t CProcessGroup::LeaveGroupLock() noexcept
{
    // An unbalanced leave must not release a lock this thread does not hold.
    if (fLockDepth.load() <= 0)
        return 0;

    // Kept in a local, because another thread may change fLockDepth as soon as the lock is
    // released. YieldGroupLock relies on this answer to know how many levels remain.
    const auto depth = --fLockDepth;

    if (fGroupLock != nullptr)
        if (auto* service = usableLockService())
            service->Release (fGroupLock);

    return depth;
}

//==============================================================================
int32_t CProcessGroup::CreateSDSServer()
{
    intptr_t service = 0;

    // The service is optional, so its absence is no error. The server then stays null and
    // NewProcessInstance tries again at the next creation.
    if (_FicGestalt (FourCC ("sdsh"), &service) != 0 || _FicIsAlive (service) == 0)
        return kStatus_NoError;

    const auto server = _FicNewServer();
    moduleState.sdsServer = server;
    moduleState.sdsObject = _FicNewObject (server, _FicFindStandardType (server, kSharedDataKind));
    return kStatus_NoError;
}

int32_t CProcessGroup::DeleteSDSServer()
{
    // The object was made in the server, so it is deleted before it. The exchange leaves null
    // behind, which makes a second call do nothing.
    if (const auto object = moduleState.sdsObject.exchange (nullptr))
        _FicDelete (object);

    if (const auto server = moduleState.sdsServer.exchange (nullptr))
        _FicDelete (server);

    return kStatus_NoError;
}

FicObject CProcessGroup::GetSDSObject() noexcept
{
    return moduleState.sdsObject.load();
}

FicObject CProcessGroup::GetSDSServer() noexcept
{
    return moduleState.sdsServer.load();
}

int16_t CProcessGroup::GetInstanceTotal() noexcept
{
    return moduleState.instanceTotal.load();
}

int32_t CProcessGroup::GetGroupName (char* name, int32_t)
{
    if (name != nullptr)
        name[0] = 0;

    return kStatus_NotImplemented;
}

int32_t CProcessGroup::NameForCode (int32_t code, unsigned char* text, const SCodeName* table)
{
    const char* found = "";

    // The search does not stop at a match, so a later entry overrides an earlier one: with 1 "A",
    // 2 "B", 1 "C", code 1 gives "C". A null table gives an empty text.
    for (auto* entry = table; entry != nullptr && entry->name != nullptr; ++entry)
        if (entry->code == code)
            found = entry->name;

    writePString (text, kMaxInfoTextLength, found);
    // Judged by the length byte, so a matching entry with an empty name also answers
    // kStatus_NotImplemented.
    return text[0] != 0 ? kStatus_NoError : kStatus_NotImplemented;
}

//==============================================================================
int32_t CProcessGroup::GetViewRect (uint32_t typeId, int32_t instanceId, HostExt::Rect* bounds)
{
    // An error from the base ends the request before the type is looked up, so an unknown code
    // throws only after the base has answered 0.
    const auto status = CProcessGroupInterface::GetViewRect (typeId, instanceId, bounds);
    return status != kStatus_NoError ? status : GetTypeByIdOrThrow (typeId).GetViewRect (instanceId, bounds);
}

int32_t CProcessGroup::MoveView (uint32_t typeId, int32_t instanceId, HostExt::Point position)
{
    const auto status = CProcessGroupInterface::MoveView (typeId, instanceId, position);
    return status != kStatus_NoError ? status : GetTypeByIdOrThrow (typeId).MoveView (instanceId, position);
}

int32_t CProcessGroup::GetName (uint32_t typeId, int32_t maxLength, char* name)
{
    // Tested before the lookup, which searches only the types and throws when none has the code.
    if (typeId == kGroupItselfTypeId)
        return GetGroupName (name, maxLength);

    return GetTypeByIdOrThrow (typeId).GetTypeName (maxLength, name);
}

int32_t CProcessGroup::BroadcastSampleRate (int32_t sampleRate)
{
    // Stored before the types are asked, so the group keeps the new rate even if a type refuses
    // it.
    StoreSampleRate (sampleRate);
    // An error does not stop the round: answers of 0, -7000 and -7125 from three types give -7000,
    // and all three were asked.
    return BroadcastToTypes ([sampleRate] (CProcessType& type) { return type.SetSampleRate (sampleRate); });
}

int32_t CProcessGroup::BroadcastTimeCodeInfo (const SFicTimeCodeInfo* info)
{
    if (info == nullptr)
        return kStatus_NullPointer;

    StoreTimeCodeInfo (*info);
    return BroadcastToTypes ([info] (CProcessType& type) { return type.SetTimeCodeInfo (*info); });
}

int32_t CProcessGroup::SetInstanceWord (int32_t first, int32_t second)
{
    StoreInstanceWord (second);
    return BroadcastToTypes ([first, second] (CProcessType& type) { return type.SetInstanceWord (first, second); });
}

int32_t CProcessGroup::EnableTypesWithRequirement (int32_t requirement)
{
    bool changed = false;

    // Walks the owning list, because held-back types are missing from fTypes.
    for (auto* type : fAllTypes)
    {
        if (type->GetRequirement() == requirement && type->GetEnabled() == 0)
        {
            type->SetEnabled (1);
            changed = true;
        }
    }

    // Rebuilding waits until the loop is done and may change the numbers of types already offered,
    // so numbers must not be kept across this call.
    if (changed)
        SetUpTypes();

    return kStatus_NoError;
}

//==============================================================================
int32_t CProcessGroup::NewProcessInstance (uint32_t typeId, int32_t* instanceId)
{
    if (moduleState.sdsServer.load() == nullptr)
        CreateSDSServer();

    try
    {
        if (! IsOpenedByWinPlugInOpen() && fInstanceCount == 0 && ! fHoldsResourceFile)
        {
            // The plug-in's resource file stays open for as long as instances exist,
            // while the host's own file stays the current one.
            fSavedResourceFile = UsePlugInResourceFile();
            // Set as soon as the file is taken, so a later failure in this method gives it back
            // through ReleaseInstanceResources.
            fHoldsResourceFile = true;
            HostExt::UseResFile (fSavedResourceFile);
        }

        CProcessGroupInterface::NewProcessInstance (typeId, instanceId);
        const auto status = GetTypeByIdOrThrow (typeId).NewInstance (instanceId);

        // Only a success is counted. A failure with no instance alive gives the shared resources
        // back, while one with others alive leaves them in place.
        if (status == kStatus_NoError)
        {
            ++moduleState.instanceTotal;
            ++fInstanceCount;
        }
        else if (fInstanceCount == 0)
        {
            ReleaseInstanceResources();
        }

        return status;
    }
    catch (...)
    {
        // An unknown type code ends here too, since its lookup throws after the resources were
        // taken.
        if (fInstanceCount == 0)
            ReleaseInstanceResources();

        throw;
    }
}

int32_t CProcessGroup::DeleteProcessInstance (uint32_t typeId, int32_t instanceId)
{
    const auto status = GetTypeByIdOrThrow (typeId).DeleteInstance (instanceId);

    // A failed deletion leaves the count alone, and the test for more than 0 keeps it from going
    // negative. With two instances the first deletion gives 1 and keeps the resources; the second
    // gives 0 and releases them.
    if (status == kStatus_NoError && fInstanceCount > 0 && --fInstanceCount == 0)
        ReleaseInstanceResources();

    return status;
}

void CProcessGroup::ReleaseInstanceResources()
{
    DeleteSDSServer();

    if (fHoldsResourceFile)
    {
        // Cleared before the restore, so a repeated call does not restore the file twice.
        fHoldsResourceFile = false;
        RestorePlugInResourceFile (fSavedResourceFile);
    }
}

//==============================================================================
int32_t CProcessGroup::GetHostWords (int32_t* first, int32_t* second, uint32_t typeId, int32_t instanceId, int32_t)
{
    // Looked up before the marker test, so an unknown code throws even when the marker is present.
    auto& type = GetTypeByIdOrThrow (typeId);

    // The marker asks for the DSP side of the instance, which only DSP processes
    // have; for any other instance the answer is 0 with nothing written.
    if (second != nullptr && *second == kDSPSideMarker)
        return kStatus_NoError;

    // The marker arrives in the caller's answer word, so it has to be read before the answers are
    // cleared.
    ClearAnswers (first, second);
    const auto status = type.GetHostWordA (instanceId, first);
    return status != kStatus_NoError ? status : type.GetHostWordB (instanceId, second);
}

int32_t CProcessGroup::GetTypeInfoText (uint32_t typeId, int32_t value, int32_t code, uint8_t* text)
{
    auto& type = GetTypeByIdOrThrow (typeId);
    const auto status = type.GetTypeInfoText (value, code, text);

    if (status == kStatus_NoError || code != kStereoModeCode || text == nullptr)
        return status;

    // The statuses of the two queries are ignored; a count the type does not write stays 0 and so
    // rules out the stereo text.
    int16_t inputs = 0;
    int16_t outputs = 0;
    type.GetNumInputs (value, &inputs);
    type.GetNumOutputs (value, &outputs);

    if (inputs != 2 || outputs != 2)
        return status;

    writePString (text, kMaxInfoTextLength, "stereo mode");
    return kStatus_NoError;
}

//==============================================================================
#define TENVARO_DEFINE_ROUTED(sel, name, lock, status, params, args) \
    int32_t CProcessGroup::name params { return GetTypeByIdOrThrow (TENVARO_FIRST args).name TENVARO_DROP_FIRST args; }
// Capturing by reference is enough, because BroadcastToTypes runs the lambda before the parameters
// go out of scope.
#define TENVARO_DEFINE_BROADCAST(sel, name, lock, status, params, args) \
    int32_t CProcessGroup::name params { return BroadcastToTypes ([&] (CProcessType& type) { return type.name args; }); }
// The table supplies both kinds of request. A routed one must have the type code as its first
// argument: it selects the type and is dropped from the call, so the type's method of the same
// name takes only the rest.
TENVARO_FOR_EACH_ROUTED_REQUEST (TENVARO_DEFINE_ROUTED, TENVARO_DEFINE_BROADCAST)
#undef TENVARO_DEFINE_ROUTED
#undef TENVARO_DEFINE_BROADCAST
