/*
 * Builds the test module's types and answers questions about them from fixed data, so a test can
 * know each result beforehand. CTestProcessType keeps its instances as a set of ids, and the
 * control-count and host-word queries check that set before they answer. CTestModuleGroup adds the
 * plain process types through its base class, then the effect types, and GetTypeIDs has to tell
 * these two sorts apart.
 */
#include "TestProcessGroup.h"
#include "TestNativeProcess.h"

#include "abi/FourCharCode.h"
#include "controls/CPluginControl_Discrete.h"
#include "controls/CPluginControl_OnOff.h"
#include "util/NameText.h"

namespace
{
    // Writes through an out pointer, or does nothing when it is null, so the methods that use it
    // accept a null argument and still return their status.
    template <typename Value>
    void answer (Value* out, Value value)
    {
        if (out != nullptr)
            *out = value;
    }
}

CTestProcessType::CTestProcessType (Description description) : fDescription (std::move (description)) {}

int32_t CTestProcessType::GetTypeID (int32_t* typeId)
{
    answer (typeId, fDescription.typeId);
    return kStatus_NoError;
}

int32_t CTestProcessType::GetGestalt (int32_t selector, int32_t* value)
{
    // An unlisted selector leaves the value as it was and still returns kStatus_NoError, so the
    // status does not tell whether the capability exists.
    if (HasGestalt (selector))
        answer (value, 1);

    return kStatus_NoError;
}

int32_t CTestProcessType::GetProductID() const noexcept
{
    return fDescription.productId;
}

int32_t CTestProcessType::GetTypeName (int32_t maxLength, char* name)
{
    return WriteNameVariant (fDescription.names, maxLength, name);
}

int32_t CTestProcessType::GetNumInputs (int32_t, int16_t* count)
{
    answer (count, fDescription.channels);
    return kStatus_NoError;
}

int32_t CTestProcessType::GetNumOutputs (int32_t, int16_t* count)
{
    answer (count, fDescription.channels);
    return kStatus_NoError;
}

int32_t CTestProcessType::CreateInstance (int32_t* instanceId)
{
    // Takes the lowest free id from 1 up: with 1 and 3 in use the new one is 2, so the id of a
    // deleted instance can come back.
    int32_t id = 1;

    while (HasInstance (id))
        ++id;

    fInstances.insert (id);
    answer (instanceId, id);
    return kStatus_NoError;
}

int32_t CTestProcessType::DeleteInstance (int32_t instanceId)
{
    return fInstances.erase (instanceId) != 0 ? kStatus_NoError : kStatus_NoSuchInstance;
}

int32_t CTestProcessType::GetNumControls (int32_t instanceId, int16_t* count)
{
    if (! HasInstance (instanceId))
        return kStatus_NoSuchInstance;

    answer (count, kControlsPerInstance);
    return kStatus_NoError;
}

int32_t CTestProcessType::GetHostWordA (int32_t instanceId, int32_t* value)
{
    if (! HasInstance (instanceId))
        return kStatus_NoSuchInstance;

    // The base of 100 here and 200 in GetHostWordB shows which word was asked for, and the rest
    // which instance: instance 3 gives 103 and 203.
    answer (value, 100 + instanceId);
    return kStatus_NoError;
}

int32_t CTestProcessType::GetHostWordB (int32_t instanceId, int32_t* value)
{
    if (! HasInstance (instanceId))
        return kStatus_NoSuchInstance;

    answer (value, 200 + instanceId);
    return kStatus_NoError;
}

//==============================================================================
CTestProcessGroup::CTestProcessGroup()
{
    SetManufacturer (kManufacturer, kManufacturerId);
    SetPlugInNames (kGroupNames, kVersion);
}

void CTestProcessGroup::CreateEffectTypes()
{
    AddType (new CTestProcessType ({ FourCC ("tsta"), FourCC ("TSTA"), "Test Stereo\nStereo", 2, { 7, 8, 48 } }));
    AddType (new CTestProcessType ({ FourCC ("tstm"), FourCC ("TSTM"), "Test Mono\nMono", 1, { 7 } }));

    auto* card = new CTestProcessType ({ FourCC ("tstc"), FourCC ("TSTC"), "Test Card\nCard", 2, { 7 } });
    // The type is already disabled when the group receives it.
    card->SetEnabled (0);
    card->SetRequirement (kCardRequirement);
    AddType (card);
}

int32_t CTestProcessGroup::GetTypeIDs (int32_t typeNumber, uint32_t* manufacturerId, uint32_t* productId, uint32_t* typeId)
{
    CTestProcessType* testType = nullptr;

    // The cast yields null for an effect type, so its number, like an unknown one, goes on to the
    // base class.
    for (auto* type : GetTypes())
        if (type->GetTypeNumber() == typeNumber)
            testType = dynamic_cast<CTestProcessType*> (type);

    if (testType == nullptr)
        return CEffectGroupMIDI::GetTypeIDs (typeNumber, manufacturerId, productId, typeId);

    int32_t id = 0;
    testType->GetTypeID (&id);
    answer (manufacturerId, static_cast<uint32_t> (kManufacturerId));
    answer (productId, static_cast<uint32_t> (testType->GetProductID()));
    answer (typeId, static_cast<uint32_t> (id));
    return kStatus_NoError;
}

//==============================================================================
CTestProcess::CTestProcess()
{
    SetDialogId (kDialogId);
    // Must be added before the mode control, since EffectInit names the bypass by its position, 1.
    AddControl (new CPluginControl_OnOff (kBypassId, "Bypass\nByp", 0, true, nullptr, nullptr));
    AddControl (new CPluginControl_Discrete (kModeId, "Mode\nMd", 0, 4, 2, true));
}

void CTestProcess::EffectInit()
{
    SetMasterBypassControl (1);
    RegisterMidiClient();
}

CTestDSPProcessType::CTestDSPProcessType() : CEffectType (kTypeId, kProductId, kKindDSP, 0)
{
    SetTypeNames ("Test DSP\nDSP");
    SetStemFormats (1, 1, -1);
    SetProcessFactory ([] { return new CTestProcess(); });
}

void CTestModuleGroup::CreateEffectTypes()
{
    CTestProcessGroup::CreateEffectTypes();
    AddEffectType (new CTestDSPProcessType());
    AddEffectType (TestNativeTypes::MakeStereo());
    AddEffectType (TestNativeTypes::MakeSideChain());
}
