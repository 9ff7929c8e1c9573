/*
 * Holds the live instances of one plug-in type and carries the host's requests to them. A request
 * that names an instance goes through a linear lookup by id; a type-wide value is passed on to
 * each instance in list order, and most such values are stored in the type first. Removal runs
 * along one path, whether for a single instance or for all of them at destruction. Controller page
 * tables are read from the resource file through a ten-entry cache that evicts the least recently
 * used entry and also remembers a failed read.
 */
#include "process/CProcessType.h"

#include "abi/FourCharCode.h"
#include "process/CProcess.h"
#include "process/CProcessGroupInterface.h"
#include "process/GroupRequestDefaults.h"
#include "abi/IHostUnknown.h"
#include "util/CEngineError.h"
#include "util/OutArgument.h"
#include "util/PlugInModule.h"
#include "util/PlugInResourceFile.h"
#include "util/PString.h"
#include "util/TextBuffer.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace
{
    // Marks a cache entry that has not been filled yet. Asking the cache for this code before all
    // entries are filled matches such an entry and answers null without reading anything.
    constexpr uint32_t kNoController = static_cast<uint32_t> (FourCC ("----"));
    constexpr int32_t kGestaltOwnerFlags = 21;

    /** A resource read from the plug-in's resource file, released when it goes. */
    class HeldResource
    {
    public:
        explicit HeldResource (HostExt::Handle handle = nullptr) noexcept : fHandle (handle) {}
        ~HeldResource() { reset(); }

        HeldResource (const HeldResource&) = delete;
        HeldResource& operator= (const HeldResource&) = delete;

        // Releases the held resource before taking the new one, so passing the handle already held
        // would leave a released handle behind.
        void reset (HostExt::Handle handle = nullptr) noexcept
        {
            if (fHandle != nullptr)
                HostExt::ReleaseResource (fHandle);

            fHandle = handle;
        }

        HostExt::Handle get() const noexcept   { return fHandle; }
        // Hands the handle to the caller, who must release it from then on; the destructor then
        // finds null and does nothing.
        HostExt::Handle release() noexcept     { return std::exchange (fHandle, nullptr); }

        /** Whether the resource's name is exactly the length-prefixed `name`. */
        bool IsNamed (const unsigned char* name) const
        {
            // Zeroed, so the name compares as an empty text if the host writes none.
            unsigned char own[kPStringMaxLength + 1] {};
            HostExt::GetResourceInfo (fHandle, nullptr, nullptr, own);
            return PStringEqual (own, name);
        }

    private:
        HostExt::Handle fHandle;
    };

    /** The resource of `type` whose name is exactly `name`: the host's lookup by name
        first; when the host's answer has another name (it compares names loosely),
        the resources of that type from the last to the first.
    */
    HostExt::Handle findNamedResource (uint32_t type, const unsigned char* name)
    {
        HeldResource found (HostExt::GetNamedResource (type, name));

        if (found.get() == nullptr)
            return nullptr;

        if (! found.IsNamed (name))
        {
            found.reset();

            // Indices run from 1 to the count. With three resources the order is 3, 2, 1, and the
            // loop stops at the first one still held, because a wrong name is reset to null below.
            for (auto index = HostExt::CountResources (type); index >= 1 && found.get() == nullptr; --index)
            {
                found.reset (HostExt::GetIndResource (type, index));

                if (found.get() != nullptr && ! found.IsNamed (name))
                    found.reset();
            }
        }

        return found.release();
    }
}

// As many codes as the cache has entries, so the first prefetch fills the cache without evicting a
// table it has just read.
const std::array<int32_t, 10> CProcessType::kControllerCodes
{
    FourCC ("PgTL"), FourCC ("MkTL"), FourCC ("PcTL"), FourCC ("FrTL"), FourCC ("HgTL"),
    FourCC ("DgEQ"), FourCC ("DgCP"), FourCC ("DgGT"), FourCC ("BkCS"), FourCC ("BkSF")
};

CProcessType::CProcessType()
{
    const auto now = HostExt::TickCount();

    // All entries start with the same tick and order 0, while real uses count from 1. Within that
    // tick an unfilled entry therefore loses to any used one, and the cache fills from the first
    // entry on.
    for (auto& entry : fPageTables)
        entry = PageTableEntry { nullptr, kNoController, now, 0 };
}

