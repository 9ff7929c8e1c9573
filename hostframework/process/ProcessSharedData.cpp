/*
 * Connects one instance's controls to the shared data service: it reserves a name for the instance
 * and one for each control, listens for tokens about them, and reports touches. Open must come
 * first, since the tables it creates hold the ids, touch counts, listeners and task records that
 * the other steps use. Names are reserved before listeners are made, because a listener is given
 * its control's id. Incoming tokens are drained at idle time and sent on to the process and
 * control in their task record. Listeners and control names have to be released before Close drops
 * the tables.
 */
#include "process/ProcessSharedData.h"

#include "process/CProcess.h"
#include "process/CProcessGroup.h"
#include "process/SdsControlToken.h"
#include "abi/EngineStatus.h"

#include "host_extension/HostExtension.h"

#include <cstring>
#include <limits>
#include <string>
#include <utility>

namespace
{
    constexpr int32_t kListenerKind = 56;

    /** The command and kind each of an instance's three listeners waits for. */
    constexpr int32_t kListenedTokens[3][2] =
    {
        { SdsControlToken::kCurrentValue, SdsControlToken::kValue },
        { SdsControlToken::kGetValue,     SdsControlToken::kValue },
        { SdsControlToken::kSetValue,     SdsControlToken::kHighlight }
    };
}

// The tables get their full size here and are not resized afterwards, so the addresses of task
// records given to listeners stay valid until Close.
ProcessSharedData::Tables::Tables (std::size_t size)
    : ids (size, 0), touchCounts (size, 0), tasks (size, TaskRecord { nullptr, 0 })
{
    for (auto& table : listeners)
        table.assign (size, nullptr);
}

ProcessSharedData::ProcessSharedData (CProcess& owner) noexcept : fOwner (owner) {}

ProcessSharedData::~ProcessSharedData() = default;

void ProcessSharedData::Open()
{
    // Two more than the controls, and one more for the unused index 0.
    fTables = std::make_unique<Tables> (static_cast<std::size_t> (fOwner.GetNumControls()) + 3);
}

// Call DeleteListeners and FreeControlNames before this: both do nothing once the tables are gone,
// and the listeners hold pointers into them.
void ProcessSharedData::Close() noexcept
{
    fTables.reset();
}

//==============================================================================
int32_t ProcessSharedData::ReserveName (int32_t parent)
{
    if (CProcessGroup::GetSDSObject() == nullptr)
        return kStatus_NoError;

    // An instance that already has a name gives it up first. The control names go before it,
    // because FreeControlNames needs fName as their parent.
    if (fName != 0)
    {
        FreeControlNames();
        FreeName();
    }

    if (CProcessGroup::GetSDSServer() == nullptr)
        return kStatus_NoError;

    // With a base name of "Base" and an instance total of 3, the name is "Base/Inst3".
    const auto name = fOwner.GetSdsBaseName() + "/Inst" + std::to_string (CProcessGroup::GetInstanceTotal());
    int32_t handle = 0;
    const auto status = _FicSDSReserveName (parent, name.c_str(), &handle);

    // A failed reservation leaves fName at 0, which the other methods read as having no name.
    if (status == 0)
        fName = handle;

    return status;
}

// Reserves the control names under fName, so ReserveName has to run before it. Each id is written
// straight into the ids table. The first failure stops the loop, and the ids reserved up to then
// stay in the table for FreeControlNames.
int32_t ProcessSharedData::ReserveControlNames()
{
    if (fTables == nullptr || CProcessGroup::GetSDSServer() == nullptr)
        return kStatus_NoError;

    for (int32_t i = 1; i <= fOwner.GetNumControls(); ++i)
    {
        char name[CProcess::kControlNameLength + 1] {};
        fOwner.GetControlSdsName (i, name);
        const auto status = _FicSDSReserveName (fName, name, SlotIn (&Tables::ids, i));

        if (status != 0)
            return status;
    }

    // Touch sends this id along with the first touch of a control.
    return _FicSDSGetNameId (0, "Plug-Ins", &fRootNameId);
}

