/*
 * Answers the host's requests for one plug-in instance by passing them to its controls, its view
 * or its shared-data object. Initialize builds the view and then the shared-data names and
 * listeners; Uninitialize gives them back in the opposite order. A posted value takes one of two
 * paths: with shared data open it leaves as a token and the control is not changed here, otherwise
 * it is stored at once and the control's view refreshed. Idle is where the host's tokens are
 * drained. Several fallbacks for an index outside the control list go through virtual calls, so a
 * subclass can answer for indices of its own.
 */
#include "process/CProcess.h"

#include "process/CProcessGroup.h"
#include "process/CProcessType.h"
#include "process/PageTable.h"
#include "process/ProcessViewFactory.h"
#include "process/SdsControlToken.h"
#include "util/CEngineError.h"
#include "util/ErrorChecks.h"
#include "util/OutArgument.h"
#include "util/PlugInModule.h"
#include "util/PString.h"
#include "util/TextBuffer.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

namespace
{
    // Marks a length that carries an extra hundred; see GetControlValueStringOfLength, which takes
    // it off.
    constexpr int32_t kHostNameLengthOffset = 100;
    // GetControlKey writes this before it looks for anything, and FindControlValueView reads it as
    // "no view". A control whose own id had this value could therefore not be matched to its view.
    constexpr int32_t kNoKey = FourCC ("NONE");
    // The controller that GetControlName names when it asks a control for its text, as its own
    // caller gives none.
    constexpr int32_t kTypingController = FourCC ("PcTL");
    constexpr uint32_t kChangeCountMask = 0x7FFFFFFFu;

    /** `value` + `delta`, held at the ends of the range instead of wrapping. */
    int32_t saturatingAdd (int32_t value, int32_t delta) noexcept
    {
        // Added in 64 bits because two 32-bit values can overflow. 2147483600 + 100 gives
        // 2147483700 here, which the clamp brings down to 2147483647.
        const auto sum = int64_t { value } + delta;
        return static_cast<int32_t> (std::clamp<int64_t> (sum, std::numeric_limits<int32_t>::min(),
                                                          std::numeric_limits<int32_t>::max()));
    }
}

CProcess::CProcess() = default;

CProcess::~CProcess()
{
    // An exception that leaves a destructor ends the program, so it has to stop here. Deleting the
    // controls in the body also means that they go while the view and the shared data still exist;
    // as plain members they would go after the view.
    try
    {
        fControls.DeleteAll();
    }
    catch (...)
    {
        // A control that fails to go away must not take the host down.
    }
}

//==============================================================================
void CProcess::Initialize()
{
    // The headless test is made here as well as in CreateView, so an override of CreateView is not
    // even called when there is to be no window.
    fView.reset (IsHeadless() ? nullptr : CreateView());

    if (! IsHeadless())
    {
        // CreateView can be overridden, so a null result is possible and has to be caught before
        // the pointer is used.
        ThrowIfNull (fView.get());

        try
        {
            fView->Initialize();
        }
        catch (...)
        {
            // Without this, fView would hold a view that is only half set up, and later window
            // requests would reach it because they test for null alone.
            fView.reset();
            throw;
        }
    }

    // With no group object fSharedData stays closed. PostControlValue then stores values directly,
    // and Uninitialize has no names or listeners to give back.
    if (CProcessGroup::GetSDSObject() == nullptr)
        return;

    // Opened before anything is reserved, because Uninitialize tests IsOpen to decide whether to
    // clean up. If a later step throws, the names already taken can still be given back.
    fSharedData.Open();

    // Each step builds on the one before: a refused instance name reserves no control names.
    ThrowIfFailed (ReserveSdsName (0));
    ThrowIfFailed (ReserveControlSdsNames());
    ThrowIfFailed (CreateSdsListener());
}

void CProcess::Uninitialize()
{
    // The order mirrors Initialize: listeners, control names, instance name, and the object itself
    // last. The statuses of the two Free calls are ignored, so one refusal does not keep the
    // remaining steps from running.
    if (fSharedData.IsOpen())
    {
        DeleteSdsListener();
        FreeControlSdsNames();
        FreeSdsName();
        fSharedData.Close();
    }

    // Outside the test above because a view can exist without shared data. Resetting an empty
    // pointer does nothing.
    fView.reset();
}