CProcessType::~CProcessType()
{
    // Called from the destructor, this runs the version of this class even if a subclass overrides
    // it; a subclass that needs its own removal must do it in its own destructor.
    DeleteAllInstances();
}

int32_t CProcessType::Initialize()
{
    return kStatus_NoError;
}

void CProcessType::SetOwnerGroup (CProcessGroupInterface* group)
{
    fOwnerGroup = group;

    if (group != nullptr)
    {
        // Only the type's own copies change here; instances already in the list are not told.
        fSampleRate = group->GetSampleRate();
        fTimeCode = { group->GetTimeCodeWord1(), group->GetTimeCodeWord2() };
    }
}

void CProcessType::SetTypeNumber (int16_t number)
{
    fTypeNumber = number;
    ForEachInstance ([number] (CProcess& instance) { instance.SetTypeNumber (number); });
}

int32_t CProcessType::GetTypeID (int32_t* typeId)
{
    WriteAnswer (typeId, FourCC ("swCl"));

    return kStatus_NoError;
}

int32_t CProcessType::GetTypeName (int32_t, char* text)
{
    static constexpr char kUnnamed[] = "Unnamed";
    // The length leaves out the terminating zero: sizeof is 8, so 7 characters are passed.
    CopyToTextBuffer (text, static_cast<int32_t> (sizeof (kUnnamed) - 1), kUnnamed);
    return kStatus_NoError;
}

int32_t CProcessType::GetGestalt (int32_t, int32_t* answer)
{
    WriteAnswer (answer, 0);
    return kStatus_NoError;
}

int32_t CProcessType::GetGestalt21 (int32_t* answer)
{
    // Goes through the virtual request, so a subclass that overrides GetGestalt decides this
    // answer too.
    return GetGestalt (kGestaltOwnerFlags, answer);
}

//==============================================================================
int32_t CProcessType::NewInstance (int32_t* instanceId)
{
    // Runs for each new instance, but once the tables are cached it only renews their use marks.
    if (! IsOpenedByWinPlugInOpen())
        PrefetchPageTables();

    return CreateInstance (instanceId);
}

int32_t CProcessType::CreateInstance (int32_t*)
{
    // The id is left unwritten; a subclass that creates instances writes it and adds the instance
    // to the list.
    return kStatus_NoError;
}

int32_t CProcessType::DeleteInstance (int32_t instanceId)
{
    auto* instance = FindInstanceById (instanceId);

    if (instance == nullptr)
        return kStatus_NoSuchInstance;

    RemoveInstance (instance);
    return kStatus_NoError;
}

void CProcessType::DeleteAllInstances()
{
    // The list counts from 1. RemoveInstance takes the first entry out before destroying it, so
    // each pass shortens the list and the loop ends.
    while (fInstances.Count() > 0)
        RemoveInstance (fInstances.At (1));

    fInstances.Reset();
}

CProcess* CProcessType::FindInstanceById (int32_t instanceId) const noexcept
{
    if (instanceId < 1)
        return nullptr;

    // Should two instances share an id, the one added earlier is found.
    for (auto* instance : fInstances)
        if (instance->GetId() == instanceId)
            return instance;

    return nullptr;
}

void CProcessType::AddInstance (CProcess* instance)
{
    // The pointer must not be null, since lookups and broadcasts dereference each entry without a
    // check.
    fInstances.Add (instance);
}

void CProcessType::RemoveInstance (CProcess* instance)
{
    // Taken out first, so a lookup by id made while the instance uninitialises no longer finds it.
    fInstances.Remove (instance);

    try
    {
        instance->Uninitialize();
    }
    catch (...)
    {
        // The instance goes all the same; what it could not give back is lost.
    }

    // Starts as null, so an instance that supplies no host object is deleted directly. One that
    // does is reference counted and must go through its releases instead.
    IHostUnknown* unknown = nullptr;
    instance->GetHostUnknown (&unknown);

    if (unknown == nullptr)
    {
        delete instance;
        return;
    }

    // The reference just taken and the one the instance was made with.
    unknown->Release();
    unknown->Release();
}

int32_t CProcessType::GetTypeInfoText (int32_t value, int32_t code, uint8_t* text)
{
    return DefaultRequest<108, kStatus_NoError>::Answer (value, code, text);
}

