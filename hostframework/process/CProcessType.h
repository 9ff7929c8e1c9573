#pragma once

#include "abi/RoutineSelectors.h"
#include "util/PtrArray.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CProcess;
class CProcessGroupInterface;

//==============================================================================
/** One kind of plug-in instance that the group offers the host, named by its type
    code: the group finds it by that code and hands it every request that names
    the type, and every broadcast.

    The type keeps its live instances and routes each request for one to the
    instance with that id (-7126 when there is none, with no out-argument
    touched; the page-table readers answer 0 instead). It answers a few
    questions itself, passes type-wide values on to every instance, and keeps the
    last ten controller page tables read from the plug-in's resource file.
    Instances are created by the classes that know how (CDSPProcessType).

    The group owns its types; a type is created by a group's CreateProcessTypes and
    destroyed with the group, and takes its remaining instances with it.
*/
class CProcessType
{
public:
    CProcessType();
    virtual ~CProcessType();

    CProcessType (const CProcessType&) = delete;
    CProcessType& operator= (const CProcessType&) = delete;

    /** The type's first operation, run when the group adds it; does nothing here. */
    virtual int32_t Initialize();

    /** Stores the owner and takes its sample rate and time-code words. */
    virtual void SetOwnerGroup (CProcessGroupInterface* group);
    CProcessGroupInterface* GetOwnerGroup() const noexcept   { return fOwnerGroup; }

    /** The number the group gives the type (1 and up, in list order); -1 until then.
        Every instance is told too.
    */
    virtual void SetTypeNumber (int16_t number);
    int16_t GetTypeNumber() const noexcept   { return fTypeNumber; }

    /** Writes the type code; 'swCl' here. */
    virtual int32_t GetTypeID (int32_t* typeId);

    /** Writes "Unnamed" as a terminated text. */
    virtual int32_t GetTypeName (int32_t index, char* text);

    /** A type whose enabled flag is 0 while its requirement code is not 0 is held
        back by the group until the host enables types of that requirement.
    */
    int16_t GetEnabled() const noexcept         { return fEnabled; }
    void SetEnabled (int16_t enabled) noexcept  { fEnabled = enabled; }
    int32_t GetRequirement() const noexcept     { return fRequirement; }
    void SetRequirement (int32_t code) noexcept { fRequirement = code; }

    //==============================================================================
    /** Reads the controller page tables (unless the module was opened by
        WinPlugInOpen), then creates an instance and writes its id.
    */
    virtual int32_t NewInstance (int32_t* instanceId);

    /** Creates nothing here and answers 0. */
    virtual int32_t CreateInstance (int32_t* instanceId);

    /** Removes the instance with that id; -7126 when there is none. */
    virtual int32_t DeleteInstance (int32_t instanceId);

    /** Removes every instance, in list order. */
    virtual void DeleteAllInstances();

    int32_t GetNumInstances() const noexcept   { return fInstances.Count(); }

    /** The first instance with that id; none for ids below 1. */
    CProcess* FindInstanceById (int32_t instanceId) const noexcept;

    /** The type's information text of `code` (selector 108): an empty text and 0 here. */
    virtual int32_t GetTypeInfoText (int32_t value, int32_t code, uint8_t* text);

    /** The instance's two host words (selectors 36 and 37). */
    virtual int32_t GetHostWordA (int32_t instanceId, int32_t* value);
    virtual int32_t GetHostWordB (int32_t instanceId, int32_t* value);

    /** Type-wide values that the group passes on to every type and the type to
        every instance.
    */
    virtual int32_t SetSampleRate (int32_t sampleRate);
    virtual int32_t SetTimeCodeInfo (const SFicTimeCodeInfo& info);
    virtual int32_t SetInstanceWord (int32_t first, int32_t second);

    int32_t GetSampleRate() const noexcept              { return fSampleRate; }
    const SFicTimeCodeInfo& GetTimeCodeInfo() const noexcept { return fTimeCode; }
    int32_t GetInstanceWord() const noexcept            { return fInstanceWord; }
    int32_t GetTypeWord2() const noexcept               { return fTypeWord2; }

    /** The type's answer to a capability selector; 0 here. */
    virtual int32_t GetGestalt (int32_t selector, int32_t* answer);

    /** GetGestalt for selector 21. */
    int32_t GetGestalt21 (int32_t* answer);

