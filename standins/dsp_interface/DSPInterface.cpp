/*
 * Simulates a DSP driver in memory: cards, DSPs, host ports and shells are plain records in one
 * shared state behind a recursive lock. Tests set the scene through DSPInterfaceSimulation, adding
 * cards and then DSPs, queueing words to read and choosing statuses. The code under test then
 * reaches the same records, either through the directly linked functions or through the run-time
 * entries that InstallRunTimeLibrary exports as a module. Most calls pass through call(), which
 * logs the name and number arguments and returns the status chosen for that name, while host port
 * accesses are logged per port instead. Reset frees the records, so pointers handed out earlier
 * must not be used after it.
 */
#include "dsp_interface/DSPInterface.h"
#include "dsp_interface/DSIRunTimeEntries.h"
#include "dsp_interface/DSPInterfaceSimulation.h"
#include "win32_module/Win32ModuleSimulation.h"

#include <algorithm>
#include <array>
#include <deque>
#include <initializer_list>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>

// One DSP's host port. A read takes the next scripted value for its offset if there is one, and
// otherwise the register's stored value.
struct DSIHostPort
{
    std::array<uint8_t, kHostPortSize> registers {};
    // Values still to be read, by register offset, oldest first. Taking one leaves the register
    // itself unchanged, so reads fall back to the stored value once the script runs out.
    std::map<int32_t, std::deque<uint8_t>> scripts;
    std::vector<DSPInterfaceSimulation::HostPortAccess> accesses;
    // Reads per register. These go on counting after the access log is full, so the two may
    // differ.
    std::array<std::size_t, kHostPortSize> reads {};
};

namespace
{
    // Bounds each port's access log, since code that polls a register in a loop would otherwise
    // make it grow for as long as it waits.
    constexpr std::size_t kMaxLoggedAccesses = 100000;
    constexpr int32_t kCommandRegister = 7;
    constexpr uint8_t kCommandBusy = 0x80;

    // Everything the simulation remembers between calls. Tests and the code under test may come
    // from different threads, so the members are used under the lock.
    struct DSPInterfaceState
    {
        // Recursive because several functions hold it while they call call() or nextReadWord(),
        // which take it again; a plain mutex would deadlock there.
        std::recursive_mutex lock;
        int16_t initStatus = 0;
        int initCalls = 0;
        // Lists rather than vectors: records are linked by raw `next` pointers and handed out to
        // callers, so adding another must not move the ones already there.
        std::list<DSICardRecord> cards;
        std::list<DSIDSPRecord> dsps;
        std::list<DSIHostPort> ports;
        // A member of the state rather than an allocation, so its address stays the same even
        // across Reset, which only overwrites its contents.
        DSIShellRecord standardShells;
        // Owns the shells made by createShell. A pointer is deleted only if it is found here,
        // which keeps the standard shell and unknown pointers from being freed.
        std::set<DSIShellRecord*> libraryShells;
        // Statuses by the exact name that is logged, including a leading underscore where there is
        // one; a name with no entry answers 0.
        std::map<std::string, int16_t> statuses;
        std::vector<std::string> log;
        // One queue for all DSPs: words go out in the order they were queued, whichever DSP asks.
        std::deque<int32_t> readWords;
        // Keyed by DSP and bit number together, so the same bit on two DSPs is kept apart. A bit
        // that was never set reads as 0.
        std::map<std::pair<DSIDSPRecord*, int32_t>, uint8_t> hostBits;
    };

    // The state is built on first use, so it is ready even for a caller that runs during static
    // initialisation.
    DSPInterfaceState& state()
    {
        static DSPInterfaceState instance;
        return instance;
    }

    using Guard = std::lock_guard<std::recursive_mutex>;

    /** Logs the call with its number arguments and answers its status. */
    int16_t call (const char* name, std::initializer_list<long long> numbers = {})
    {
        // With the name "DsiWaitHostBit" and the numbers 3, 1 and 500, the entry is
        // "DsiWaitHostBit 3 1 500", while the status is looked up by the bare name. The caller
        // decides what a status other than 0 means: createShell and _DsiLoadShell hold back their
        // effect, whereas the getters have already written their answer by then.
        auto& s = state();
        const Guard guard (s.lock);
        std::string entry = name;

        for (auto number : numbers)
            entry += " " + std::to_string (number);

        s.log.push_back (entry);
        const auto status = s.statuses.find (name);
        return status != s.statuses.end() ? status->second : 0;
    }