int32_t CProcessType::GetHostWordA (int32_t instanceId, int32_t* value)
{
    return AnswerHostWord (instanceId, value, &CProcess::GetHostWordA);
}

int32_t CProcessType::GetHostWordB (int32_t instanceId, int32_t* value)
{
    return AnswerHostWord (instanceId, value, &CProcess::GetHostWordB);
}

int32_t CProcessType::AnswerHostWord (int32_t instanceId, int32_t* value, int32_t (CProcess::*word)() const) const
{
    auto* instance = FindInstanceById (instanceId);

    if (instance == nullptr)
        return kStatus_NoSuchInstance;

    // Reached only with a valid instance, so a missing one leaves the value untouched.
    WriteAnswer (value, (instance->*word)());
    return kStatus_NoError;
}

int32_t CProcessType::SetSampleRate (int32_t sampleRate)
{
    // Stored before the broadcast, so an instance that asks the type during its own call already
    // sees the new rate. The type answers 0 whatever the instances do with it.
    fSampleRate = sampleRate;
    ForEachInstance ([sampleRate] (CProcess& instance) { instance.SetSampleRate (sampleRate); });
    return kStatus_NoError;
}

int32_t CProcessType::SetTimeCodeInfo (const SFicTimeCodeInfo& info)
{
    fTimeCode = info;
    ForEachInstance ([&info] (CProcess& instance) { instance.SetTimeCodeInfo (info); });
    return kStatus_NoError;
}

int32_t CProcessType::SetInstanceWord (int32_t first, int32_t second)
{
    // The type keeps only the second word, while the instances receive both.
    fInstanceWord = second;
    ForEachInstance ([first, second] (CProcess& instance) { instance.SetInstanceWord (first, second); });
    return kStatus_NoError;
}

// The specialisations below must stay ahead of any use that would instantiate the same arguments,
// so the routing include comes last in the file.
template <uint32_t Selector, typename... Arguments>
int32_t CProcessType::DefaultAnswer (Arguments... arguments)
{
    return DefaultRequest<Selector, kStatus_NoError>::Answer (arguments...);
}

/** Selector 137: no stem formats, and -7110 when the type says it has some
    (its capability 29).
*/
template <>
int32_t CProcessType::DefaultAnswer<137u, int32_t, SFicPlugInStemFormats*> (int32_t instanceId, SFicPlugInStemFormats* formats)
{
    constexpr int32_t kGestaltStemFormats = 29;
    DefaultRequest<137, kStatus_NoError>::Answer (instanceId, formats);
    // Stays 0 if the capability request writes nothing, which then counts as having no stems.
    int32_t hasStems = 0;
    GetGestalt (kGestaltStemFormats, &hasStems);
    return hasStems != 0 ? kStatus_NoStemFormats : kStatus_NoError;
}

/** Selectors 69 and 72 pass their flag on to every instance. */
template <>
int32_t CProcessType::DefaultAnswer<69u, bool> (bool flag)
{
    // The type keeps no copy of the flag, so an instance created later does not learn it from this
    // call.
    ForEachInstance ([flag] (CProcess& instance) { instance.SetTypeFlagA (flag); });
    return kStatus_NoError;
}

template <>
int32_t CProcessType::DefaultAnswer<72u, bool> (bool flag)
{
    ForEachInstance ([flag] (CProcess& instance) { instance.SetTypeFlagB (flag); });
    return kStatus_NoError;
}

/** Selector 125 passes the type's second word on to the instances. */
template <>
int32_t CProcessType::DefaultAnswer<125u, int32_t> (int32_t value)
{
    fTypeWord2 = value;
    ForEachInstance ([value] (CProcess& instance) { instance.SetTypeWord2 (value); });
    return kStatus_NoError;
}

/** Selector 25 answers the type's value. */
template <>
int32_t CProcessType::DefaultAnswer<25u, int32_t*> (int32_t* value)
{
    WriteAnswer (value, fTypeValue);
    return kStatus_NoError;
}

/** Selector 92 answers 0 into a word the host must give. */
template <>
int32_t CProcessType::DefaultAnswer<92u, int32_t*> (int32_t* value)
{
    if (value == nullptr)
        return kStatus_NullOutput;

    *value = 0;
    return kStatus_NoError;
}

