#pragma once

#include "process/CDSPProcessType.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>

class CEffectProcess;
class CEffectGroup;

//==============================================================================
/** One variant of an effect plug-in: its type and product codes, its names, the
    stem formats and channel counts of its input and output, its category, the
    sample rates it supports and its capabilities (gestalts). Its instances are
    made by the factory the concrete plug-in sets.

    The type writes its words into every chunk it hands on (product, type, chunk id
    and a zero word) and refuses a chunk of another product with -7157.

    Types of one family (`familyID`, 'DIrg' for every type here) stand in for each
    other when the host looks for a type by its stems.
*/
class CEffectType : public CDSPProcessType
{
public:
    /** Makes a new instance object, or answers null. */
    using ProcessFactory = std::function<CEffectProcess* ()>;

    /** The kinds of type: 0 runs on the host's DSP cards, 3 natively. */
    static constexpr int32_t kKindDSP = 0;
    static constexpr int32_t kKindNative = 3;

    /** The gestalt selectors a type answers other than present (1) or absent (0). */
    enum EGestalt : int32_t
    {
        kGestaltSideChain = 5,      ///< the port of the side-chain input, when the type has one
        kGestaltEffectType = 7,     ///< every effect type
        kGestaltCategory = 21,
        kGestaltStemFormats = 29,   ///< present once stem formats are set
        kGestaltSampleRates = 32
    };

    /** The key of the support word that the sample-rate gestalt answers for a
        native type.
    */
    static constexpr int32_t kSampleRateSupportKey = -1;

    CEffectType (int32_t typeID, int32_t productID, int32_t kind, int32_t category);
    ~CEffectType() override;

    //==============================================================================
    void SetTypeNames (const char* names);
    void SetSampleRateSupport (int32_t value);

    /** Keys 29 and 26 keep the value's low three bits, 21 and 18 its lowest bit;
        -1 is the sample-rate support. Any other key is ignored.
    */
    void SetSupport (int32_t value, int32_t key);

    /** Stores the stem format codes and the channel counts of those that are not -1;
        the type answers gestalt 29 from then on. A code outside the host's table
        throws -7401 with nothing changed.
    */
    void SetStemFormats (int32_t inputStem, int32_t outputStem, int32_t third);

    /** The second argument is the host's and is not used. */
    void SetProcessFactory (ProcessFactory factory, void* unused = nullptr);

    /** The type answers 1 to this gestalt selector; 41 brings 30 with it. */
    void AddGestalt (int32_t selector);

    int32_t GetKind() const noexcept          { return fKind; }
    int32_t GetProductID() const noexcept     { return fProductID; }
    int32_t GetFamilyID() const noexcept      { return fFamilyID; }
    int16_t GetInputChannels() const noexcept  { return fInputChannels; }
    int16_t GetOutputChannels() const noexcept { return fOutputChannels; }
    SFicPlugInStemFormats GetStemFormatWords() const noexcept   { return { fInputStem, fOutputStem, fThirdStemWord }; }
    int32_t GetSupport (int32_t key) const;

    /** Whether this type matches a stems search: same family and kind, the stem pair
        given, and, where a stem is -1, the channel counts given.
    */
    bool MatchesStems (int32_t familyID, int32_t kind, int16_t inputs, int16_t outputs,
                       int32_t inputStem, int32_t outputStem) const noexcept;

    //==============================================================================
    int32_t GetTypeID (int32_t* typeId) override;
    int32_t GetTypeName (int32_t maxLength, char* name) override;
    int32_t GetNumInputs (int32_t instanceId, int16_t* count) override;
    int32_t GetNumOutputs (int32_t instanceId, int16_t* count) override;
    int32_t GetStemFormats (int32_t instanceId, SFicPlugInStemFormats* formats) override;

    /** 21: the category; 32: the sample-rate support; 5, when present: the port
        after the last input (the side chain); any other: 1 when added, else 0.
    */
    int32_t GetGestalt (int32_t selector, int32_t* answer) override;

    /** Writes the product, the type code, the chunk id and a zero word, then asks
        the instance.
    */
    int32_t GetChunk (int32_t instanceId, uint32_t chunkId, SFicPlugInChunk* chunk) override;

    /** Refuse a chunk of another product with -7157 before the instance sees it. */
    int32_t SetChunk (int32_t instanceId, uint32_t chunkId, SFicPlugInChunk* chunk) override;
    int32_t CompareChunk (int32_t instanceId, SFicPlugInChunk* chunk, uint8_t* isEqual) override;

protected:
    /** The factory's instance, or null without a factory. */
    CDSPProcess* CreateProcessObject() override;

    /** The sample-rate gestalt of a DSP type, by the cards installed: with a Mux2
        card and a "321" chip, the support word of 29 (that of 26 when it is 1);
        else with a card of type 26, that card type's word; else with one of type
        21, its word; without any of them the answer passed in stays. A DSP
        driver that cannot start is thrown as its status.
    */
    virtual int32_t GetDSPSampleRateSupport (int32_t passedIn);

private:
    /** -7053 for a null chunk, -7157 for one of another product, else 0. */
    int32_t CheckChunkProduct (const SFicPlugInChunk* chunk) const;

    std::set<int32_t> fTypeGestalts;
    std::string fTypeNames;
    int32_t fTypeID;
    int32_t fProductID;
    int32_t fFamilyID;
    int32_t fKind;
    int32_t fCategory;
    int16_t fInputChannels = 0;
    int16_t fOutputChannels = 0;
    int32_t fInputStem = -1;
    int32_t fOutputStem = -1;
    int32_t fThirdStemWord = -1;
    ProcessFactory fProcessFactory;
    std::map<int32_t, int32_t> fSupport;
};