    // Takes the next queued word, or gives 0 when the queue is empty, so a test that queues too
    // few words sees zeros rather than a wait.
    int32_t nextReadWord()
    {
        auto& s = state();
        const Guard guard (s.lock);

        if (s.readWords.empty())
            return 0;

        const auto word = s.readWords.front();
        s.readWords.pop_front();
        return word;
    }

    // Writes an answer only if the caller gave somewhere to put it. Callers name the type
    // explicitly where the value would deduce another one, such as a bool for a uint8_t or a
    // nullptr for a pointer.
    template <typename Value>
    void answer (Value* out, Value value)
    {
        if (out != nullptr)
            *out = value;
    }

    bool isMux2CardType (int32_t type)
    {
        return type == 25 || type == 26 || type == 28 || type == 30 || type == 31;
    }

    // Gives 0 for a null DSP or one without a card, so the entries built on it need no checks of
    // their own.
    int32_t cardTypeOf (const DSIDSPRecord* dsp)
    {
        return dsp != nullptr && dsp->card != nullptr ? dsp->card->cardType : 0;
    }

    //==============================================================================
    // The library's run-time entries, over the same records.
    int16_t TENVARO_STDCALL isDSP321 (DSIDSPRecord* dsp, uint8_t* out)
    {
        answer<uint8_t> (out, dsp != nullptr && (dsp->coreType & 0x200) != 0);
        return call ("DsiIsDSP321");
    }

    int16_t TENVARO_STDCALL getDSPCardIndex (DSIDSPRecord* dsp, int32_t* out)
    {
        answer (out, dsp != nullptr ? dsp->indexOnCard : 0);
        return call ("DsiGetDSPCardIndex");
    }

    int16_t TENVARO_STDCALL isPresto (DSIDSPRecord* dsp, uint8_t* out)
    {
        const auto type = cardTypeOf (dsp);
        const auto index = dsp != nullptr ? dsp->indexOnCard : 0;
        // Type 26 counts whatever the index, while types 28 and 31 count only for their first
        // positions: on a card of type 28, index 2 answers 1 and index 3 answers 0.
        answer<uint8_t> (out, type == 26 || (type == 28 && index <= 2) || (type == 31 && index <= 3));
        return call ("DsiIsPresto");
    }

    int16_t TENVARO_STDCALL isMux2 (DSIDSPRecord* dsp, uint8_t* out)
    {
        answer<uint8_t> (out, isMux2CardType (cardTypeOf (dsp)));
        return call ("DsiIsMux2");
    }

    int16_t TENVARO_STDCALL getCardTypeFromDSP (DSIDSPRecord* dsp, int32_t* out)
    {
        answer (out, cardTypeOf (dsp));
        return call ("DsiGetCardTypeFromDSP");
    }

    int16_t TENVARO_STDCALL dspToDriverType (DSIDSPRecord* dsp, int32_t* out)
    {
        // Derived from the card type alone: type 28 gives 28000, and a DSP without a card gives 0.
        answer (out, cardTypeOf (dsp) * 1000);
        return call ("DsiDSPToDriverType");
    }

    int16_t TENVARO_STDCALL getNextDSP (DSIDSPRecord* dsp, DSIDSPRecord** out)
    {
        answer (out, dsp != nullptr ? dsp->next : nullptr);
        return call ("DsiGetNextDSP");
    }

    int16_t TENVARO_STDCALL getDSPClient (DSIDSPRecord* dsp, void** out)
    {
        answer (out, dsp != nullptr ? dsp->client : nullptr);
        return call ("DsiGetDSPClient");
    }

    int16_t TENVARO_STDCALL getDSPClientVal (DSIDSPRecord* dsp, intptr_t* out)
    {
        answer<intptr_t> (out, dsp != nullptr ? dsp->clientValue : 0);
        return call ("DsiGetDSPClientVal");
    }

    int16_t TENVARO_STDCALL setDSPClientVal (DSIDSPRecord* dsp, intptr_t value)
    {
        if (dsp != nullptr)
            dsp->clientValue = value;

        // Logs only whether the value was non-zero, as 0 or 1. A client value may well be a
        // pointer, and its number would differ from run to run.
        return call ("DsiSetDSPClientVal", { value != 0 });
    }