// The caller takes ownership of the bare pointer: Initialize puts it straight into fView, which
// deletes it. An override must return a new object that nothing else owns.
IProcessView* CProcess::CreateView()
{
    return IsHeadless() ? nullptr : CreateDialogView (GetDialogId());
}

bool CProcess::IsHeadless() noexcept
{
    return IsUserInterfaceSuppressed();
}

void CProcess::AddControl (CPluginControl* control)
{
    fControls.Add (control);
}

CPluginControl* CProcess::GetControl (int32_t index) const
{
    return fControls.At (index);
}

//==============================================================================
int32_t CProcess::InvalidateView (const HostExt::Rect* area)
{
    // A missing view is a normal state, so this and the other window requests answer success
    // without one instead of an error.
    if (fView != nullptr)
        fView->Invalidate (area);

    return kStatus_NoError;
}

int32_t CProcess::HandleMouseDown (HostExt::EventRecord* event)
{
    if (fView != nullptr && event != nullptr)
        fView->HandleMouseDownAt (event);

    return kStatus_NoError;
}

int32_t CProcess::HandleKeyDown (HostExt::EventRecord* event, uint8_t* handled)
{
    // A local flag gives the host a definite 0 when there is no view or no event to pass on.
    bool taken = false;

    if (fView != nullptr && event != nullptr)
        fView->HandleKeyDown (event, &taken);

    WriteAnswer (handled, static_cast<uint8_t> (taken ? 1 : 0));
    return kStatus_NoError;
}

int32_t CProcess::GetViewRect (HostExt::Rect* bounds)
{
    // Without a view the host's rectangle is left as it was; no empty rectangle is written.
    if (fView != nullptr && bounds != nullptr)
        fView->GetBounds (bounds);

    return kStatus_NoError;
}

int32_t CProcess::ActivateView()
{
    if (fView != nullptr)
        fView->Activate();

    return kStatus_NoError;
}

int32_t CProcess::DeactivateView()
{
    if (fView != nullptr)
        fView->Deactivate();

    return kStatus_NoError;
}

int32_t CProcess::SetViewPort (HostExt::GrafPtr port)
{
    if (fView == nullptr)
        return kStatus_NoError;

    fView->SetPort (port);

    // Control views show the controls while the window is there, and let go of the
    // instance with the port, so that none reaches it once the window has gone.
    for (int32_t index = 1; index <= GetNumControls(); ++index)
        if (auto* view = FindControlValueView (index))
            view->SetProcessControl (port != nullptr ? this : nullptr, port != nullptr ? index : 0, true);

    return kStatus_NoError;
}

// Works in two steps: the index becomes a key through GetControlKey, then the key is used as a
// view id. Since GetControlKey can also answer with a view's id, an index outside the control list
// may still lead to a view.
IControlValueView* CProcess::FindControlValueView (int32_t index)
{
    int32_t key = kNoKey;

    if (fView == nullptr || GetControlKey (index, &key) != kStatus_NoError || key == kNoKey)
        return nullptr;

    return fView->FindControlValueView (static_cast<uint32_t> (key));
}

int32_t CProcess::MoveView (HostExt::Point position)
{
    if (fView != nullptr)
        fView->MoveTo (position.h, position.v);

    return kStatus_NoError;
}

int32_t CProcess::Idle (HostExt::EventRecord*)
{
    DrainTokens();
    return kStatus_NoError;
}

int32_t CProcess::SetInputFormat16 (int16_t format)
{
    // Refused unless a subclass overrides CanSetInputFormat, which is false here; the output
    // format follows the same rule. An accepted format is kept as unsigned 16 bits, so -1 is
    // stored as 65535.
    if (! CanSetInputFormat())
        return kStatus_InputCountFixed;

    fInputFormat = static_cast<uint16_t> (format);
    return kStatus_NoError;
}

int32_t CProcess::SetOutputFormat16 (int16_t format)
{
    if (! CanSetOutputFormat())
        return kStatus_OutputCountFixed;

    fOutputFormat = static_cast<uint16_t> (format);
    return kStatus_NoError;
}

int32_t CProcess::IsInputConnected (int32_t, uint8_t* connected)
{
    // The port is not looked at: every input is reported as connected, and IsConnectedOutputPort
    // reports 0 for every output.
    WriteAnswer<uint8_t> (connected, 1);
    return kStatus_NoError;
}

