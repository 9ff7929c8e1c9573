#pragma once

#include "host_engine/HostEngine.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CProcess;
struct SdsControlToken;

//==============================================================================
/** An instance's part in the host's shared-data service, through which automation
    and touches travel between the host and the instance: the instance's name and
    one name per control, three listeners per control, each control's touch count,
    and the tokens sent to the host and drained from it.

    Its tables exist from Open to Close, which the instance calls only while the
    group's shared-data object exists; without them no control has a shared-data
    id. The instance (CProcess) owns it and keeps the overridable face of each
    operation; the names of the controls and the answers to the host's tokens
    come from the instance.
*/
class ProcessSharedData
{
public:
    explicit ProcessSharedData (CProcess& owner) noexcept;
    ~ProcessSharedData();

    ProcessSharedData (const ProcessSharedData&) = delete;
    ProcessSharedData& operator= (const ProcessSharedData&) = delete;

    /** Makes the tables for the instance's controls as they are now. */
    void Open();

    /** Drops the tables; the names and listeners must be given back before. */
    void Close() noexcept;

    bool IsOpen() const noexcept    { return fTables != nullptr; }

    //==============================================================================
    /** Reserves the instance's name "<base name>/Inst<n>" under `parent`, first
        giving back the names reserved before; 0 or the host's status.
    */
    int32_t ReserveName (int32_t parent);

    /** Reserves a name for each control under the instance's, then looks up the
        root "Plug-Ins"; stops at the first refusal and answers its status.
    */
    int32_t ReserveControlNames();

    /** Creates the three listeners of each control; -7053 when the host makes none. */
    int32_t CreateListeners();

    void DeleteListeners();

    /** Gives back the controls' names; the status of the last one given back. */
    int32_t FreeControlNames();

    int32_t FreeName();

    /** The instance's name handle; 0 without one. */
    int32_t GetName() const noexcept  { return fName; }

    /** Whether the control has a shared-data id slot: a valid index while open. */
    bool HasControl (int32_t index) const noexcept;

    /** The control's shared-data id; 0 for a bad index or while closed. */
    int32_t GetControlId (int32_t index) const noexcept;

    //==============================================================================
    /** Gesture reporting: nested touches send one touch token and one release token. */
    int32_t Touch (int32_t index);
    int32_t Release (int32_t index);

    /** Drains the host's tokens for up to 2 ticks, then lets the host's personality
        layer run; nothing at all without the group's shared-data object.
    */
    void DrainTokens();

    /** Dispatches a token; its status in 32 bits. */
    static int32_t Send (const SdsControlToken& token);

private:
    static constexpr int kListenerKinds = 3;

    /** Where a listener finds its instance and control. */
    struct TaskRecord
    {
        CProcess* process;
        int32_t index;
    };

    /** The per-control tables, indexed by the 1-based control index. */
    struct Tables
    {
        explicit Tables (std::size_t size);

        std::vector<int32_t> ids;
        std::array<std::vector<FicObject>, kListenerKinds> listeners;
        std::vector<int32_t> touchCounts;
        std::vector<TaskRecord> tasks;
    };

    /** The tables' entry for a control, or null for a bad index or no tables. */
    int32_t* SlotIn (std::vector<int32_t> Tables::* table, int32_t index) const noexcept;

    void HandleToken (const uint8_t* token, const TaskRecord* task);
    int32_t MakeListener (FicObject server, int32_t index, int kind);

    CProcess& fOwner;
    int32_t fName = 0;
    int32_t fRootNameId = 0;
    std::unique_ptr<Tables> fTables;
};