    int16_t TENVARO_STDCALL getDSPShell (DSIDSPRecord* dsp, DSIShellRecord** out)
    {
        answer (out, dsp != nullptr ? dsp->shell : nullptr);
        return call ("DsiGetDSPShell");
    }

    int16_t TENVARO_STDCALL getDSPInfoRecord (DSIDSPRecord* dsp, DSIDSPInfo* out)
    {
        // Unlike the other getters, this leaves the caller's record untouched when the DSP is
        // null, instead of writing an empty answer.
        if (dsp != nullptr && out != nullptr)
            *out = dsp->info;

        return call ("DsiGetDSPInfoRecord");
    }

    int16_t TENVARO_STDCALL getDSPCoreType (DSIDSPRecord* dsp, int32_t* out)
    {
        answer (out, dsp != nullptr ? dsp->coreType : 0);
        return call ("DsiGetDSPCoreType");
    }

    int16_t TENVARO_STDCALL getNextCard (DSICardRecord* card, DSICardRecord** out)
    {
        answer (out, card != nullptr ? card->next : nullptr);
        return call ("DsiGetNextCard");
    }

    int16_t TENVARO_STDCALL getCardClient (DSICardRecord*, void** out)          { answer<void*> (out, nullptr); return call ("DsiGetCardClient"); }
    int16_t TENVARO_STDCALL setCardClient (DSICardRecord*, void*)               { return call ("DsiSetCardClient"); }
    int16_t TENVARO_STDCALL getCardClientVal (DSICardRecord*, intptr_t* out)    { answer<intptr_t> (out, 0); return call ("DsiGetCardClientVal"); }
    int16_t TENVARO_STDCALL setCardClientVal (DSICardRecord*, intptr_t value)   { return call ("DsiSetCardClientVal", { value }); }

    int16_t TENVARO_STDCALL getCardType (DSICardRecord* card, int32_t* out)
    {
        answer (out, card != nullptr ? card->cardType : 0);
        return call ("DsiGetCardType");
    }

    int16_t TENVARO_STDCALL getFirstDSPOnCard (DSICardRecord* card, DSIDSPRecord** out)
    {
        auto& s = state();
        const Guard guard (s.lock);
        // Finds the DSP that was added first for this card, which need not be the one with the
        // lowest index. A null card matches DSPs that were added without one.
        const auto found = std::find_if (s.dsps.begin(), s.dsps.end(), [card] (const auto& dsp) { return dsp.card == card; });
        answer<DSIDSPRecord*> (out, found != s.dsps.end() ? &*found : nullptr);
        return call ("DsiGetFirstDSPOnCard");
    }

    int16_t TENVARO_STDCALL getNumDSPsOnCard (DSICardRecord* card, int32_t* out)
    {
        auto& s = state();
        const Guard guard (s.lock);
        answer (out, static_cast<int32_t> (std::count_if (s.dsps.begin(), s.dsps.end(), [card] (const auto& dsp) { return dsp.card == card; })));
        return call ("DsiGetNumDSPsOnCard");
    }

    int16_t TENVARO_STDCALL isCardMux2 (DSICardRecord* card, uint8_t* out)
    {
        answer<uint8_t> (out, card != nullptr && isMux2CardType (card->cardType));
        return call ("DsiIsCardMux2");
    }

    // Host commands are logged and answered at once. They change neither the host port's registers
    // nor the host bits, and the timeout is only recorded.
    int16_t TENVARO_STDCALL doHostCommand (DSIDSPRecord*, int32_t command, int32_t timeout)
    {
        return call ("DsiDoHostCommand", { command, timeout });
    }

    int16_t TENVARO_STDCALL doHostCommandOnEmptyHostPort (DSIDSPRecord*, int32_t command, int32_t timeout)
    {
        return call ("DsiDoHostCommandOnEmptyHostPort", { command, timeout });
    }