    /** A request that no selector reaches: -9013 when either answer is missing,
        else 0 in both.
    */
    virtual int32_t ReservedTypeFlagAndWord (uint8_t* flag, int32_t* word);

    //==============================================================================
    /** The controller codes whose page tables the cache knows, in reading order. */
    static const std::array<int32_t, 10> kControllerCodes;

    /** Reads the page table of every controller in kControllerCodes. */
    void PrefetchPageTables();

    /** The page table of a controller from the cache, read on a miss into the
        least recently used entry; null when the resource file has none.
    */
    const std::vector<uint8_t>* GetPageTable (uint32_t controller);

    /** Reads a controller's table: the resource of that type named by the type code,
        its data followed by two zero bytes; null when there is none.
    */
    virtual std::unique_ptr<std::vector<uint8_t>> LoadPageTable (uint32_t controller);

    /** The type code as a length-prefixed text of 4 characters; empty when the type
        gives none.
    */
    std::string GetTypeIDText();

    /** The control index on a controller's page and slot; 0 for a missing instance. */
    virtual int32_t GetPageControl (int32_t instanceId, uint32_t controller, int16_t slotCount, int16_t page, int16_t slot);

    /** The summed DSP load of this type's instances on the DSP `dspId`; 0 here. */
    virtual double GetDSPLoadOn (int32_t dspId);

    //==============================================================================
    /** The requests the group routes here: the type code is left out; a request for
        an instance starts with its id. Broadcasts keep their arguments.
    */
   #define TENVARO_DECLARE_TYPE_ROUTED(sel, name, lock, status, params, args) virtual int32_t name TENVARO_DROP_FIRST params;
   #define TENVARO_DECLARE_TYPE_BROADCAST(sel, name, lock, status, params, args) virtual int32_t name params;
    TENVARO_FOR_EACH_TYPE_REQUEST (TENVARO_DECLARE_TYPE_ROUTED, TENVARO_DECLARE_TYPE_ROUTED, TENVARO_DECLARE_TYPE_BROADCAST)
   #undef TENVARO_DECLARE_TYPE_ROUTED
   #undef TENVARO_DECLARE_TYPE_BROADCAST

    /** What a routed request answers when the instance is missing: 0 for the page-table
        readers, -7126 for every other.
    */
    static constexpr int32_t MissingInstanceAnswer (uint32_t selector) noexcept
    {
        return selector == 120 || selector == 129 ? kStatus_NoError : kStatus_NoSuchInstance;
    }

protected:
    /** Appends a new instance; the type owns it from then on. */
    void AddInstance (CProcess* instance);

    /** Takes the instance out of the list, uninitialises and destroys it. */
    void RemoveInstance (CProcess* instance);

    const PtrArray<CProcess>& GetInstances() const noexcept   { return fInstances; }

    /** Runs `visit` (CProcess&) on every instance in list order. */
    template <typename Visit>
    void ForEachInstance (Visit&& visit)
    {
        for (auto* instance : fInstances)
            visit (*instance);
    }

private:
    /** A broadcast's answer, and the answer of a request the type serves itself:
        the routine table's default with the status 0, except where specialised.
    */
    template <uint32_t Selector, typename... Arguments>
    int32_t DefaultAnswer (Arguments... arguments);

    /** One of an instance's two host words, read through `word`. */
    int32_t AnswerHostWord (int32_t instanceId, int32_t* value, int32_t (CProcess::*word)() const) const;

    struct PageTableEntry
    {
        std::unique_ptr<std::vector<uint8_t>> table;
        uint32_t controller;
        uint32_t lastUse;
        uint64_t useOrder;    ///< orders uses within one tick, which the host's clock cannot
    };

    PtrArray<CProcess> fInstances;
    std::array<PageTableEntry, 10> fPageTables;
    uint64_t fPageTableUses = 0;
    int32_t fTypeWord2 = 0;
    int32_t fTypeValue = 0;   ///< what GetTypeValue (selector 25) answers; nothing sets it
    CProcessGroupInterface* fOwnerGroup = nullptr;
    int16_t fTypeNumber = -1;
    int16_t fEnabled = 1;
    int32_t fRequirement = 0;
    int32_t fSampleRate = 44100;
    int32_t fInstanceWord = 0;
    SFicTimeCodeInfo fTimeCode { 5, 0 };
};