int32_t CProcess::IsConnectedOutputPort (int32_t, uint8_t* connected)
{
    WriteAnswer<uint8_t> (connected, 0);
    return kStatus_NoError;
}

int32_t CProcess::GetNumControls (int16_t* count)
{
    WriteAnswer (count, static_cast<int16_t> (GetNumControls()));
    return kStatus_NoError;
}

int32_t CProcess::IsControlAutomatable (int32_t index, int16_t* automatable)
{
    // The index is tested first because GetControl throws on a bad one. The other control queries
    // guard their calls in the same way.
    WriteAnswer<int16_t> (automatable, fControls.IsValidIndex (index) && GetControl (index)->IsAutomatable() ? 1 : 0);
    return kStatus_NoError;
}

int32_t CProcess::GetControlNumSteps (int32_t index, int32_t* steps)
{
    WriteAnswer (steps, fControls.IsValidIndex (index) ? GetControl (index)->GetNumSteps() : 0);
    return kStatus_NoError;
}

int32_t CProcess::GetControlName (int32_t index, char* name)
{
    if (name == nullptr)
        return kStatus_NoError;

    // Emptied first so that a bad index leaves a valid empty text. The buffer must hold
    // kControlNameLength + 1 bytes, 32 in all.
    name[0] = 0;

    if (fControls.IsValidIndex (index))
        GetControl (index)->GetNameOfLength (name, kControlNameLength, kTypingController);

    return kStatus_NoError;
}

int32_t CProcess::GetControlValue (int32_t index, int32_t* value)
{
    WriteAnswer (value, fControls.IsValidIndex (index) ? GetControl (index)->GetValue() : 0);
    return kStatus_NoError;
}

int32_t CProcess::PostControlValue (int32_t index, int32_t value)
{
    // SetControlValue does not refresh the view, so this direct path does it itself after storing.
    if (! fSharedData.IsOpen())
    {
        if (fControls.IsValidIndex (index))
        {
            SetControlValue (index, value);
            RefreshControlView (index, value);
        }

        return kStatus_NoError;
    }

    // A control that has no shared-data entry is skipped with success, and its value stays as it
    // is.
    if (! fSharedData.HasControl (index))
        return kStatus_NoError;

    // The token is sent between a touch and a release. Touches nest, so when a gesture already
    // holds the control this pair adds no tokens of its own. The status of Send is saved because
    // the release comes after it and has a result of its own, which is dropped.
    TouchControl (index);
    const auto status = ProcessSharedData::Send (SdsControlToken::MakeSetValue (value, GetControlSdsIdOf (index)));
    ReleaseControl (index);
    return status;
}

//==============================================================================
int32_t CProcess::GetChunkID (int32_t, uint32_t* chunkId)
{
    WriteAnswer (chunkId, static_cast<uint32_t> (FourCC ("    ")));
    // This class has no chunks of its own, so the requests to name, size, get and set them are
    // refused with this status. A subclass that stores chunks has to override them as a set.
    return kStatus_ChunkNotOurs;
}

int32_t CProcess::GetChunkName (uint32_t, uint8_t* name)
{
    WriteAnswer<uint8_t> (name, 0);
    return kStatus_ChunkNotOurs;
}

int32_t CProcess::GetChunkSize (uint32_t, int32_t* size)
{
    WriteAnswer (size, 0);
    return kStatus_ChunkNotOurs;
}

int32_t CProcess::GetChunk (uint32_t, SFicPlugInChunk*)   { return kStatus_ChunkNotOurs; }
int32_t CProcess::SetChunk (uint32_t, SFicPlugInChunk*)   { return kStatus_ChunkNotOurs; }

int32_t CProcess::CompareChunk (SFicPlugInChunk*, uint8_t* isEqual)
{
    // Unlike the other chunk requests this one succeeds, with "not equal" as its answer.
    WriteAnswer<uint8_t> (isEqual, 0);
    return kStatus_NoError;
}

//==============================================================================
int32_t CProcess::PostControlValueDelta (int32_t index, int32_t delta)
{
    PostControlValue (index, AddDelta (index, delta));
    return kStatus_NoError;
}

