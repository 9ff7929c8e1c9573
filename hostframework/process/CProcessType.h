#pragma once

#include "abi/RoutineSelectors.h"

#include <cstdint>

class CProcessGroupInterface;

//==============================================================================
/** One kind of plug-in instance that the group offers the host, named by its type
    code: the group finds it by that code and hands it every request that names
    the type, and every broadcast.

    This class is the part of the type that the group talks to: its code, name and
    number, the two attributes that decide whether the group offers it (the
    enabled flag and the requirement code), the type-wide values the group passes
    on, and one request per routed row of the routine table. Requests for an
    instance answer -7126 (no instance with that id): instances come with the
    classes that create them. Requests the type answers itself give their
    defaults (0, with zeroed out-arguments) until a type serves them.

    The group owns its types; a type is created by a group's CreateProcessTypes and
    destroyed with the group.
*/
class CProcessType
{
public:
    CProcessType() = default;
    virtual ~CProcessType();

    CProcessType (const CProcessType&) = delete;
    CProcessType& operator= (const CProcessType&) = delete;

    /** The type's first operation, run when the group adds it; does nothing here. */
    virtual int32_t Initialize();

    virtual void SetOwnerGroup (CProcessGroupInterface* group);
    CProcessGroupInterface* GetOwnerGroup() const noexcept   { return fOwnerGroup; }

    /** The number the group gives the type (1 and up, in list order); -1 until then. */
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
    /** Creates an instance and writes its id; CreateInstance does the work. */
    virtual int32_t NewInstance (int32_t* instanceId);

    /** Creates nothing here and answers 0. */
    virtual int32_t CreateInstance (int32_t* instanceId);

    /** -7126 here: the type keeps no instances. */
    virtual int32_t DeleteInstance (int32_t instanceId);

    /** The type's information text of `code` (selector 108): an empty text and 0 here. */
    virtual int32_t GetTypeInfoText (int32_t value, int32_t code, uint8_t* text);

    /** The instance's two host words (selectors 36 and 37); -7126 here. */
    virtual int32_t GetHostWordA (int32_t instanceId, int32_t* value);
    virtual int32_t GetHostWordB (int32_t instanceId, int32_t* value);

    /** Type-wide values that the group passes on to every type. */
    virtual int32_t SetSampleRate (int32_t sampleRate);
    virtual int32_t SetTimeCodeInfo (const SFicTimeCodeInfo& info);
    virtual int32_t SetInstanceWord (int32_t first, int32_t second);

    int32_t GetSampleRate() const noexcept              { return fSampleRate; }
    const SFicTimeCodeInfo& GetTimeCodeInfo() const noexcept { return fTimeCode; }
    int32_t GetInstanceWord() const noexcept            { return fInstanceWord; }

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

protected:
    /** Answers a request for the instance `instanceId`: -7126, with no out-argument
        touched, because this type keeps no instances.
    */
    template <typename... Arguments>
    static int32_t RouteToInstance (int32_t instanceId, Arguments...) noexcept
    {
        static_cast<void> (instanceId);
        return kStatus_NoSuchInstance;
    }

private:
    CProcessGroupInterface* fOwnerGroup = nullptr;
    int16_t fTypeNumber = -1;
    int16_t fEnabled = 1;
    int32_t fRequirement = 0;
    int32_t fSampleRate = 44100;
    int32_t fInstanceWord = 0;
    SFicTimeCodeInfo fTimeCode { 5, 0 };
};
