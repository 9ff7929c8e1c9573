/*
 * Switches an instance on and off for the host engine and ties it to the DSP object that runs it.
 * Activate and Deactivate attach or detach that object through SetProcessDSP, which keeps its use
 * count right, and switch the instance's listeners and talkers through a temporary conversant
 * record. The switching happens only when the host answers 'cmvc', and inside a connection
 * preparation. Port connections and the small DSP calls go to the attached object and do nothing
 * without one. Uninitialize gives up the attachment if there still is one.
 */
#include "process/CDSPProcess.h"

#include "abi/FourCharCode.h"
#include "dsp/CDSP.h"
#include "util/CallCatchingEngineErrors.h"
#include "util/CEngineError.h"
#include "util/ErrorChecks.h"
#include "util/HostQueries.h"

#include "host_engine/HostEngine.h"

#include <utility>

namespace
{
    constexpr uint32_t kMixerManufacturer = static_cast<uint32_t> (FourCC ("HVnd"));
    constexpr uint32_t kMixerProduct = static_cast<uint32_t> (FourCC ("Mixr"));
    constexpr uint32_t kMixerProductWord = 0x87654321u;

    // True only when the host knows the selector and its answer is not 0. The array reference
    // admits just four characters and their terminator, so a selector of another length does not
    // compile.
    bool hostAnswers (const char (&selector)[5], intptr_t& answer)
    {
        return _FicGestalt (FourCC (selector), &answer) == 0 && answer != 0;
    }

    /** The instance as the host's connection services see it. */
    class SConversantInfoFromCDSPProcess final : public SConversantInfo
    {
    public:
        // Copies the identity as it is at this moment, cut to 16 bits, so the host words must be
        // set before a conversant is built.
        explicit SConversantInfoFromCDSPProcess (CDSPProcess& process) : fProcess (process)
        {
            typeNumber = static_cast<int16_t> (process.GetTypeNumber());
            instanceId = static_cast<int16_t> (process.GetId());
            hostWordA = static_cast<int16_t> (process.GetHostWordA());
            hostWordB = static_cast<int16_t> (process.GetHostWordB());

            SFicPlugInSpec record {};
            process.GetPlugInSpec (&record);

            // Only the local copy of the spec gets the fixed product word; the instance's own
            // record stays as it was.
            if (record.manufacturerId == kMixerManufacturer && record.productId == kMixerProduct)
                record.productWord = kMixerProductWord;

            spec = CreateHostPlugInSpec (record);
        }

        int32_t GetConnectionProperty (int32_t port, int32_t property) override
        {
            // Asks the process through its virtual method, so an override in a derived instance
            // decides what the host sees.
            return fProcess.GetConnectionProperty (port, property);
        }

    private:
        CDSPProcess& fProcess;
    };

    /** Runs `work` inside a connection preparation of the host, opening one unless
        one is already open and closing what it opened, also when `work` throws.
    */
    template <typename Work>
    void inConnectionPreparation (Work&& work)
    {
        // Only the low byte of the host's answer says whether one is open.
        const bool opens = (_FicPrepareForConnectionsStatus (0) & 0xFF) == 0;

        // A failed opening throws before the try block, so a preparation that never opened is not
        // closed. One that was already open is left open for whoever opened it.
        if (opens)
            ThrowIfFailed (_FicPrepareForConnections (0, 1));

        try
        {
            work();
        }
        catch (...)
        {
            if (opens)
                _FicPrepareForConnections (0, 0);

            throw;
        }

        if (opens)
            _FicPrepareForConnections (0, 0);
    }

    template <typename Call>
    int32_t zeroIfThrown (Call&& call) noexcept
    {
        try
        {
            return call();
        }
        catch (...)
        {
            return 0;
        }
    }
}

CDSPProcess::CDSPProcess() : DOA::CDelegatingUnknown<IProcess2> (this) {}

CDSPProcess::~CDSPProcess() = default;

int32_t CDSPProcess::NonDelegatingQueryInterface (const DOA::InterfaceId& id, void** out)
{
    // Both ids are answered with the same IProcess2 pointer.
    auto* face = static_cast<IProcess2*> (this);
    return QueryAmong (id, out, { { IID_IProcess, face }, { IID_IProcess2, face } });
}

//==============================================================================
int32_t CDSPProcess::ActivateSafely (CDSP* dsp)
{
    // The host learns only that the activation failed, whatever the cause.
    try
    {
        Activate (dsp);
        return kStatus_NoError;
    }
    catch (...)
    {
        return kStatus_Unexpected;
    }
}

int32_t CDSPProcess::Deactivate()
{
    return CallCatchingEngineErrors ([&]
    {
        intptr_t moves = 0;

        if (hostAnswers ("cmvc", moves))
        {
            inConnectionPreparation ([&]
            {
                // Talkers stop before their listeners, the reverse of the order in Activate. A
                // failure here leaves by exception, so the instance stays active and keeps its
                // DSP.
                ThrowIfFailed (DeactivateTalkers());
                ThrowIfFailed (DeactivateListeners());
            });
        }

        SetActiveFlag (false);
        SetProcessDSP (0, nullptr);
        return kStatus_NoError;
    }, EOutOfMemoryAnswer::kUnexpected);
}