    int16_t TENVARO_STDCALL doHostCommandWithDataList (DSIDSPRecord*, int32_t command, uint8_t dataFirst, int32_t readCount,
                                                       int32_t* readBuffer, int32_t sendCount, const int32_t* sendData)
    {
        // The entry is put together here because call() takes an initializer list, whose length is
        // fixed at compile time, and the number of sent words is not. Command 5 with dataFirst 1,
        // two words to read and the words 7 and 8 to send gives "DsiDoHostCommandWithDataList 5 1
        // 2 2 7 8".
        std::initializer_list<long long> head { command, dataFirst, readCount, sendCount };
        std::vector<long long> numbers (head);

        for (int32_t i = 0; sendData != nullptr && i < sendCount; ++i)
            numbers.push_back (sendData[i]);

        std::string name = "DsiDoHostCommandWithDataList";

        for (auto number : numbers)
            name += " " + std::to_string (number);

        // The buffer is filled even if a failing status was chosen for this call, so queued words
        // are used up either way. Without a buffer none are taken.
        for (int32_t i = 0; readBuffer != nullptr && i < readCount; ++i)
            readBuffer[i] = nextReadWord();

        auto& s = state();
        const Guard guard (s.lock);
        s.log.push_back (name);
        // Looked up by the bare name, since `name` has the numbers appended by now and would never
        // match.
        const auto status = s.statuses.find ("DsiDoHostCommandWithDataList");
        return status != s.statuses.end() ? status->second : 0;
    }

    // Does not look at the host bits and never waits: the outcome is whatever status was chosen
    // for the name.
    int16_t TENVARO_STDCALL waitHostBit (DSIDSPRecord*, int32_t bit, int32_t value, int32_t timeout)
    {
        return call ("DsiWaitHostBit", { bit, value, timeout });
    }

    int16_t TENVARO_STDCALL sendLo24of32 (DSIDSPRecord*, int32_t value, int32_t timeout)
    {
        return call ("DsiSendLo24of32", { value, timeout });
    }

    int16_t TENVARO_STDCALL getLo24ofS32 (DSIDSPRecord*, int32_t* value, int32_t timeout)
    {
        // The word is taken from the queue before the pointer is checked, so a call with a null
        // pointer still uses one up; the version for several values below takes none in that case.
        answer (value, nextReadWord());
        return call ("DsiGetLo24ofS32", { timeout });
    }

    int16_t TENVARO_STDCALL sendLo24of32Check (DSIDSPRecord*, const int32_t*, int32_t count, int32_t timeout)
    {
        return call ("DsiSendLo24of32Check", { count, timeout });
    }

    int16_t TENVARO_STDCALL getLo24ofS32Check (DSIDSPRecord*, int32_t* values, int32_t count, int32_t timeout)
    {
        for (int32_t i = 0; values != nullptr && i < count; ++i)
            values[i] = nextReadWord();

        return call ("DsiGetLo24ofS32Check", { count, timeout });
    }

    int16_t TENVARO_STDCALL setHostBit (DSIDSPRecord* dsp, int32_t bit, int32_t on)
    {
        {
            auto& s = state();
            const Guard guard (s.lock);
            // Any non-zero `on` is stored as 1, while the log entry keeps the number that was
            // passed.
            s.hostBits[{ dsp, bit }] = on != 0;
        }
        return call ("DsiSetHostBit", { bit, on });
    }

    int16_t TENVARO_STDCALL getHostBit (DSIDSPRecord* dsp, int32_t bit, uint8_t* value)
    {
        auto& s = state();
        const Guard guard (s.lock);
        const auto found = s.hostBits.find ({ dsp, bit });
        answer<uint8_t> (value, found != s.hostBits.end() ? found->second : 0);
        return call ("DsiGetHostBit", { bit });
    }

    int16_t TENVARO_STDCALL createShell (DSIShellRecord** out)
    {
        // The status comes first, since it decides whether there is a shell at all: with a failing
        // one nothing is allocated and the caller gets null.
        const auto status = call ("DsiCreateShell");
        DSIShellRecord* shell = nullptr;

        if (status == 0)
        {
            shell = new DSIShellRecord();
            const Guard guard (state().lock);
            state().libraryShells.insert (shell);
        }

        answer (out, shell);
        return status;
    }

    int16_t TENVARO_STDCALL destroyShell (DSIShellRecord* shell)
    {
        {
            const Guard guard (state().lock);

            // Erasing finds nothing for null, for the standard shell or for a shell already
            // destroyed, so those calls are logged but delete nothing.
            if (state().libraryShells.erase (shell) != 0)
                delete shell;
        }
        return call ("DsiDestroyShell");
    }