int32_t CProcess::SetControlValueDelta (int32_t index, int32_t delta)
{
    SetControlValue (index, AddDelta (index, delta));
    return kStatus_NoError;
}

int32_t CProcess::AddDelta (int32_t index, int32_t delta)
{
    // A bad index reads as 0, so the result is then the delta itself. With a value of 10 and a
    // delta of -3 the result is 7. The sum is held to the 32-bit range only, not to the limits of
    // the control.
    int32_t value = 0;
    GetControlValue (index, &value);
    return saturatingAdd (value, delta);
}

int32_t CProcess::GetLatency16 (int16_t* latency)
{
    WriteAnswer (latency, int16_t { 0 });
    return kStatus_NoError;
}

int32_t CProcess::GetLatency (int32_t* latency)
{
    // A layer that knows its latency answers the 16-bit request; the 32-bit one follows it.
    int16_t narrow = 0;
    // The call is virtual, so overriding GetLatency16 is enough to answer both requests. The
    // status is passed on, and the answer cannot exceed 32767.
    const auto status = GetLatency16 (&narrow);
    WriteAnswer (latency, int32_t { narrow });
    return status;
}

int32_t CProcess::GetControlExtraInfo (int32_t index, int32_t* extraInfo)
{
    WriteAnswer (extraInfo, fControls.IsValidIndex (index) ? GetControl (index)->GetExtraInfo() : 0);
    return kStatus_NoError;
}

int32_t CProcess::GetSdsName (void** name)
{
    // The id is a number carried in a pointer-sized slot, not an address to follow. It is widened
    // through intptr_t first so that the cast has matching sizes on 64-bit builds.
    WriteAnswer (name, reinterpret_cast<void*> (intptr_t { fSharedData.GetName() }));
    return kStatus_NoError;
}

int32_t CProcess::GetControlSdsId (int32_t index, void** sdsId)
{
    WriteAnswer (sdsId, reinterpret_cast<void*> (intptr_t { GetControlSdsIdOf (index) }));
    return kStatus_NoError;
}

int32_t CProcess::IsControlContinuous (int32_t index, int32_t* isContinuous)
{
    // The fallback here is 1, so an unknown control counts as continuous, where most neighbouring
    // queries fall back to 0.
    WriteAnswer<int32_t> (isContinuous, fControls.IsValidIndex (index) ? GetControl (index)->IsContinuous() : 1);
    return kStatus_NoError;
}

int32_t CProcess::GetControlOrientation (int32_t index, int32_t* orientation)
{
    WriteAnswer (orientation, fControls.IsValidIndex (index) ? GetControl (index)->GetOrientation() : 0);
    return kStatus_NoError;
}

// Both format calls succeed without touching the text, so a caller of the Get request must not
// expect its buffer to be filled.
int32_t CProcess::GetConnectionFormat (int16_t, int16_t, char*)        { return kStatus_NoError; }
int32_t CProcess::SetConnectionFormat (int16_t, int16_t, const char*)  { return kStatus_NoError; }
int32_t CProcess::ReservedDSPPair (int32_t, int32_t)                   { return kStatus_NoError; }

int32_t CProcess::ReservedDSPQuery (int16_t, int32_t, int32_t* answerWord)
{
    WriteAnswer (answerWord, 0);
    return kStatus_NoError;
}

int32_t CProcess::ReservedDSPWordA (int32_t* answerWord) { WriteAnswer (answerWord, 0); return kStatus_NoError; }
int32_t CProcess::ReservedDSPWordB (int32_t* answerWord) { WriteAnswer (answerWord, 0); return kStatus_NoError; }

int32_t CProcess::SetControlValue (int32_t index, int32_t value)
{
    // Counted before the index is tested, so a call with a bad index, or one that stores the value
    // already there, also moves the count on.
    fChangeCount = NextChangeCount (fChangeCount);

    if (! fControls.IsValidIndex (index))
        return kStatus_NoError;

    // The value is stored before the notice goes out, so an override of ControlValueChanged that
    // reads the control finds the new value.
    GetControl (index)->SetValue (value);
    ControlValueChanged (index);

    if (! fSharedData.HasControl (index))
        return kStatus_NoError;

    // This token carries a value the control already holds, while the set-value token of
    // PostControlValue carries one that has not been stored yet.
    return ProcessSharedData::Send (SdsControlToken::MakeCurve (value, GetControlSdsIdOf (index)));
}

