#pragma once

#include "abi/FourCharCode.h"
#include "process/CDSPProcess.h"
#include "process/CDSPProcessGroup.h"
#include "process/CDSPProcessType.h"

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

    int32_t GetProductID() const noexcept;
    bool HasGestalt (int32_t selector) const   { return fDescription.gestalts.count (selector) != 0; }
    bool HasInstance (int32_t instanceId) const { return fInstances.count (instanceId) != 0; }

private:
    Description fDescription;
    std::set<int32_t> fInstances;
};

//==============================================================================
/** The group of the test module: three types, of which the third waits for the
    requirement kCardRequirement; the names, manufacturer, type codes and
    capabilities that the effect group answers in the product.
*/
class CTestProcessGroup : public CDSPProcessGroup
{
public:
    static constexpr int32_t kCardRequirement = 7;
    static constexpr const char* kGroupNames = "Tenvaro Test Group\nTest Group";
    static constexpr const char* kManufacturer = "Tenvaro Test";

    void CreateProcessTypes() override;
    int32_t GetGroupName (char* name, int32_t maxLength) override;
    int32_t GetManufacturerName (int32_t maxLength, char* name) override;
    int32_t GetTypeIDs (int32_t typeNumber, uint32_t* manufacturerId, uint32_t* productId, uint32_t* typeId) override;
    int32_t GetGestalt (uint32_t typeId, int32_t selector, int32_t* answer) override;
};

//==============================================================================
/** An instance of the test DSP type: an on/off control "Bypass" ('Byps') and a
    discrete control "Mode" over 0..4 ('Mode', default 2).
*/
class CTestProcess : public CDSPProcess
{
public:
    static constexpr int32_t kBypassId = FourCC ("Byps");
    static constexpr int32_t kModeId = FourCC ("Mode");

    CTestProcess();
};

/** A DSP process type whose instances are CTestProcess, created through the
    framework's own paths ('tstd').
*/
class CTestDSPProcessType : public CDSPProcessType
{
public:
    static constexpr int32_t kTypeId = FourCC ("tstd");
    static constexpr int32_t kProductId = FourCC ("TSTD");

    int32_t GetTypeID (int32_t* typeId) override;
    int32_t GetTypeName (int32_t maxLength, char* name) override;
    int32_t GetNumInputs (int32_t instanceId, int16_t* count) override;
    int32_t GetNumOutputs (int32_t instanceId, int16_t* count) override;

protected:
    CDSPProcess* CreateProcessObject() override;
};

/** The group of the test module: the test group and, last, the test DSP type. */
class CTestModuleGroup : public CTestProcessGroup
{
public:
    void CreateProcessTypes() override;
};
