/*
 * Gives the rest of the program one way to reach the host's card, DSP and shell records. In DSI
 * mode a call goes to the library wrapper; otherwise the record's field is read or written
 * directly through readField and writeField. The mode is asked anew on each call, so it should not
 * change while a shell made here is in use. The searches at the end fetch a list from the driver,
 * throw if that fails, and walk it until something matches.
 */
#include "dsp/DsiShim.h"

#include "dsp/DsiBinding.h"

#include "abi/EngineStatus.h"
#include "dsp_interface/DSPInterface.h"

#include <new>

namespace
{
    constexpr int32_t kCore321Bit = 0x200;
    // Not compared with the cards' own types: HasCardOfType takes this value as a request for any
    // card that counts as Mux2.
    constexpr int32_t kMux2CardQuery = 29;
    // This and the next constant are positions in DSIDSPInfo's `words`, not ids.
    constexpr int32_t kDSPIdWord = 8;
    constexpr int32_t kCardIdWord = 11;

    constexpr int16_t kNoRecord = static_cast<int16_t> (kStatus_NullPointer);

    template <typename Value>
    void clear (Value* out)
    {
        if (out != nullptr)
            *out = Value {};
    }

    /** Reads a field of a record outside DSI mode: clears the answer and answers
        -7053 for a null record, else writes what `read` gives.
    */
    template <typename Record, typename Value, typename Read>
    int16_t readField (Record* record, Value* out, Read read)
    {
        // Clearing comes before the null check, so a caller that ignores the status finds a zero
        // value and not an old one.
        clear (out);

        if (record == nullptr)
            return kNoRecord;

        // A null `out` is allowed and still answers 0, which makes the call a mere test for a null
        // record.
        if (out != nullptr)
            *out = read (*record);

        return 0;
    }

    // The counterpart of readField for setters: a null record answers -7053 and `write` is not
    // run.
    template <typename Record, typename Write>
    int16_t writeField (Record* record, Write write)
    {
        if (record == nullptr)
            return kNoRecord;

        write (*record);
        return 0;
    }

    int32_t cardTypeOf (DSIDSPRecord* dsp)
    {
        // Stays 0 if the query fails without writing, so the type tests built on this answer
        // false.
        int32_t type = 0;
        DsiShimGetCardTypeFromDSP (dsp, &type);
        return type;
    }

    bool isMux2CardType (int32_t type)
    {
        return type == 25 || type == 26 || type == 28 || type == 30 || type == 31;
    }

    struct DriverType { int32_t cardType; int32_t driverType; };

    // Searched from the top by card type. Several card types share one driver type, so the table
    // cannot be read backwards to find a card.
    constexpr DriverType kDriverTypes[]
    {
        { 10, 1072 }, { 18, 60960 }, { 20, 61056 }, { 21, 61072 },
        { 25, 61120 }, { 26, 61120 }, { 28, 61120 }, { 29, 61120 }, { 31, 61120 }
    };

    /** The DSP after `dsp`; null at the end of the list, or when the list cannot be read on. */
    DSIDSPRecord* nextDSP (DSIDSPRecord* dsp)
    {
        DSIDSPRecord* next = nullptr;
        return DsiShimGetNextDSP (dsp, &next) == 0 ? next : nullptr;
    }

    // Looks at DSPs and not at cards, because the Mux2 test takes a DSP record; a card without a
    // DSP in the list is not noticed.
    bool hasMux2Card()
    {
        DSIDSPRecord* dsp = nullptr;
        ThrowIfNonZero (_GetDSPList (&dsp));

        for (; dsp != nullptr; dsp = nextDSP (dsp))
        {
            // Reset for each DSP, so a failed query cannot carry over the answer of the one
            // before.
            uint8_t isMux2 = 0;

            if (IsDSIModeOn())
                DsiIsMux2 (dsp, &isMux2);
            else
                DsiShimIsMux2 (dsp, &isMux2);

            if (isMux2 != 0)
                return true;
        }

        return false;
    }
}

bool DsiShimIsLoaded() noexcept
{
    return IsDSIModeOn();
}

int16_t DsiShimGetDSPInfoRecord (DSIDSPRecord* dsp, DSIDSPInfo* info)
{
    if (IsDSIModeOn())
        return DsiGetDSPInfoRecord (dsp, info);

    return readField (dsp, info, [] (const DSIDSPRecord& r) { return r.info; });
}

int16_t DsiShimGetDSPClientVal (DSIDSPRecord* dsp, intptr_t* value)
{
    if (IsDSIModeOn())
        return DsiGetDSPClientVal (dsp, value);

    return readField (dsp, value, [] (const DSIDSPRecord& r) { return r.clientValue; });
}

int16_t DsiShimSetDSPClientVal (DSIDSPRecord* dsp, intptr_t value)
{
    if (IsDSIModeOn())
        return DsiSetDSPClientVal (dsp, value);

    return writeField (dsp, [value] (DSIDSPRecord& r) { r.clientValue = value; });
}