    int16_t TENVARO_STDCALL getShellClient (DSIShellRecord*, void** out)        { answer<void*> (out, nullptr); return call ("DsiGetShellClient"); }
    int16_t TENVARO_STDCALL getShellClientVal (DSIShellRecord*, intptr_t* out)  { answer<intptr_t> (out, 0); return call ("DsiGetShellClientVal"); }

    int16_t TENVARO_STDCALL setShellID (DSIShellRecord* shell, int32_t id)
    {
        if (shell != nullptr)
            shell->shellId = id;

        return call ("DsiSetShellID", { id });
    }

    int16_t TENVARO_STDCALL getShellID (DSIShellRecord* shell, int32_t* out)
    {
        answer (out, shell != nullptr ? shell->shellId : 0);
        return call ("DsiGetShellID");
    }

    int16_t TENVARO_STDCALL setShellIsStandard (DSIShellRecord* shell, uint8_t isStandard)
    {
        if (shell != nullptr)
            shell->isStandard = isStandard;

        return call ("DsiSetShellIsStandard", { isStandard });
    }

    int16_t TENVARO_STDCALL setShellMaxLocation (DSIShellRecord* shell, int32_t location)
    {
        if (shell != nullptr)
            shell->maxLocation = location;

        return call ("DsiSetShellMaxLocation", { location });
    }

    int16_t TENVARO_STDCALL setShellDSPCode (DSIShellRecord* shell, void* code)
    {
        if (shell != nullptr)
            shell->dspCode = code;

        // Logs whether there is code rather than its address, so that entries can be compared
        // between runs.
        return call ("DsiSetShellDSPCode", { code != nullptr });
    }

    int16_t TENVARO_STDCALL shellDSPCodeIsNULL (DSIShellRecord* shell, uint8_t* out)
    {
        answer<uint8_t> (out, shell == nullptr || shell->dspCode == nullptr);
        return call ("DsiShellDSPCodeIsNULL");
    }

    int16_t TENVARO_STDCALL setShellHostCodeHandler (DSIShellRecord* shell, DSIHostCodeHandler handler)
    {
        if (shell != nullptr)
            shell->hostCodeHandler = handler;

        return call ("DsiSetShellHostCodeHandler", { handler != nullptr });
    }

    /** The entries, by the wrapper names of the library's list. */
    struct RunTimeEntries
    {
        // Each member has its entry's own function type, so a function whose signature or calling
        // convention differs fails to compile here. The cast to FARPROC further down would hide
        // such a mismatch.
        DsiIsDSP321Proc DsiIsDSP321 = isDSP321;
        DsiGetDSPCardIndexProc DsiGetDSPCardIndex = getDSPCardIndex;
        DsiIsPrestoProc DsiIsPresto = isPresto;
        DsiIsMux2Proc DsiIsMux2 = isMux2;
        DsiGetCardTypeFromDSPProc DsiGetCardTypeFromDSP = getCardTypeFromDSP;
        DsiDSPToDriverTypeProc DsiDSPToDriverType = dspToDriverType;
        DsiGetNextDSPProc DsiGetNextDSP = getNextDSP;
        DsiGetDSPClientProc DsiGetDSPClient = getDSPClient;
        DsiGetDSPClientValProc DsiGetDSPClientVal = getDSPClientVal;
        DsiSetDSPClientValProc DsiSetDSPClientVal = setDSPClientVal;
        DsiGetDSPShellProc DsiGetDSPShell = getDSPShell;
        DsiGetDSPInfoRecordProc DsiGetDSPInfoRecord = getDSPInfoRecord;
        DsiGetDSPCoreTypeProc DsiGetDSPCoreType = getDSPCoreType;
        DsiGetNextCardProc DsiGetNextCard = getNextCard;
        DsiGetCardClientProc DsiGetCardClient = getCardClient;
        DsiSetCardClientProc DsiSetCardClient = setCardClient;
        DsiGetCardClientValProc DsiGetCardClientVal = getCardClientVal;
        DsiSetCardClientValProc DsiSetCardClientVal = setCardClientVal;
        DsiGetCardTypeProc DsiGetCardType = getCardType;
        DsiGetFirstDSPOnCardProc DsiGetFirstDSPOnCard = getFirstDSPOnCard;
        DsiGetNumDSPsOnCardProc DsiGetNumDSPsOnCard = getNumDSPsOnCard;
        DsiIsCardMux2Proc DsiIsCardMux2 = isCardMux2;
        DsiDoHostCommandProc DsiDoHostCommand = doHostCommand;
        DsiDoHostCommandOnEmptyHostPortProc DsiDoHostCommandOnEmptyHostPort = doHostCommandOnEmptyHostPort;
        DsiDoHostCommandWithDataListProc DsiDoHostCommandWithDataList = doHostCommandWithDataList;
        DsiWaitHostBitProc DsiWaitHostBit = waitHostBit;
        DsiSendLo24of32Proc DsiSendLo24of32 = sendLo24of32;
        DsiGetLo24ofS32Proc DsiGetLo24ofS32 = getLo24ofS32;
        DsiSendLo24of32CheckProc DsiSendLo24of32Check = sendLo24of32Check;
        DsiGetLo24ofS32CheckProc DsiGetLo24ofS32Check = getLo24ofS32Check;
        DsiSetHostBitProc DsiSetHostBit = setHostBit;
        DsiGetHostBitProc DsiGetHostBit = getHostBit;
        DsiCreateShellProc DsiCreateShell = createShell;
        DsiDestroyShellProc DsiDestroyShell = destroyShell;
        DsiGetShellClientProc DsiGetShellClient = getShellClient;
        DsiGetShellClientValProc DsiGetShellClientVal = getShellClientVal;
        DsiSetShellIDProc DsiSetShellID = setShellID;
        DsiGetShellIDProc DsiGetShellID = getShellID;
        DsiSetShellIsStandardProc DsiSetShellIsStandard = setShellIsStandard;
        DsiSetShellMaxLocationProc DsiSetShellMaxLocation = setShellMaxLocation;
        DsiSetShellDSPCodeProc DsiSetShellDSPCode = setShellDSPCode;
        DsiShellDSPCodeIsNULLProc DsiShellDSPCodeIsNULL = shellDSPCodeIsNULL;
        DsiSetShellHostCodeHandlerProc DsiSetShellHostCodeHandler = setShellHostCodeHandler;
    };