// Attaches first and switches connections second, since the conversants built for the switching
// read the host words set here. The old DSP, word and host words are saved up front for the way
// back.
void CDSPProcess::Activate (CDSP* dsp)
{
    auto* const previousDSP = fDSP;
    const auto previousWord = fDSPWord;
    const auto previousHostWords = std::make_pair (GetHostWordA(), GetHostWordB());

    if (dsp != nullptr)
    {
        SetHostWordA (dsp->GetDSPId());
        SetHostWordB (dsp->GetCardId());
        // The stored word is passed back in unchanged; only the DSP object is replaced.
        SetProcessDSP (fDSPWord, dsp);
    }

    intptr_t moves = 0;

    if (hostAnswers ("cmvc", moves))
    {
        try
        {
            inConnectionPreparation ([&]
            {
                // Listeners come on first, so that no talker starts without them.
                ThrowIfFailed (ReactivateListeners());

                if (const auto status = ReactivateTalkers(); status != 0)
                {
                    // The listeners just switched on go off again. Their status is dropped so that
                    // the caller gets the talkers' failure, the one that matters.
                    DeactivateListeners();
                    throw CEngineError (status);
                }
            });
        }
        catch (...)
        {
            // A move that fails leaves the instance on the DSP it had, and a failed
            // re-activation leaves it inactive.
            SetActiveFlag (false);

            // With a null DSP nothing was replaced above, so there is nothing to put back.
            if (dsp != nullptr)
            {
                SetHostWordA (previousHostWords.first);
                SetHostWordB (previousHostWords.second);
                SetProcessDSP (previousWord, previousDSP);
            }

            throw;
        }
    }

    SetActiveFlag (true);
}

int32_t CDSPProcess::CallDSPSafely (int32_t argument)
{
    // An answer of 0 can mean no DSP, a call that threw, or a real 0 from the DSP; callers cannot
    // tell them apart.
    return fDSP != nullptr ? zeroIfThrown ([&] { return fDSP->CallA (argument); }) : 0;
}

int32_t CDSPProcess::CallDSPSafely2 (int32_t argument)
{
    return fDSP != nullptr ? zeroIfThrown ([&] { return fDSP->CallB (argument); }) : 0;
}

int32_t CDSPProcess::ClearSecondWord()
{
    fSecondWord = 0;
    return kStatus_NoError;
}

int32_t CDSPProcess::SetSecondWord (int32_t value)
{
    fSecondWord = value;
    return kStatus_NoError;
}

int32_t CDSPProcess::CallPrecisionHook()
{
    using PrecisionFunction = int16_t (*)();
    intptr_t function = 0;

    if (! hostAnswers ("prec", function))
        return 0;

    // The host's answer to 'prec' is itself the address of a routine, which is called at once; its
    // 16-bit result is widened.
    return reinterpret_cast<PrecisionFunction> (function)();
}

//==============================================================================
double CDSPProcess::GetDSPValue()
{
    return fDSP != nullptr ? static_cast<double> (fDSP->GetLoadValue()) : 0.0;
}

int32_t CDSPProcess::SetProcessDSP (int32_t word, CDSP* dsp)
{
    // An instance that moves lets go of the DSP it leaves; the DSP it keeps counts it once.
    if (dsp != fDSP)
    {
        // The new DSP is counted before the old one is let go, so if AddUser throws, the present
        // attachment is untouched. Attaching the same DSP again skips both calls: a count of 1
        // stays 1.
        if (dsp != nullptr)
            dsp->AddUser();

        if (fDSP != nullptr)
            fDSP->RemoveUser();
    }

    fDSPWord = word;
    fDSP = dsp;
    return word;
}

template <typename Switch>
int32_t CDSPProcess::RunConversantSwitch (Switch&& switchCall)
{
    // The conversant lives on the stack for this one call and is built anew for each switch, so it
    // carries the current host words.
    SConversantInfoFromCDSPProcess conversant (*this);
    return switchCall (&conversant);
}

int32_t CDSPProcess::DeactivateTalkers()   { return RunConversantSwitch (&_FicDeactivateTalker); }
int32_t CDSPProcess::DeactivateListeners() { return RunConversantSwitch (&_FicDeactivateListener); }
int32_t CDSPProcess::ReactivateTalkers()   { return RunConversantSwitch (&_FicReactivateTalker); }
int32_t CDSPProcess::ReactivateListeners() { return RunConversantSwitch (&_FicReactivateListener); }

int32_t CDSPProcess::GetConnectionProperty (int32_t, int32_t)
{
    return 0;
}

//==============================================================================
int32_t CDSPProcess::ConnectPort (int32_t port, intptr_t buffer)
{
    // The object's own status is not the host's business.
    if (fDSP != nullptr)
        fDSP->Connect (static_cast<int16_t> (GetTypeNumber()), fDSPSlot, port, buffer);

    return kStatus_NoError;
}

int32_t CDSPProcess::DisconnectPort (int32_t port)
{
    if (fDSP != nullptr)
        fDSP->Disconnect (static_cast<int16_t> (GetTypeNumber()), fDSPSlot, port);

    return kStatus_NoError;
}

int32_t CDSPProcess::ConnectInput (int32_t port, intptr_t buffer)   { return ConnectPort (port, buffer); }
int32_t CDSPProcess::ConnectOutput (int32_t port, intptr_t buffer)  { return ConnectPort (port, buffer); }
int32_t CDSPProcess::DisconnectInput (int32_t port)                { return DisconnectPort (port); }
int32_t CDSPProcess::DisconnectOutput (int32_t port)               { return DisconnectPort (port); }

void CDSPProcess::Uninitialize()
{
    // The pointer is cleared before the count drops, so a second call finds no DSP and cannot
    // lower the count twice. The object itself is not deleted here: the process group owns it.
    if (auto* dsp = std::exchange (fDSP, nullptr))
    {
        dsp->RemoveUser();

        if (dsp->GetUserCount() == 0)
            dsp->InitShell();
    }

    CProcess::Uninitialize();
}