int32_t CProcess::GetControlDefaultValue (int32_t index, int32_t* value)
{
    // Goes through the virtual GetControlValue, so a subclass that answers for extra indices
    // supplies their default too; here the answer is 0.
    if (! fControls.IsValidIndex (index))
        return GetControlValue (index, value);

    WriteAnswer (value, GetControl (index)->GetDefaultValue());
    return kStatus_NoError;
}

int32_t CProcess::SetControlDefaultValue (int32_t index, int32_t value)
{
    if (fControls.IsValidIndex (index))
        GetControl (index)->SetDefaultValue (value);

    return kStatus_NoError;
}

int32_t CProcess::GetChangeCount (int32_t* count)
{
    WriteAnswer (count, fChangeCount);
    return kStatus_NoError;
}

int32_t CProcess::NextChangeCount (int32_t count) noexcept
{
    // The sum is made unsigned because signed overflow is undefined. 0x7FFFFFFF + 1 is 0x80000000,
    // and the mask clears its top bit to leave 0.
    return static_cast<int32_t> ((static_cast<uint32_t> (count) + 1u) & kChangeCountMask);
}

int32_t CProcess::SetListenerWord (int32_t value)
{
    fListenerWord = value;
    return kStatus_NoError;
}

int32_t CProcess::GetOwnerFlags (uint32_t mask, uint32_t* flags)
{
    // Zeroed first, so the answer is 0 when there is no owner or when none of the owner's bits
    // lies in the mask.
    WriteAnswer (flags, 0u);

    if (fOwner == nullptr)
        return kStatus_NoError;

    int32_t ownerFlags = 0;
    const auto status = fOwner->GetGestalt21 (&ownerFlags);

    // One shared bit is enough: owner flags 6 with mask 4 pass, with mask 1 they do not. The
    // caller's word is then handed to GetMasterBypassControl and does not receive the masked bits.
    // That call's status is dropped; the owner's is returned.
    if ((static_cast<uint32_t> (ownerFlags) & mask) != 0)
        GetMasterBypassControl (reinterpret_cast<int32_t*> (flags));

    return status;
}

int32_t CProcess::SetPlugInSpec (SFicPlugInSpec* spec)
{
    // A null spec leaves the stored one unchanged.
    if (spec != nullptr)
        fSpec = *spec;

    return kStatus_NoError;
}

int32_t CProcess::GetPlugInSpec (SFicPlugInSpec* spec)
{
    WriteAnswer (spec, fSpec);
    return kStatus_NoError;
}

int32_t CProcess::ReservedInstanceDataA (void*)                { return kStatus_NoError; }
int32_t CProcess::ReservedFileListsA (SFileList*, SFileList*)  { return kStatus_NoError; }
int32_t CProcess::ReservedFileListsB (SFileList*, SFileList*)  { return kStatus_NoError; }
int32_t CProcess::ReservedInstanceNotice()                     { return kStatus_NoError; }

int32_t CProcess::GetHostUnknown (IHostUnknown** unknown)
{
    WriteAnswer<IHostUnknown*> (unknown, nullptr);
    return kStatus_NoError;
}

//==============================================================================
int32_t CProcess::ConvertStringToControlValue (int32_t index, int32_t* value, const char* text)
{
    // Written before anything can fail, so a bad index, a null text or a text the control rejects
    // leaves 0 behind.
    WriteAnswer (value, 0);

    if (! fControls.IsValidIndex (index) || text == nullptr)
        return kStatus_NoError;

    try
    {
        WriteAnswer (value, GetControl (index)->ConvertStringToValue (text));
        return kStatus_NoError;
    }
    catch (const CEngineError& error)
    {
        // The caller expects a status, so an engine error is turned into one. Exceptions of other
        // types still pass through.
        return error.GetStatus();
    }
}

int32_t CProcess::IsControlKeyValid (int32_t index, char key, uint8_t* isValid)
{
    WriteAnswer<uint8_t> (isValid, fControls.IsValidIndex (index) && GetControl (index)->IsKeyValid (key) ? 1 : 0);
    return kStatus_NoError;
}