    std::vector<Win32ModuleSimulation::Export> runTimeExports()
    {
        static const RunTimeEntries entries;
        std::vector<Win32ModuleSimulation::Export> exports;

       // Expands once per entry of the library's list: `name` picks the member above and
       // `exportName` is the name the module exports it under. The parameter lists are not needed
       // here.
       #define TENVARO_DSI_EXPORT(name, exportName, params, args) \
        exports.emplace_back (exportName, reinterpret_cast<FARPROC> (entries.name));
        TENVARO_FOR_EACH_DSI_ENTRY (TENVARO_DSI_EXPORT)
       #undef TENVARO_DSI_EXPORT

        return exports;
    }
}

//==============================================================================
int16_t _InitSADriver()
{
    auto& s = state();
    const Guard guard (s.lock);
    // Counted on its own and not logged, so the call shows up in GetInitSADriverCallCount but not
    // in GetLog. Its status is also separate from those set by SetStatus.
    ++s.initCalls;
    return s.initStatus;
}

int16_t _GetCardList (DSICardRecord** first)
{
    auto& s = state();
    const Guard guard (s.lock);
    // The caller gets the head of the chain and follows `next` from there; with no cards it gets
    // null and still the usual status.
    answer<DSICardRecord*> (first, s.cards.empty() ? nullptr : &s.cards.front());
    return call ("_GetCardList");
}

int16_t _GetDSPList (DSIDSPRecord** first)
{
    auto& s = state();
    const Guard guard (s.lock);
    answer<DSIDSPRecord*> (first, s.dsps.empty() ? nullptr : &s.dsps.front());
    return call ("_GetDSPList");
}

int16_t _GetShellList (DSIShellRecord** first)
{
    answer (first, &state().standardShells);
    return call ("_GetShellList");
}

int16_t _ResetDSP (DSIDSPRecord*)
{
    return call ("_ResetDSP");
}

int16_t _DsiLoadShell (DSIDSPRecord* dsp, DSIShellRecord* shell, void* client)
{
    // The log tells the standard shell, as 0, from any other, as 1, because addresses would differ
    // between runs.
    const auto isStandard = shell == &state().standardShells;
    const auto status = call ("_DsiLoadShell", { isStandard ? 0 : 1, client != nullptr });

    // A failed load leaves the DSP with the shell and client it had before.
    if (status == 0 && dsp != nullptr)
    {
        dsp->shell = shell;
        dsp->client = client;
    }

    return status;
}