int16_t DsiShimGetDSPClient (DSIDSPRecord* dsp, void** client)
{
    if (IsDSIModeOn())
        return DsiGetDSPClient (dsp, client);

    return readField (dsp, client, [] (const DSIDSPRecord& r) { return r.client; });
}

int16_t DsiShimGetCardTypeFromDSP (DSIDSPRecord* dsp, int32_t* type)
{
    if (IsDSIModeOn())
        return DsiGetCardTypeFromDSP (dsp, type);

    // A DSP without a card has type 0 and status 0; only a null record is an error.
    return readField (dsp, type, [] (const DSIDSPRecord& r) { return r.card != nullptr ? r.card->cardType : 0; });
}

int16_t DsiShimGetNextDSP (DSIDSPRecord* dsp, DSIDSPRecord** next)
{
    if (IsDSIModeOn())
        return DsiGetNextDSP (dsp, next);

    return readField (dsp, next, [] (const DSIDSPRecord& r) { return r.next; });
}

int16_t DsiShimGetDSPShell (DSIDSPRecord* dsp, DSIShellRecord** shell)
{
    if (IsDSIModeOn())
        return DsiGetDSPShell (dsp, shell);

    return readField (dsp, shell, [] (const DSIDSPRecord& r) { return r.shell; });
}

int16_t DsiShimGetDSPCoreType (DSIDSPRecord* dsp, int32_t* type)
{
    if (IsDSIModeOn())
        return DsiGetDSPCoreType (dsp, type);

    return readField (dsp, type, [] (const DSIDSPRecord& r) { return r.coreType; });
}

// Null is an ordinary answer here: in DSI mode, for a null record or without a card. Callers must
// test it before reading. The volatile type makes each read through the pointer really happen.
const volatile int32_t* DsiShimGetCardField9 (DSIDSPRecord* dsp)
{
    if (IsDSIModeOn() || dsp == nullptr || dsp->card == nullptr)
        return nullptr;

    return dsp->card->flushLocation;
}

int16_t DsiShimIsDSP321 (DSIDSPRecord* dsp, uint8_t* answer)
{
    if (IsDSIModeOn())
        return DsiIsDSP321 (dsp, answer);

    // The comparison has to come before the cast: 0x321 & 0x200 is 0x200, whose low byte is 0, so
    // a bare cast to uint8_t would turn a set bit into "no".
    return readField (dsp, answer, [] (const DSIDSPRecord& r) { return static_cast<uint8_t> ((r.coreType & kCore321Bit) != 0); });
}

int16_t DsiShimIsPresto (DSIDSPRecord* dsp, uint8_t* answer)
{
    if (IsDSIModeOn())
        return DsiIsPresto (dsp, answer);

    return readField (dsp, answer, [] (const DSIDSPRecord& r)
    {
        const auto type = r.card != nullptr ? r.card->cardType : 0;
        // Type 26 qualifies whatever the position; the other two depend on the DSP's index on the
        // card. On type 28 index 2 gives 1 and index 3 gives 0, while on type 31 index 3 still
        // gives 1.
        return static_cast<uint8_t> (type == 26 || (type == 28 && r.indexOnCard <= 2) || (type == 31 && r.indexOnCard <= 3));
    });
}

int16_t DsiShimIsMux2 (DSIDSPRecord* dsp, uint8_t* answer)
{
    if (IsDSIModeOn())
        return DsiIsMux2 (dsp, answer);

    return readField (dsp, answer, [] (const DSIDSPRecord& r)
    {
        return static_cast<uint8_t> (r.card != nullptr && isMux2CardType (r.card->cardType));
    });
}

bool DsiShimIsCardType21 (DSIDSPRecord* dsp)
{
    return cardTypeOf (dsp) == 21;
}

bool DsiShimIsCardType18 (DSIDSPRecord* dsp)
{
    return cardTypeOf (dsp) == 18;
}

int16_t DsiShimDSPToDriverType (DSIDSPRecord* dsp, int32_t* type)
{
    if (IsDSIModeOn())
        return DsiDSPToDriverType (dsp, type);

    // Card type 20 gives 61056. A type outside the table, or a DSP without a card, gives -1 with
    // status 0, so callers must look at the value as well as the status.
    return readField (dsp, type, [] (const DSIDSPRecord& r)
    {
        const auto cardType = r.card != nullptr ? r.card->cardType : 0;

        for (const auto& entry : kDriverTypes)
            if (entry.cardType == cardType)
                return entry.driverType;

        return -1;
    });
}

// The caller must keep `madeByLibrary` and hand it to DsiShimDestroyShell: a shell from the
// library has to go back to the library, one from `new` to `delete`. Null means that no shell
// could be made, in either mode.
DSIShellRecord* DsiShimCreateShell (bool& madeByLibrary)
{
    madeByLibrary = IsDSIModeOn();

    if (madeByLibrary)
    {
        DSIShellRecord* shell = nullptr;
        return DsiCreateShell (&shell) == 0 ? shell : nullptr;
    }

    // The nothrow form makes a lack of memory come back as null, like a failure of the library,
    // and not as an exception.
    return new (std::nothrow) DSIShellRecord();
}