int32_t CProcess::GetControlValueString (int32_t index, int32_t value, unsigned char* text, int32_t maxLength)
{
    if (text == nullptr || maxLength < 0)
        return kStatus_NoError;

    // The prefix of such a string is a single byte, which limits how many characters it can count.
    const auto length = std::min (maxLength, kPStringMaxLength);
    auto* characters = reinterpret_cast<char*> (text);
    characters[0] = 0;

    if (fControls.IsValidIndex (index))
        GetControl (index)->GetValueString (characters, length, value);

    // The text is built as a zero-ended string and converted in the same buffer, so "ab" becomes
    // 2, 'a', 'b'. The caller's buffer therefore needs one byte more than the length. A bad index
    // gives a string of length 0.
    HostExt::TextToPString (characters);
    return kStatus_NoError;
}

int32_t CProcess::GetControlNameOfLength (int32_t index, char* text, int32_t maxLength, uint32_t controller, int16_t* answerWord)
{
    WriteAnswer<int16_t> (answerWord, 0);

    if (text == nullptr || maxLength < 0)
        return kStatus_NoError;

    if (fControls.IsValidIndex (index))
    {
        GetControl (index)->GetNameOfLength (text, maxLength, static_cast<int32_t> (controller));
        return kStatus_NoError;
    }

    // For an index outside the list the virtual GetControlName is asked, so names a subclass gives
    // to extra indices appear here as well. The full name goes into a local buffer first because
    // that call takes no length; the copy then fits it to maxLength.
    char name[kControlNameLength + 1] {};
    GetControlName (index, name);
    CopyToTextBuffer (text, maxLength, name);
    return kStatus_NoError;
}

int32_t CProcess::GetControlValueStringOfLength (int32_t index, int32_t value, char* text, int32_t length)
{
    // 131 becomes 31, 100 becomes 0 and 99 stays 99. The subtraction cannot produce a negative
    // number, so the test below catches only lengths that were negative on entry.
    if (length >= kHostNameLengthOffset)
        length -= kHostNameLengthOffset;

    if (text == nullptr || length < 0)
        return kStatus_NoError;

    if (fControls.IsValidIndex (index))
    {
        GetControl (index)->GetValueString (text, length, value);
        return kStatus_NoError;
    }

    // Uses the virtual GetControlValueString, as the name request does with its own fallback, and
    // turns the length-prefixed result back into plain text. That call caps the length at
    // kPStringMaxLength, so this buffer is large enough for any length asked.
    unsigned char pstring[kPStringMaxLength + 1] {};
    GetControlValueString (index, value, pstring, length);
    CopyToTextBuffer (text, length, PStringToText (pstring));
    return kStatus_NoError;
}

int32_t CProcess::GetControlSdsName (int32_t index, char* text)
{
    // The buffer rule of GetControlName applies. An override can reserve a control under a name
    // other than the one displayed.
    GetControlName (index, text);
    return kStatus_NoError;
}

int32_t CProcess::GetControlKey (int32_t index, int32_t* key)
{
    // Set first so that the failing path below leaves "no key" and not an old value.
    WriteAnswer (key, kNoKey);

    if (fControls.IsValidIndex (index))
    {
        WriteAnswer (key, GetControl (index)->GetId());
        return kStatus_NoError;
    }

    // An index that is none of the instance's controls may still be shown by a
    // view of its window: the key is then that view's id.
    uint32_t id = 0;

    if (IsHeadless() || fView == nullptr || ! fView->FindProcessControlViewId (index, &id))
        return kStatus_IndexOutOfRange;

    WriteAnswer (key, static_cast<int32_t> (id));
    return kStatus_NoError;
}

void CProcess::ControlValueChanged (int32_t)                                            {}
void CProcess::RefreshControlView (int32_t index, int32_t)
{
    // Needed although the lookup below handles a missing view: FindControlValueView can also find
    // a view for an index that is no control, and its editors are not to be notified from here.
    if (! fControls.IsValidIndex (index))
        return;

    if (auto* view = FindControlValueView (index))
        view->NotifyEditors();
}

int32_t CProcess::GetControlHighlight (int32_t index, int16_t* isHighlighted, int16_t* colour)
{
    WriteAnswer<int16_t> (isHighlighted, 0);
    WriteAnswer<int16_t> (colour, 0);

    if (auto* view = FindControlValueView (index))
    {
        // GetHighlightInfo fills three values at once. Only the first is reported, as the colour;
        // the other two are there to complete the call.
        int16_t first = 0, second = 0;
        unsigned char text[IControlValueView::kHighlightTextSize] {};
        view->GetHighlightInfo (&first, &second, text);
        WriteAnswer<int16_t> (isHighlighted, view->IsHighlighted() ? 1 : 0);
        WriteAnswer (colour, first);
    }

    return kStatus_NoError;
}

