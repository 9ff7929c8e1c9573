/*
 * Loads the DSI library, looks up its entries by export name and generates one wrapper function
 * per entry from a single macro list. A wrapper calls its entry when that is bound and otherwise
 * falls to the Unbound template, which answers -1 or, for two entries, does the work through other
 * wrappers. Loading also sets the mode flag that the card services consult. LoadDSILibrary has to
 * run before the wrappers can reach the library, and UnloadDSILibrary takes both the bindings and
 * the mode back.
 */
#include "dsp/DsiBinding.h"

#include "dsp/DsiShim.h"
#include "util/CEngineError.h"

#include "abi/EngineStatus.h"

#include <array>

namespace
{
    // The position in the macro list is the index into both kEntryNames and `entries`; all three
    // come from the same list and must keep the same order.
    enum EDSIEntry : int32_t
    {
       #define TENVARO_DSI_ENTRY_INDEX(name, exportName, params, args) k##name,
        TENVARO_FOR_EACH_DSI_ENTRY (TENVARO_DSI_ENTRY_INDEX)
       #undef TENVARO_DSI_ENTRY_INDEX
        kEntryCount
    };

    static_assert (kEntryCount == kDSIEntryCount, "the library has 43 run-time entries");

    constexpr std::array<const char*, kEntryCount> kEntryNames
    {
       #define TENVARO_DSI_ENTRY_NAME(name, exportName, params, args) exportName,
        TENVARO_FOR_EACH_DSI_ENTRY (TENVARO_DSI_ENTRY_NAME)
       #undef TENVARO_DSI_ENTRY_NAME
    };

    constexpr int16_t kUnbound = -1;
    constexpr int32_t kCardTypeThatKeepsRecords = 18;

    // Bound on the main thread before any DSP work; read-only afterwards.
    HMODULE library = nullptr;
    std::array<FARPROC, kEntryCount> entries {};
    bool useDSICalls = false;

    // The cast is unchecked: Proc has to be the signature of that very entry, which the wrapper
    // macro ensures by building both from one name.
    template <EDSIEntry Entry, typename Proc>
    Proc boundEntry() noexcept
    {
        return reinterpret_cast<Proc> (entries[Entry]);
    }

    /** What a wrapper answers for its unbound entry: -1, but for the two entries that
        the single-word entries can stand in for.
    */
    template <EDSIEntry Entry>
    struct Unbound
    {
        template <typename... Args>
        static int16_t Call (Args...) noexcept { return kUnbound; }
    };

    // The specialisations must stand before the macro that defines the wrappers, since the
    // wrappers use them.
    template <>
    struct Unbound<kDsiDoHostCommandOnEmptyHostPort>
    {
        static int16_t Call (DSIDSPRecord* dsp, int32_t command, int32_t timeout)
        {
            // Each of the two steps gets the full timeout, so the call as a whole may take up to
            // twice `timeout`.
            if (const auto status = DsiWaitHostBit (dsp, 2, 1, timeout); status != 0)
                return status;

            return DsiDoHostCommand (dsp, command, timeout);
        }
    };

    template <>
    struct Unbound<kDsiDoHostCommandWithDataList>
    {
        static int16_t Call (DSIDSPRecord* dsp, int32_t command, uint8_t dataFirst, int32_t readCount,
                             int32_t* readBuffer, int32_t sendCount, const int32_t* sendData)
        {
            // Stops at the first word that fails; the words already sent stay sent. A null
            // `sendData` or a count of 0 or less sends nothing and counts as success.
            const auto send = [&]() -> int16_t
            {
                for (int32_t i = 0; sendData != nullptr && i < sendCount; ++i)
                    if (const auto status = DsiSendLo24of32 (dsp, sendData[i], kDSILongTimeout); status != 0)
                        return status;

                return 0;
            };

            if (dataFirst != 0)
                if (const auto status = send(); status != 0)
                    return status;

            // Goes through the wrapper, so it still works when that entry is unbound as well, by
            // way of its own fallback.
            if (const auto status = DsiDoHostCommandOnEmptyHostPort (dsp, command, kDSILongTimeout); status != 0)
                return status;

            if (dataFirst == 0)
                if (const auto status = send(); status != 0)
                    return status;

            // Reading comes last in either order of data and command. A null buffer skips it
            // whatever `readCount` says, and after a failure the words read so far remain in the
            // buffer.
            for (int32_t i = 0; readBuffer != nullptr && i < readCount; ++i)
                if (const auto status = DsiGetLo24ofS32 (dsp, readBuffer + i, kDSILongTimeout); status != 0)
                    return status;

            return 0;
        }
    };