namespace
{
    /** The shell services log their calls only. */
    template <typename... Arguments>
    void ignoreArguments (Arguments&&...) {}
}

// Defines one function per listed service. A service named X becomes _SX and logs "_SX", which is
// also the name to give SetStatus; passing the arguments to ignoreArguments keeps them from
// counting as unused.
#define TENVARO_DEFINE_SHELL_SERVICE(name, params, args) \
    int16_t _S##name params { ignoreArguments args; return call ("_S" #name); }
TENVARO_FOR_EACH_SHELL_SERVICE (TENVARO_DEFINE_SHELL_SERVICE)
#undef TENVARO_DEFINE_SHELL_SERVICE

//==============================================================================
uint8_t ReadHostPortRegister (DSIHostPort* port, int32_t offset)
{
    // Offsets outside the port read as 0 and are neither counted nor logged. The check must come
    // before the arrays are indexed.
    if (port == nullptr || offset < 0 || offset >= kHostPortSize)
        return 0;

    const Guard guard (state().lock);
    auto& script = port->scripts[offset];
    uint8_t value = port->registers[static_cast<std::size_t> (offset)];

    if (! script.empty())
    {
        value = script.front();
        script.pop_front();
    }

    ++port->reads[static_cast<std::size_t> (offset)];

    if (port->accesses.size() < kMaxLoggedAccesses)
        port->accesses.push_back ({ false, offset, value });

    return value;
}

void WriteHostPortRegister (DSIHostPort* port, int32_t offset, uint8_t value)
{
    if (port == nullptr || offset < 0 || offset >= kHostPortSize)
        return;

    const Guard guard (state().lock);

    // The log keeps the value as written, before the busy bit is cleared: 0x93 written to register
    // 7 is logged as 0x93 but stored as 0x13. Code that polls the register for that bit to clear
    // therefore sees it clear on the next unscripted read.
    if (port->accesses.size() < kMaxLoggedAccesses)
        port->accesses.push_back ({ true, offset, value });

    // The DSP takes a host command as soon as it is written.
    port->registers[static_cast<std::size_t> (offset)] = offset == kCommandRegister ? static_cast<uint8_t> (value & ~kCommandBusy) : value;
}

//==============================================================================
namespace DSPInterfaceSimulation
{
    void Reset()
    {
        // Done before the lock is taken, so this state's lock is not held while the module
        // simulation works.
        Win32ModuleSimulation::RemoveModule (kDSILibraryName);

        auto& s = state();
        const Guard guard (s.lock);
        s.initStatus = 0;
        s.initCalls = 0;
        s.cards.clear();
        s.dsps.clear();
        s.ports.clear();
        s.standardShells = {};

        // The set holds plain pointers, so the shells must be deleted before it is cleared or they
        // would leak.
        for (auto* shell : s.libraryShells)
            delete shell;

        s.libraryShells.clear();
        s.statuses.clear();
        s.log.clear();
        s.readWords.clear();
        s.hostBits.clear();
    }

    void SetInitSADriverStatus (int16_t status)
    {
        const Guard guard (state().lock);
        state().initStatus = status;
    }

    int GetInitSADriverCallCount()
    {
        const Guard guard (state().lock);
        return state().initCalls;
    }

    DSICardRecord* AddCard (int32_t cardType)
    {
        auto& s = state();
        const Guard guard (s.lock);
        // Fetched before the new record is added; afterwards back() would be the new card, which
        // would then link to itself.
        auto* previous = s.cards.empty() ? nullptr : &s.cards.back();
        s.cards.emplace_back();
        auto* card = &s.cards.back();
        card->cardType = cardType;

        if (previous != nullptr)
            previous->next = card;

        return card;
    }

    // Each DSP gets a host port of its own. The `next` chain runs through all DSPs in the order
    // they were added, across cards, so code that wants one card's DSPs has to compare their card.
    DSIDSPRecord* AddDSP (DSICardRecord* card, int32_t indexOnCard, int32_t coreType)
    {
        auto& s = state();
        const Guard guard (s.lock);
        auto* previous = s.dsps.empty() ? nullptr : &s.dsps.back();
        s.ports.emplace_back();
        s.dsps.emplace_back();
        auto* dsp = &s.dsps.back();
        dsp->card = card;
        dsp->indexOnCard = indexOnCard;
        dsp->coreType = coreType;
        dsp->info.hostPort = &s.ports.back();

        if (previous != nullptr)
            previous->next = dsp;

        return dsp;
    }