int32_t CProcess::SetControlHighlightState (int32_t index, int16_t isHighlighted, int16_t colour)
{
    // The colour is the first highlight number; the second and the text stay.
    if (auto* view = FindControlValueView (index))
    {
        int16_t first = 0, second = 0;
        unsigned char text[IControlValueView::kHighlightTextSize] {};
        view->GetHighlightInfo (&first, &second, text);
        view->SetHighlighted (isHighlighted != 0);
        view->SetHighlightInfo (colour, second, text);
    }

    return kStatus_NoError;
}

int32_t CProcess::GetControlIndexAtPoint (HostExt::Point where, int32_t* index)
{
    WriteAnswer (index, 0);

    if (fView != nullptr && index != nullptr)
        fView->GetControlIndexAt (where, index);

    return kStatus_NoError;
}

void CProcess::SetControlHighlight (int32_t index, uint8_t on, int16_t first, int16_t second, const void* data)
{
    if (auto* view = FindControlValueView (index))
    {
        // Replaces both numbers and the text together, unlike SetControlHighlightState, which
        // reads the old ones first to keep them.
        view->SetHighlighted (on != 0);
        view->SetHighlightInfo (first, second, static_cast<const unsigned char*> (data));
    }
}

int32_t CProcess::HandleUnknownToken (const uint8_t*)
{
    return kStatus_NoError;
}

//==============================================================================
int32_t CProcess::TouchControl (int32_t index)
{
    // PostControlValue calls this by virtual dispatch, so an override sees posted changes as well
    // as gestures. Each touch needs a matching ReleaseControl, or the nesting never gets back to
    // zero.
    return fSharedData.Touch (index);
}

int32_t CProcess::ReleaseControl (int32_t index)
{
    return fSharedData.Release (index);
}

int32_t CProcess::GetControlSdsIdOf (int32_t index) const noexcept
{
    return fSharedData.GetControlId (index);
}

void CProcess::DrainTokens()
{
    fSharedData.DrainTokens();
}

//==============================================================================
std::string CProcess::GetSdsBaseName()
{
    // Stands in for subclasses that give no name of their own; instance 3 would then be called
    // "Plug-Ins/Undefined BaseName/Inst3".
    return "Plug-Ins/Undefined BaseName";
}

// Initialize and Uninitialize reach these six through virtual calls, so an override takes part at
// the right point in the sequence. It should still call the version here, which does the work in
// fSharedData.
int32_t CProcess::ReserveSdsName (int32_t parent)           { return fSharedData.ReserveName (parent); }
int32_t CProcess::ReserveControlSdsNames()                  { return fSharedData.ReserveControlNames(); }
int32_t CProcess::CreateSdsListener()                       { return fSharedData.CreateListeners(); }
void CProcess::DeleteSdsListener()                          { fSharedData.DeleteListeners(); }
int32_t CProcess::FreeControlSdsNames()                     { return fSharedData.FreeControlNames(); }
int32_t CProcess::FreeSdsName()                             { return fSharedData.FreeName(); }

//==============================================================================
const std::vector<uint8_t>* CProcess::GetPageTableData (uint32_t controller)
{
    // An instance without an owner has no table. The null is passed on to PageTable, which the
    // page queries below build afresh for each call.
    return fOwner != nullptr ? fOwner->GetPageTable (controller) : nullptr;
}

int32_t CProcess::GetNumPages (uint32_t controller, int16_t slotCount)
{
    return PageTable (GetPageTableData (controller)).GetNumPages (slotCount);
}

int32_t CProcess::GetPageControl (uint32_t controller, int16_t slotCount, int16_t page, int16_t slot)
{
    return PageTable (GetPageTableData (controller)).GetPageControl (slotCount, page, slot);
}

int32_t CProcess::HasPageTable (uint32_t controller, int16_t slotCount)
{
    return PageTable (GetPageTableData (controller)).HasPageTable (slotCount) ? 1 : 0;
}
