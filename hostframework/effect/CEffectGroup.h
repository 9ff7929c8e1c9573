#pragma once

#include "process/CDSPProcessGroup.h"

#include <cstdint>
#include <set>
#include <string>

class CEffectType;

//==============================================================================
/** The process group of an effect plug-in: it knows the manufacturer and the
    plug-in names, the version code and the group's capabilities (gestalts), and
    refuses chunks of another manufacturer.

    Name lists hold variants separated by "\n", longest first; the host gets the
    first variant that fits its length. A concrete group sets its identity in its
    constructor and creates its types in CreateEffectTypes.
*/
class CEffectGroup : public CDSPProcessGroup
{
public:
    /** A gestalt that asks about a service: the host passes the service's code in
        the answer, and the group answers with the row of that code, or 0.
    */
    struct SServiceGestalt
    {
        int32_t selector;
        int32_t service;
        int32_t answer;
    };

    /** Every effect group serves MIDI clients (selector 28, 'midi': 2). */
    static const SServiceGestalt kServiceGestalts[];

    CEffectGroup();
    ~CEffectGroup() override;

    //==============================================================================
    void SetManufacturer (const char* names, int32_t manufacturerID);
    void SetPlugInNames (const char* names, int32_t versionCode);

    /** The group answers 1 to this gestalt selector from now on. */
    void AddGestalt (int32_t selector);

    /** "Plug-Ins/<manufacturer>/<plug-in>/<version code>", each name the longest
        variant of at most 127 characters; made once, at most 255 characters.
    */
    const std::string& GetSettingsPath();

    //==============================================================================
    /** Calls CreateEffectTypes. */
    void CreateProcessTypes() override;

    /** Empty here; the concrete group creates its effect types. */
    virtual void CreateEffectTypes();

    int32_t GetVersion() override;
    int32_t GetGroupName (char* name, int32_t maxLength) override;
    int32_t GetManufacturerName (int32_t maxLength, char* name) override;

    /** A service selector (kServiceGestalts): the answer of the service passed in
        *answer, else 0. A selector added with AddGestalt: 1. Any other: the answer
        of the type `typeId` over a 0 in *answer (-7125 thrown when there is no such
        type). -7053 for a null answer.
    */
    int32_t GetGestalt (uint32_t typeId, int32_t selector, int32_t* answer) override;

    /** The manufacturer, product and type codes of the type with that number; -77
        when there is none, with nothing written.
    */
    int32_t GetTypeIDs (int32_t typeNumber, uint32_t* manufacturerId, uint32_t* productId, uint32_t* typeId) override;

    /** Finds the first type (in number order) of the specifier's type's family and
        of the kind `format` whose stem formats are the pair given (and, where a
        stem is -1, whose channel counts are those given), and writes its product
        and type codes into the specifier. -7055, with the specifier untouched,
        when the specifier is not ours, names no type of ours, or no type matches;
        -7053 for a null specifier.
    */
    int32_t FindTypeForStems (SFicPlugInSpec* specifier, int32_t format, int16_t inputs, int16_t outputs,
                              int32_t inputStem, int32_t outputStem);

    /** The format that asks for the channel counts of the specifier's own type. */
    static constexpr int32_t kFormatOfSpecifiersType = -3;

    /** The stem search as the host asks for it: with kFormatOfSpecifiersType the
        counts are those of the specifier's type (-7055 when it names none of
        ours); counts other than mono (1) and stereo (2) answer 0 without a search
        and leave the specifier alone; otherwise FindTypeForStems.
    */
    int32_t FindTypeForChannels (SFicPlugInSpec* specifier, int32_t format, int32_t inputs, int32_t outputs,
                                 int32_t inputStem, int32_t outputStem) override;

    /** Adds an effect type to the group's types (which own it from then on). */
    void AddEffectType (CEffectType* type);

    /** Write the version code (byte 4) and the manufacturer (byte 8), then route. */
    int32_t GetChunk (uint32_t typeId, int32_t instanceId, uint32_t chunkId, SFicPlugInChunk* chunk) override;

    /** Refuse a chunk of another manufacturer with -7157 before routing. */
    int32_t SetChunk (uint32_t typeId, int32_t instanceId, uint32_t chunkId, SFicPlugInChunk* chunk) override;
    int32_t CompareChunk (uint32_t typeId, int32_t instanceId, SFicPlugInChunk* chunk, uint8_t* isEqual) override;

private:
    /** The effect type of that number; null when there is none. */
    CEffectType* FindEffectTypeByNumber (int32_t typeNumber);

    /** -7053 for a null chunk, -7157 for one of another manufacturer, else 0. */
    int32_t CheckChunkOwner (const SFicPlugInChunk* chunk) const;

    std::string fManufacturerNames;
    int32_t fManufacturerID = 0;
    std::string fPlugInNames;
    int32_t fVersionCode = 0;
    std::set<int32_t> fGroupGestalts;
    std::string fSettingsPath;
};
