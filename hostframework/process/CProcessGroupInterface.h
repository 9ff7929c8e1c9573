#pragma once

#include "abi/RoutineSelectors.h"

#include <cstdint>

//==============================================================================
/** The root of the plug-in's group classes: one virtual request for every host
    request of the routine table, each with its default answer, so that a group
    overrides only what it serves.

    It also keeps what the host pushes to the whole group (sample rate, time-code
    words, a host context pointer, the word of selector 122), the host callback
    for messages to the host, and the lock level that decides which routines take
    the group lock. The lock hooks answer nothing here; CProcessGroup holds the
    real lock.

    There is one group per module, created by NewPlugIn; its address is handed to
    the routine table, so it is neither copied nor moved.
*/
class CProcessGroupInterface
{
public:
    CProcessGroupInterface();
    virtual ~CProcessGroupInterface();

    CProcessGroupInterface (const CProcessGroupInterface&) = delete;
    CProcessGroupInterface& operator= (const CProcessGroupInterface&) = delete;

    /** Does nothing here; NewPlugIn runs it once after creating the group and does
        not act on its status.
    */
    virtual int32_t Initialize();

    /** 1 for the selectors 0..173 and -6..-1, else 0. */
    virtual int32_t IsRoutineSupported (int32_t selector);

    virtual int32_t GetVersion();

    /** Reserved operations that no selector reaches: 0, and -7102 for a connection
        request the group does not serve.
    */
    virtual int32_t ReservedGroupOperation();
    virtual int32_t ReservedConnectionRequest();

    //==============================================================================
    /** The host requests, one per request row of the routine table, and the
        requests that the specifier routines call.
    */
   #define TENVARO_DECLARE_GROUP_REQUEST(sel, name, lock, status, params, args) virtual int32_t name params;
    TENVARO_FOR_EACH_GROUP_REQUEST (TENVARO_DECLARE_GROUP_REQUEST)
   #undef TENVARO_DECLARE_GROUP_REQUEST

    /** The group information request of the DSP side; -7000 here. */
    virtual int32_t GetGroupInfo (int32_t code, int16_t value, void* answer);

    //==============================================================================
    /** The specifier routines of the table: fixed routines that the host reaches
        through selectors 14, 38, 73, 74, 90, 96, 97, 121, 131 and 138.
    */
    int32_t SetHostCallback (HostCallback callback);

    /** The callback the host gave (selector 14), for every layer that talks to the
        host through it; null until then.
    */
    static HostCallback GetHostCallback() noexcept;
    int32_t SetHostContext (void* context);

    /** Store what ReservedMuxAutomation and ReservedMuxAutomationData answer
        through `answer`; answer 0.
    */
    int32_t StoreReservedMuxAutomation (uint32_t typeId, int32_t instanceId, int32_t value, SFicMuxAutoElem*** answer);
    int32_t StoreReservedMuxAutomationData (uint32_t typeId, int32_t instanceId, int32_t value, void** answer);

    /** Unpack the specifier record and call the request of the same selector.
        A null specifier answers -7053.
    */
    int32_t GetControlValueStringForSpecifier (const SControlSpecifier* specifier, int32_t value, char* text, int32_t length);
    int32_t ReservedParameterQueryForSpecifier (const SParamSpecifier* specifier, int16_t* answer);
    int32_t ReservedParameterTextForSpecifier (const SParamSpecifier* specifier, int16_t value, char* text);
    int32_t ReservedProcessWordsForSpecifier (const SProcessSpecifier* specifier, uint32_t value, int16_t first, int16_t second, int16_t third);
    int32_t GetControlNameForSpecifier (const SControlSpecifier* specifier, char* text, int32_t length, uint32_t value, int16_t* answer);

    /** Passes the second word of each stem specifier before the first. */
    int32_t FindTypeForStemSpecifiers (SFicPlugInSpec* spec, int32_t value, const SStemSpecifier* first, const SStemSpecifier* second);

    //==============================================================================
    /** The group lock. A routine of the table runs between EnterGroupLock and
        LeaveGroupLock when its lock rule says so; both answer the depth at which
        the calling thread holds the lock afterwards. Here there is no lock: 0,
        false and 0.
    */
    virtual int32_t EnterGroupLock() noexcept;
    virtual bool TryEnterGroupLock() noexcept;
    virtual int32_t LeaveGroupLock() noexcept;

    /** Gives the lock up completely while the host handles its events, then takes
        it again to the caller's depth. Only for a thread that holds the lock
        through a routine (views do this while tracking the mouse and when idle).
    */
    void YieldGroupLock();

    /** The lock level of the routine table: 0 switches the lock off for every
        routine; 99 (set by every group's construction) locks all but 75, 105 and
        144; 100 and above locks those too.
    */
    static void SetGroupLockLevel (int32_t level) noexcept;
    static int32_t GetGroupLockLevel() noexcept;

    //==============================================================================
    /** Messages to the host through its callback (selector 14). Each answers the
        callback's status, -7175 without a callback, or -7176 when the host gives no
        memory for the message.
    */
    int32_t SendHostMessage11 (int32_t first, int32_t second) const;
    int32_t SendHostMessage12 (int32_t first, int32_t second, int32_t third, int32_t fourth) const;
    int32_t SendHostMessage14 (int32_t first, int32_t second) const;

    /** Message 17 when the host's capability 'fshw' is set, else message 10. The two
        out-arguments are cleared first.
    */
    int32_t SendHostMessage17 (int16_t first, int16_t second, int16_t third, int16_t fourth,
                               int32_t* firstAnswer, int32_t* secondAnswer) const;

    //==============================================================================
    int32_t GetTimeCodeWord1() const noexcept   { return fTimeCode.first; }
    int32_t GetTimeCodeWord2() const noexcept   { return fTimeCode.second; }
    int32_t GetSampleRate() const noexcept      { return fSampleRate; }
    int32_t GetInstanceWord() const noexcept    { return fInstanceWord; }

protected:
    void StoreSampleRate (int32_t sampleRate) noexcept              { fSampleRate = sampleRate; }
    void StoreTimeCodeInfo (const SFicTimeCodeInfo& info) noexcept  { fTimeCode = info; }
    void StoreInstanceWord (int32_t word) noexcept                  { fInstanceWord = word; }

private:
    int32_t fInstanceWord = 0;
    int32_t fSampleRate = 44100;
    SFicTimeCodeInfo fTimeCode { 5, 0 };
    void* fHostContext = nullptr;
};