void DsiShimDestroyShell (DSIShellRecord* shell, bool madeByLibrary)
{
    // Decided by the flag from creation and not by the current mode, which UnloadDSILibrary may
    // have switched off since.
    if (madeByLibrary)
        DsiDestroyShell (shell);
    else
        delete shell;
}

// This setter and those below choose by the current mode and do not know who made the shell, so a
// shell should be filled in under the mode it was created in.
int16_t DsiShimSetShellID (DSIShellRecord* shell, int32_t id)
{
    if (IsDSIModeOn())
        return DsiSetShellID (shell, id);

    return writeField (shell, [id] (DSIShellRecord& r) { r.shellId = id; });
}

int16_t DsiShimSetShellIsStandard (DSIShellRecord* shell, uint8_t isStandard)
{
    if (IsDSIModeOn())
        return DsiSetShellIsStandard (shell, isStandard);

    return writeField (shell, [isStandard] (DSIShellRecord& r) { r.isStandard = isStandard; });
}

int16_t DsiShimSetShellMaxLocation (DSIShellRecord* shell, int32_t location)
{
    if (IsDSIModeOn())
        return DsiSetShellMaxLocation (shell, location);

    return writeField (shell, [location] (DSIShellRecord& r) { r.maxLocation = location; });
}

int16_t DsiShimSetShellDSPCode (DSIShellRecord* shell, void* code)
{
    if (IsDSIModeOn())
        return DsiSetShellDSPCode (shell, code);

    // Outside DSI mode the record keeps just the pointer, so the code must outlive the shell's use
    // of it.
    return writeField (shell, [code] (DSIShellRecord& r) { r.dspCode = code; });
}

int16_t DsiShimSetShellHostCodeHandler (DSIShellRecord* shell, DSIHostCodeHandler handler)
{
    if (IsDSIModeOn())
        return DsiSetShellHostCodeHandler (shell, handler);

    return writeField (shell, [handler] (DSIShellRecord& r) { r.hostCodeHandler = handler; });
}

int16_t DsiShimShellDSPCodeIsNULL (DSIShellRecord* shell, uint8_t* answer)
{
    if (IsDSIModeOn())
        return DsiShellDSPCodeIsNULL (shell, answer);

    return readField (shell, answer, [] (const DSIShellRecord& r) { return static_cast<uint8_t> (r.dspCode == nullptr); });
}

//==============================================================================
bool HasCardOfType (int32_t type)
{
    // The driver is initialised before its list is asked for; a non-zero status from either call
    // leaves as a CEngineError.
    ThrowIfNonZero (_InitSADriver());
    DSICardRecord* card = nullptr;
    ThrowIfNonZero (_GetCardList (&card));

    // Type 29 leaves the card list unused and goes through the DSP list instead.
    if (type == kMux2CardQuery)
        return hasMux2Card();

    while (card != nullptr)
    {
        int32_t cardType = 0;
        // Starts as null, so a query for the next card that fails without writing ends the walk
        // and does not repeat the same card.
        DSICardRecord* next = nullptr;

        if (IsDSIModeOn())
        {
            DsiGetCardType (card, &cardType);
            DsiGetNextCard (card, &next);
        }
        else
        {
            cardType = card->cardType;
            next = card->next;
        }

        if (cardType == type)
            return true;

        card = next;
    }

    return false;
}

bool HasDSP321()
{
    DSIDSPRecord* dsp = nullptr;
    ThrowIfNonZero (_GetDSPList (&dsp));

    for (; dsp != nullptr; dsp = nextDSP (dsp))
    {
        uint8_t is321 = 0;
        // The status is not needed: a failed query that writes nothing leaves 0, and the DSP is
        // passed over.
        DsiShimIsDSP321 (dsp, &is321);

        if (is321 != 0)
            return true;
    }

    return false;
}

DSIDSPRecord* FirstDSPWithoutClient()
{
    DSIDSPRecord* dsp = nullptr;
    // Unlike HasCardOfType, this and the other DSP searches do not call _InitSADriver themselves.
    ThrowIfNonZero (_GetDSPList (&dsp));

    for (; dsp != nullptr; dsp = nextDSP (dsp))
    {
        void* client = nullptr;

        // Both tests are needed. After a failed query `client` may still be null, and without the
        // status check such a DSP would pass for a free one.
        if (DsiShimGetDSPClient (dsp, &client) == 0 && client == nullptr)
            return dsp;
    }

    return nullptr;
}

DSIDSPRecord* FindDSPByIds (int32_t dspId, int32_t cardId)
{
    DSIDSPRecord* dsp = nullptr;
    ThrowIfNonZero (_GetDSPList (&dsp));

    for (; dsp != nullptr; dsp = nextDSP (dsp))
    {
        DSIDSPInfo info {};

        // Both ids must match on the same DSP. The status is tested first because a failed query
        // can leave the zeroed record, which would match a search for ids 0 and 0.
        if (DsiShimGetDSPInfoRecord (dsp, &info) == 0 && info.words[kDSPIdWord] == dspId && info.words[kCardIdWord] == cardId)
            return dsp;
    }

    return nullptr;
}