    void forgetEntries() noexcept
    {
        entries.fill (nullptr);
    }
}

int16_t LoadDSILibrary()
{
    // A second call keeps the handle, so the library is not loaded twice, but it looks up the
    // entries again.
    if (library == nullptr)
        library = LoadLibraryA (kDSILibraryName);

    if (library == nullptr)
        return static_cast<int16_t> (kStatus_NullPointer);

    // A missing export leaves a null in its place and does not end the loop; the wrapper of that
    // entry then takes its unbound path.
    for (int32_t i = 0; i < kEntryCount; ++i)
        entries[static_cast<std::size_t> (i)] = GetProcAddress (library, kEntryNames[static_cast<std::size_t> (i)]);

    // Returning here leaves the library loaded and the other entries bound, but the mode is not
    // switched on. UnloadDSILibrary still frees the handle.
    if (entries[kDsiSetShellHostCodeHandler] == nullptr)
        return static_cast<int16_t> (kStatus_NullPointer);

    // A driver that cannot list its cards leaves the records to be read directly.
    try
    {
        // On a first load the mode is still off at this point, so the search reads the card
        // records directly and not through the entries just bound. A card of type 18 leaves the
        // mode as it was.
        if (! HasCardOfType (kCardTypeThatKeepsRecords))
            useDSICalls = true;
    }
    catch (const CEngineError& error)
    {
        return static_cast<int16_t> (error.GetStatus());
    }

    return 0;
}

void UnloadDSILibrary()
{
    if (library != nullptr)
        FreeLibrary (library);

    // The entries point into the freed module, so they are cleared with the handle; later wrapper
    // calls then take the unbound path and do not jump into unloaded code.
    library = nullptr;
    forgetEntries();

    // Without the library there is nobody to make the calls to.
    useDSICalls = false;
}

bool IsDSIModeOn() noexcept
{
    return useDSICalls;
}

void ThrowIfNonZero (int16_t status)
{
    if (status != 0)
        throw CEngineError (status);
}

const char* GetDSIEntryName (int32_t index) noexcept
{
    // The range check lets callers count upwards until they get null.
    return index >= 0 && index < kEntryCount ? kEntryNames[static_cast<std::size_t> (index)] : nullptr;
}

bool IsDSIEntryBound (int32_t index) noexcept
{
    return index >= 0 && index < kEntryCount && entries[static_cast<std::size_t> (index)] != nullptr;
}

#define TENVARO_DEFINE_DSI_WRAPPER(name, exportName, params, args)          \
    int16_t name params                                                     \
    {                                                                       \
        if (auto* entry = boundEntry<k##name, name##Proc>())                \
            return entry args;                                              \
                                                                            \
        return Unbound<k##name>::Call args;                                 \
    }
TENVARO_FOR_EACH_DSI_ENTRY (TENVARO_DEFINE_DSI_WRAPPER)
#undef TENVARO_DEFINE_DSI_WRAPPER

int16_t DsiWaitHostFlag (DSIDSPRecord* dsp, int32_t flagMask)
{
    struct FlagBit { int32_t mask; int32_t bit; };
    // Masks and bit numbers do not follow one formula, hence the table: mask 1 waits for bit 2,
    // mask 8 for bit 7. A mask of two bits such as 3 matches no row and gives -1.
    static constexpr FlagBit kFlagBits[] { { 1, 2 }, { 2, 1 }, { 4, 0 }, { 8, 7 }, { 16, 8 }, { 32, 9 } };

    for (const auto& flag : kFlagBits)
    {
        if (flag.mask == flagMask)
        {
            auto* wait = boundEntry<kDsiWaitHostBit, DsiWaitHostBitProc>();
            return wait != nullptr ? wait (dsp, flag.bit, 1, kDSILongTimeout) : kUnbound;
        }
    }

    return kUnbound;
}