    DSIShellRecord* GetStandardShellList()
    {
        return &state().standardShells;
    }

    // Exports the entries except those named in `missingEntries`, to try out code that must cope
    // with a library lacking some. The names compared are the exported ones, not the wrapper
    // names, and a name that matches nothing is ignored.
    void InstallRunTimeLibrary (const std::vector<std::string>& missingEntries)
    {
        auto exports = runTimeExports();
        exports.erase (std::remove_if (exports.begin(), exports.end(), [&] (const auto& entry)
        {
            return std::find (missingEntries.begin(), missingEntries.end(), entry.first) != missingEntries.end();
        }), exports.end());

        // The old module goes first, so that calling this again replaces the library with the new
        // set of entries.
        Win32ModuleSimulation::RemoveModule (kDSILibraryName);
        Win32ModuleSimulation::AddLibrary (kDSILibraryName, std::move (exports));
    }

    // Counts shells created through the library and not yet destroyed, so a test can tell whether
    // its code gave all of them back. The standard shell is not among them.
    std::size_t GetLiveLibraryShellCount()
    {
        const Guard guard (state().lock);
        return state().libraryShells.size();
    }

    // Stays in force for every later call of that name until it is set again or Reset is called.
    void SetStatus (const std::string& name, int16_t status)
    {
        const Guard guard (state().lock);
        state().statuses[name] = status;
    }

    std::vector<std::string> GetLog()
    {
        const Guard guard (state().lock);
        return state().log;
    }

    void ClearLog()
    {
        const Guard guard (state().lock);
        state().log.clear();
    }

    void QueueReadWords (const std::vector<int32_t>& words)
    {
        const Guard guard (state().lock);
        state().readWords.insert (state().readWords.end(), words.begin(), words.end());
    }

    void SetHostBit (DSIDSPRecord* dsp, int32_t bit, uint8_t value)
    {
        const Guard guard (state().lock);
        state().hostBits[{ dsp, bit }] = value;
    }

    // Stores the value as it is, without a log entry and without clearing the busy bit. A test can
    // thus make register 7 read as busy, which a write through WriteHostPortRegister cannot.
    void SetHostPortRegister (DSIHostPort* port, int32_t offset, uint8_t value)
    {
        if (port != nullptr && offset >= 0 && offset < kHostPortSize)
        {
            const Guard guard (state().lock);
            port->registers[static_cast<std::size_t> (offset)] = value;
        }
    }

    // Looks at the stored value only: it takes nothing from a script and does not count as a read.
    uint8_t GetHostPortRegister (DSIHostPort* port, int32_t offset)
    {
        if (port == nullptr || offset < 0 || offset >= kHostPortSize)
            return 0;

        const Guard guard (state().lock);
        return port->registers[static_cast<std::size_t> (offset)];
    }

    void ScriptHostPortReads (DSIHostPort* port, int32_t offset, const std::vector<uint8_t>& values)
    {
        if (port == nullptr)
            return;

        const Guard guard (state().lock);
        auto& script = port->scripts[offset];
        // Appended to what is still unread, so several calls make one longer script.
        script.insert (script.end(), values.begin(), values.end());
    }

    std::vector<HostPortAccess> GetHostPortAccesses (DSIHostPort* port)
    {
        const Guard guard (state().lock);
        return port != nullptr ? port->accesses : std::vector<HostPortAccess> {};
    }

    std::size_t GetHostPortReadCount (DSIHostPort* port, int32_t offset)
    {
        if (port == nullptr || offset < 0 || offset >= kHostPortSize)
            return 0;

        const Guard guard (state().lock);
        return port->reads[static_cast<std::size_t> (offset)];
    }

    // Also drops scripted values that were not read yet, so a new script has to be set after this
    // call. The registers keep their values.
    void ClearHostPortAccesses (DSIHostPort* port)
    {
        if (port == nullptr)
            return;

        const Guard guard (state().lock);
        port->accesses.clear();
        port->reads = {};
        port->scripts.clear();
    }
}
