#pragma once

#include "abi/FourCharCode.h"
#include "effect/CEffectGroupMIDI.h"
#include "effect/CEffectProcessMIDI.h"
#include "effect/CEffectType.h"
#include "process/CProcessType.h"

#include <set>

//==============================================================================
/** A process type for the tests: fixed codes, names, channel counts and
    capabilities, and instances that are only ids. An instance answers its number
    of controls (selector 40): kControlsPerInstance.
*/
class CTestProcessType : public CProcessType
{
public:
    struct Description
    {
        int32_t typeId;         ///< four-character codes (FourCC)
        int32_t productId;
        const char* names;      ///< name variants, longest first, separated by "\n"
        int16_t channels;
        std::set<int32_t> gestalts;
    };

    static constexpr int16_t kControlsPerInstance = 6;

    explicit CTestProcessType (Description description);

    int32_t GetTypeID (int32_t* typeId) override;
    int32_t GetTypeName (int32_t maxLength, char* name) override;
    int32_t GetNumInputs (int32_t instanceId, int16_t* count) override;
    int32_t GetNumOutputs (int32_t instanceId, int16_t* count) override;
    int32_t CreateInstance (int32_t* instanceId) override;
    int32_t DeleteInstance (int32_t instanceId) override;
    int32_t GetNumControls (int32_t instanceId, int16_t* count) override;
    int32_t GetHostWordA (int32_t instanceId, int32_t* value) override;
    int32_t GetHostWordB (int32_t instanceId, int32_t* value) override;

    /** 1 for a capability of the description; the answer passed in otherwise. */
    int32_t GetGestalt (int32_t selector, int32_t* answer) override;

    int32_t GetProductID() const noexcept;
    bool HasGestalt (int32_t selector) const   { return fDescription.gestalts.count (selector) != 0; }
    bool HasInstance (int32_t instanceId) const { return fInstances.count (instanceId) != 0; }

private:
    Description fDescription;
    std::set<int32_t> fInstances;
};

//==============================================================================
/** The group of the test module, an effect group with MIDI node ids: three test
    types, of which the third waits for the requirement kCardRequirement.
*/
class CTestProcessGroup : public CEffectGroupMIDI
{
public:
    static constexpr int32_t kCardRequirement = 7;
    static constexpr const char* kGroupNames = "Tenvaro Test Group\nTest Group";
    static constexpr const char* kManufacturer = "Tenvaro Test";
    static constexpr int32_t kManufacturerId = FourCC ("TNVR");
    static constexpr int32_t kVersion = 0x10203;

    CTestProcessGroup();

    void CreateEffectTypes() override;

    /** The test types are no effect types: their codes are answered here. */
    int32_t GetTypeIDs (int32_t typeNumber, uint32_t* manufacturerId, uint32_t* productId, uint32_t* typeId) override;
};

//==============================================================================
/** An instance of the test effect type: the master bypass, an on/off control
    "Bypass" ('Byps'), and a discrete control "Mode" over 0..4 ('Mode', default
    2). It registers as a MIDI client and offers the chunks 'elck' and 'midi'.
    Its view is the dialog kDialogId of the test module's resources, which shows
    every kind of control view and editor.
*/
class CTestProcess : public CEffectProcessMIDI
{
public:
    static constexpr int32_t kBypassId = FourCC ("Byps");
    static constexpr int32_t kModeId = FourCC ("Mode");
    static constexpr uint16_t kDialogId = 128;

    CTestProcess();

    void EffectInit() override;
};

/** The effect type whose instances are CTestProcess, created through the
    framework's own paths ('tstd'): stereo in and out, on the host's DSP path.
*/
class CTestDSPProcessType : public CEffectType
{
public:
    static constexpr int32_t kTypeId = FourCC ("tstd");
    static constexpr int32_t kProductId = FourCC ("TSTD");

    CTestDSPProcessType();
};

/** The group of the test module: the test group, the test effect type and, last,
    the test Native types.
*/
class CTestModuleGroup : public CTestProcessGroup
{
public:
    void CreateEffectTypes() override;
};