// Makes three listeners for each control, after ReserveControlNames has filled in the ids. On a
// failure the listeners already made stay in the tables, where DeleteListeners finds them.
int32_t ProcessSharedData::CreateListeners()
{
    const auto server = CProcessGroup::GetSDSServer();

    if (fTables == nullptr || server == nullptr)
        return kStatus_NoError;

    for (int32_t i = 1; i <= fOwner.GetNumControls(); ++i)
    {
        // The record is filled in before its address goes to the listeners; all three listeners of
        // a control share it.
        fTables->tasks[static_cast<std::size_t> (i)] = TaskRecord { &fOwner, i };

        for (int kind = 0; kind < kListenerKinds; ++kind)
            if (const auto status = MakeListener (server, i, kind); status != 0)
                return status;
    }

    return kStatus_NoError;
}

int32_t ProcessSharedData::MakeListener (FicObject server, int32_t index, int kind)
{
    const auto listener = _FicNewObject (server, _FicFindStandardType (server, kListenerKind));

    if (listener == nullptr)
        return kStatus_NullPointer;

    const auto slot = static_cast<std::size_t> (index);
    // Stored before it is set up, so that DeleteListeners can reach it from here on.
    fTables->listeners[static_cast<std::size_t> (kind)][slot] = listener;
    _FicSDSSetListenerName (listener, fTables->ids[slot], 0);

    // The task value is the address of the control's record, which DrainTokens gets back with each
    // token. The task is the shared data object itself, whose queue DrainTokens reads.
    const std::pair<int32_t, intptr_t> fields[] =
    {
        { kFicListenerType, kListenedTokens[kind][0] },
        { kFicListenerSubtype, kListenedTokens[kind][1] },
        { kFicListenerGoal, 0 },
        { kFicListenerCritical, 0 },
        { kFicListenerLatest, 1 },
        { kFicListenerTaskValue, reinterpret_cast<intptr_t> (&fTables->tasks[slot]) },
        { kFicListenerTask, reinterpret_cast<intptr_t> (CProcessGroup::GetSDSObject()) },
        { kFicListenerProtocol, SdsControlToken::kClass },
        { kFicListenerManufacturer, SdsControlToken::kSender }
    };

    for (const auto& field : fields)
        _FicSDSSetListenerField (listener, field.first, field.second);

    return kStatus_NoError;
}

void ProcessSharedData::DeleteListeners()
{
    if (fTables == nullptr)
        return;

    // Each slot is emptied as its listener is deleted, so a second call finds nothing to delete.
    for (auto& table : fTables->listeners)
        for (auto& listener : table)
            if (auto gone = std::exchange (listener, nullptr))
                _FicDelete (gone);
}

int32_t ProcessSharedData::FreeControlNames()
{
    int32_t status = kStatus_NoError;

    if (fTables == nullptr || fName == 0)
        return status;

    for (int32_t i = 1; i <= fOwner.GetNumControls(); ++i)
    {
        auto* id = SlotIn (&Tables::ids, i);

        // An id of 0 means the name was not reserved or has already been freed.
        if (id == nullptr || *id == 0)
            continue;

        char name[CProcess::kControlNameLength + 1] {};
        fOwner.GetControlSdsName (i, name);
        status = _FicSDSFreeName (fName, name);
        *id = 0;
    }

    return status;
}

int32_t ProcessSharedData::FreeName()
{
    if (fName == 0)
        return kStatus_NoError;

    // The handle is cleared before the call, so the name is given back once even if this is called
    // again.
    return _FicSDSFreeName (std::exchange (fName, 0), nullptr);
}

//==============================================================================
bool ProcessSharedData::HasControl (int32_t index) const noexcept
{
    return SlotIn (&Tables::ids, index) != nullptr;
}

int32_t ProcessSharedData::GetControlId (int32_t index) const noexcept
{
    const auto* slot = SlotIn (&Tables::ids, index);
    return slot != nullptr ? *slot : 0;
}

// Guards access by control index for the ids and touch counts: the answer is null before Open,
// after Close and for an invalid index, and callers test for it.
int32_t* ProcessSharedData::SlotIn (std::vector<int32_t> Tables::* table, int32_t index) const noexcept
{
    return fTables != nullptr && fOwner.IsValidControlIndex (index)
               ? &((*fTables).*table)[static_cast<std::size_t> (index)]
               : nullptr;
}

