/*
 * Provides a process, a type and a group that record what reaches an instance, and a function that
 * puts the simulated host into a known state. The test owns the log and passes it to the group,
 * which hands the same reference to its type and on to each process, so all instances write to one
 * list in order of arrival. A test calls ResetHostForProcesses first, then initialises the group
 * and creates instances through it.
 */
#pragma once

#include "TestProcessGroup.h"

#include "util/DSPManagerInterface.h"
#include "util/HostQueries.h"
#include "util/PlugInModule.h"
#include "util/PlugInResourceFile.h"

#include "dsp_interface/DSPInterfaceSimulation.h"
#include "dsp_manager/DSPManagerSimulation.h"
#include "host_engine/HostEngineSimulation.h"
#include "host_extension/HostExtensionSimulation.h"

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

//==============================================================================
/** A test instance that notes what reaches it and can be told to fail. */
class CRecordingProcess : public CTestProcess
{
public:
    explicit CRecordingProcess (std::vector<std::string>& logIn) : log (logIn) {}

    void Initialize() override
    {
        // The base runs first, so a failure asked for by a test hits an instance that is already
        // set up.
        CTestProcess::Initialize();

        if (failInitialize)
            throw CEngineError (-1234);
    }

    void Uninitialize() override
    {
        // Taken before the base tears the instance down, so the spec is the one still in force at
        // that moment.
        GetPlugInSpec (&specAtUninitialize);
        log.push_back ("uninitialize");
        CTestProcess::Uninitialize();
    }

    int32_t PrepareForDeletion() override
    {
        log.push_back ("prepare for deletion");
        return 0;
    }

    void RefreshControlView (int32_t index, int32_t value) override
    {
        log.push_back ("refresh " + std::to_string (index) + " " + std::to_string (value));
    }

    void SetControlHighlight (int32_t index, uint8_t on, int16_t first, int16_t second, const void* text) override
    {
        // The text is read up to its terminator, so the caller must pass a terminated string even
        // when the token's field is full. The flag is printed as a number, not as a character.
        log.push_back ("highlight " + std::to_string (index) + " " + std::to_string (on) + " " + std::to_string (first)
                       + " " + std::to_string (second) + " '" + static_cast<const char*> (text) + "'");
    }

    int32_t SetTypeFlagA (bool flag) override
    {
        log.push_back ("type flag A " + std::to_string (flag));
        return 0;
    }

    int32_t HandleUnknownToken (const uint8_t*) override
    {
        log.push_back ("unknown");
        return 0;
    }

    int32_t DeactivateTalkers() override
    {
        if (throwOnDeactivate)
            throw std::runtime_error ("no talkers");

        return CTestProcess::DeactivateTalkers();
    }

    // Static, because the group makes the instances itself: a test sets the switches before an
    // instance exists and can read the spec after it is gone.
    static inline bool failInitialize = false;
    static inline bool throwOnDeactivate = false;
    static inline SFicPlugInSpec specAtUninitialize {};

private:
    std::vector<std::string>& log;
};

class CRecordingType : public CTestDSPProcessType
{
public:
    explicit CRecordingType (std::vector<std::string>& logIn) : log (logIn) {}

    // Gives null for an id that no instance has, such as 0 or a negative one.
    CProcess* Instance (int32_t id) const { return FindInstanceById (id); }

protected:
    CDSPProcess* CreateProcessObject() override { return new CRecordingProcess (log); }

private:
    std::vector<std::string>& log;
};

/** A group whose one DSP type makes recording instances. */
class CRecordingGroup : public CTestProcessGroup
{
public:
    explicit CRecordingGroup (std::vector<std::string>& logIn) : log (logIn) {}

    void CreateProcessTypes() override { AddType (new CRecordingType (log)); }

    // Works only once the type has been added. The cast to a reference throws if the type found is
    // of another class.
    CRecordingType& Type() { return dynamic_cast<CRecordingType&> (GetTypeByIdOrThrow (CTestDSPProcessType::kTypeId)); }

    /** A new instance through the group's request: its id, or the status. */
    int32_t Create()
    {
        int32_t id = 0;
        const auto status = NewProcessInstance (CTestDSPProcessType::kTypeId, &id);
        // Id and status share one return value, so tests compare with the exact id they expect,
        // such as 1 for the first instance.
        return status == 0 ? id : status;
    }

    int32_t Delete (int32_t id) { return DeleteProcessInstance (CTestDSPProcessType::kTypeId, id); }

private:
    std::vector<std::string>& log;
};

/** Every stand-in as a host with the shared-data service and a DSP manager has it. */
inline void ResetHostForProcesses (bool withSharedData = true)
{
    HostEngineSimulation::Reset();
    HostExtensionSimulation::Reset();
    DSPInterfaceSimulation::Reset();
    DSPManagerSimulation::Reset();
    // Answers remembered from an earlier test would otherwise hide the host that was just reset.
    ForgetHostGestaltCache();
    ForgetDSPManagerInterface();
    // Must follow the reset of the host engine above, which could undo it.
    HostEngineSimulation::SetSharedDataServiceAvailable (withSharedData);

    // The plug-in's resource file, which the group opens for its first instance.
    static constexpr unsigned char kResourceFile[] = "\016TestPlugIn.rsr";
    // The name is a Pascal string: octal 016 is 14, the length of TestPlugIn.rsr. The same name is
    // registered below so that the file can be found.
    HostExt::FSSpec spec {};
    std::memcpy (spec.name, kResourceFile, sizeof (kResourceFile));
    SetPlugInFileSpec (spec);
    HostExtensionSimulation::AddResourceFile ("TestPlugIn.rsr", {});
    SetOpenedByWinPlugInOpen (false);

    // The tests of instances drive everything but a window; those of views turn it on again.
    SetUserInterfaceSuppressed (true);
    // The switches outlast a test, so one that leaves them on would make the next one fail.
    CRecordingProcess::failInitialize = false;
    CRecordingProcess::throwOnDeactivate = false;
}