/** Selector 133 answers 1 in its last argument. */
template <>
int32_t CProcessType::DefaultAnswer<133u, int32_t, uint32_t, uint32_t, int32_t*> (int32_t, uint32_t, uint32_t, int32_t* answer)
{
    WriteAnswer (answer, 1);
    return kStatus_NoError;
}

int32_t CProcessType::ReservedTypeFlagAndWord (uint8_t* flag, int32_t* word)
{
    // Both pointers are checked before either is written, so a failure leaves neither half
    // answered.
    if (flag == nullptr || word == nullptr)
        return kStatus_NullOutput;

    *flag = 0;
    *word = 0;
    return kStatus_NoError;
}

double CProcessType::GetDSPLoadOn (int32_t)
{
    return 0.0;
}

int32_t CProcessType::GetPageControl (int32_t instanceId, uint32_t controller, int16_t slotCount, int16_t page, int16_t slot)
{
    auto* instance = FindInstanceById (instanceId);
    return instance != nullptr ? instance->GetPageControl (controller, slotCount, page, slot) : kStatus_NoError;
}

//==============================================================================
std::string CProcessType::GetTypeIDText()
{
    int32_t typeId = 0;

    if (GetTypeID (&typeId) != kStatus_NoError)
        return {};

    // Four characters and the terminator. The length is given explicitly below, so a code
    // containing a zero byte still yields four characters.
    char text[5];
    FourCCToText (typeId, text);
    return std::string (text, 4);
}

std::unique_ptr<std::vector<uint8_t>> CProcessType::LoadPageTable (uint32_t controller)
{
    unsigned char name[kPStringMaxLength + 1] {};
    // Appending to the zeroed buffer gives a length-prefixed name: 'swCl' becomes the length 4
    // followed by its four characters.
    PStringAppendText (GetTypeIDText(), name);

    int16_t previous = 0;

    // Without its resource file the plug-in has no page tables; that is no reason to
    // refuse an instance.
    try
    {
        previous = UsePlugInResourceFile();
    }
    catch (const CEngineError&)
    {
        return nullptr;
    }

    HeldResource resource (findNamedResource (controller, name));
    // Restored before the null check, so the previous resource file is current again whether or
    // not a table was found.
    RestorePlugInResourceFile (previous);

    if (resource.get() == nullptr)
        return nullptr;

    const auto size = std::max (HostExt::GetHandleSize (resource.get()), 0);
    // A resource of 10 bytes gives 12, the last two staying 0; an empty one still gives a table of
    // two zero bytes rather than null.
    auto table = std::make_unique<std::vector<uint8_t>> (static_cast<std::size_t> (size) + 2, uint8_t { 0 });
    // The handle points to a pointer to the data, hence the single dereference. The bytes are
    // copied because the resource is released on return.
    std::memcpy (table->data(), *resource.get(), static_cast<std::size_t> (size));
    return table;
}

// The cache owns the table, so the pointer holds only until a later miss evicts the entry; callers
// must not keep it across other requests for tables.
const std::vector<uint8_t>* CProcessType::GetPageTable (uint32_t controller)
{
    const auto now = HostExt::TickCount();
    const auto order = ++fPageTableUses;

    for (auto& entry : fPageTables)
    {
        if (entry.controller == controller)
        {
            entry.lastUse = now;
            entry.useOrder = order;
            // May be null: a controller without a table is remembered as such and not searched for
            // again while its entry lasts.
            return entry.table.get();
        }
    }

    // Uses within one tick are told apart by their order, so that a clock that
    // does not move still evicts the least recently used table.
    auto& oldest = *std::min_element (fPageTables.begin(), fPageTables.end(), [] (const auto& a, const auto& b)
    {
        // With ticks 500 and 500 and orders 3 and 7, the entry with order 3 goes; with ticks 499
        // and 500 the order is not looked at.
        return a.lastUse != b.lastUse ? a.lastUse < b.lastUse : a.useOrder < b.useOrder;
    });
    // Loaded before the entry's other fields change, so an exception from the read leaves the old
    // table paired with its old controller.
    oldest.table = LoadPageTable (controller);
    oldest.controller = controller;
    oldest.lastUse = now;
    oldest.useOrder = order;
    return oldest.table.get();
}

void CProcessType::PrefetchPageTables()
{
    for (const auto controller : kControllerCodes)
        GetPageTable (static_cast<uint32_t> (controller));
}

#include "process/CProcessTypeRouting.h"