//==============================================================================
int32_t ProcessSharedData::Touch (int32_t index)
{
    // Touches of a control nest, and only the outermost pair is reported: two touches followed by
    // two releases send one touch-on token, at the first touch, and one touch-off token, at the
    // last release.
    auto* count = SlotIn (&Tables::touchCounts, index);

    if (count == nullptr)
        return kStatus_NoError;

    if (*count == 0)
    {
        Send (SdsControlToken::MakeTouch (true, GetControlId (index)));
        Send (SdsControlToken::MakeGiac (fRootNameId));
    }

    // The count stops at the largest value instead of overflowing to a negative one.
    if (*count < std::numeric_limits<int32_t>::max())
        ++*count;

    return kStatus_NoError;
}

int32_t ProcessSharedData::Release (int32_t index)
{
    auto* count = SlotIn (&Tables::touchCounts, index);

    // A release without a touch leaves the count at 0, so the next touch is reported.
    if (count == nullptr || *count == 0)
        return kStatus_NoError;

    // Only the release that brings the count back to 0 is sent.
    if (--*count == 0)
        Send (SdsControlToken::MakeTouch (false, GetControlId (index)));

    return kStatus_NoError;
}

int32_t ProcessSharedData::Send (const SdsControlToken& token)
{
    return _FicSDSDispatchToken (token.bytes);
}

//==============================================================================
void ProcessSharedData::DrainTokens()
{
    const auto sds = CProcessGroup::GetSDSObject();

    if (sds == nullptr)
        return;

    // The budget is two ticks of the host's clock; a long queue is worked off over
    // several idle calls.
    const auto deadline = HostExt::TickCount() + 2;

    // The signed difference keeps the comparison right when the tick counter wraps around. The
    // time is checked between tokens, so one that has been started is always finished.
    while (static_cast<int32_t> (HostExt::TickCount() - deadline) < 0)
    {
        int32_t word = 0;
        void* taskValue = nullptr;
        void* token = nullptr;
        _FicSDSGetTokenAndTaskVal (sds, &word, &taskValue, &token);

        if (token == nullptr)
            break;

        HandleToken (static_cast<const uint8_t*> (token), static_cast<const TaskRecord*> (taskValue));
        // The token is given back only after handling, which still reads its bytes.
        _FicSDSDoneWithToken (token);
    }

    _FicPersonalityDoIdle();
}

// Acts on the process in the task record and not on fOwner, because the queue belongs to the
// group's shared object and this instance may draw a token meant for another. Tokens without a
// record, or with an unexpected pair of command and kind, go to fOwner as unknown.
void ProcessSharedData::HandleToken (const uint8_t* token, const TaskRecord* task)
{
    const auto command = SdsControlToken::CommandOf (token);
    const auto kind = SdsControlToken::KindOf (token);

    if (task == nullptr || task->process == nullptr)
    {
        fOwner.HandleUnknownToken (token);
        return;
    }

    auto& process = *task->process;
    const auto index = task->index;

    if (command == SdsControlToken::kCurrentValue && kind == SdsControlToken::kValue)
    {
        // A reported current value only refreshes the view here; no control value is set.
        process.RefreshControlView (index, SdsControlToken::Word32At (token, SdsControlToken::kPayloadAt));
    }
    else if (command == SdsControlToken::kGetValue && kind == SdsControlToken::kValue)
    {
        int32_t value = 0;
        process.GetControlValue (index, &value);
        // A request for the value is answered with a token that carries the value and the
        // control's id.
        Send (SdsControlToken::MakeCurve (value, process.GetControlSdsIdOf (index)));
    }
    else if (command == SdsControlToken::kSetValue && kind == SdsControlToken::kHighlight)
    {
        // The highlight text is a C text: the host's may fill its field to the end,
        // so the view gets a terminated copy and never reads past the field.
        constexpr auto fieldSize = SdsControlToken::kHighlightExtraAt - SdsControlToken::kHighlightDataAt;
        uint8_t text[fieldSize + 1] {};
        std::memcpy (text, token + SdsControlToken::kHighlightDataAt, fieldSize);

        // Only the low byte of the payload word is passed on as the highlight state.
        process.SetControlHighlight (index, static_cast<uint8_t> (SdsControlToken::Word16At (token, SdsControlToken::kPayloadAt)),
                                     SdsControlToken::Word16At (token, SdsControlToken::kHighlightExtraAt),
                                     SdsControlToken::Word16At (token, SdsControlToken::kHighlightValueAt),
                                     text);
    }
    else
    {
        fOwner.HandleUnknownToken (token);
    }
}
