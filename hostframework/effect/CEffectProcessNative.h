#pragma once

#include "effect/CEffectProcess.h"
#include "plugin_api/CAdaptorPlugIn.h"
#include "plugin_api/IAdaptedProcess.h"

#include <atomic>
#include <memory>

//==============================================================================
/** An effect instance that the host runs natively: it owns the arrays through
    which the host's buffers reach RenderAudio, makes the adaptor that announces
    its render routine (RenderTrampoline) to the host engine, keeps the bypass flag
    the render reads, finds the host's largest block and answers the host's port
    connections.

    RenderTrampoline runs on the host's audio thread and takes no lock; connections,
    Initialize and Uninitialize run on the main thread. Uninitialize withdraws the
    routine (deletes the adaptor) before it frees the arrays the routine writes.
*/
class CEffectProcessNative : public virtual CEffectProcess,
                             public IAdaptedProcess
{
public:
    /** The capacity of the pointer arrays unless SetMaxChannels changes it. */
    static constexpr int32_t kDefaultMaxChannels = 48;

    CEffectProcessNative();
    ~CEffectProcessNative() override;

    /** Changes the arrays' capacity; only before Initialize. */
    virtual void SetMaxChannels (int32_t count);

    /** Makes the adaptor with `identity` and publishes it; -9006 when it cannot be
        made (no adaptor then), else 0.
    */
    virtual int32_t CreateAdaptorPlugIn (const SPlugInIdentity& identity);

    /** Renders one block: `inputs` holds the input buffers (the side-chain input,
        when there is one, after the others), `outputs` the output buffers; the two
        may hold the same buffers. Nothing here: the concrete plug-in renders.
    */
    virtual void RenderAudio (float** inputs, float** outputs, int32_t numSamples);

    /** The routine the host engine calls once per block (through the adaptor). It
        never throws into the host: a render that throws leaves the outputs silent
        and stamped; a block without samples, a missing record or a null buffer
        renders nothing.
    */
    static int32_t RenderTrampoline (HostSlot* instanceRecord, HostSlot* context);

    /** The host's largest Native block: 32 unless the host answers 'vqta' and its
        engine exports a largest block of at least 1 sample.
    */
    static int32_t GetMaximumNativeQuantum();

    /** Whether the render is to pass the audio by: the master bypass as its control holds it. */
    bool IsRenderBypassed() const noexcept   { return fBypassed.load (std::memory_order_relaxed); }

    bool IsReady() const noexcept                   { return fReady; }
    int32_t GetMaxChannels() const noexcept         { return fMaxChannels; }
    CAdaptorPlugIn* GetAdaptor() const noexcept     { return fAdaptor.get(); }

    /** What the last block handed the render: the custom block and the context. */
    const SNativeCustomBlock* GetRenderCustomData() const noexcept   { return fCustomData; }
    const HostSlot* GetRenderContext() const noexcept                { return fRenderContext; }

    //==============================================================================
    void Initialize() override;
    void Uninitialize() override;

    int32_t SetControlValue (int32_t index, int32_t value) override;

    int32_t IsInputConnected (int32_t port, uint8_t* connected) override;

    /** Whether an output port can take a connection: a stem's port always, any
        other while nothing is connected to it.
    */
    int32_t IsConnectedOutputPort (int32_t port, uint8_t* isFree) override;

    int32_t IsOutputConnected (int32_t port, uint8_t* connected) override;
    int32_t ConnectInput (int32_t port, intptr_t buffer) override;
    int32_t ConnectOutput (int32_t port, intptr_t buffer) override;
    int32_t DisconnectInput (int32_t port) override;
    int32_t DisconnectOutput (int32_t port) override;
    int32_t GetConnectionFormat (int16_t index, int16_t direction, char* format) override;
    int32_t SetConnectionFormat (int16_t index, int16_t direction, const char* format) override;

    //==============================================================================
    // IAdaptedProcess
    int32_t GetAdaptedTypeName (char* name, int32_t capacity) override;
    int32_t GetAdaptedGestalt (int32_t selector) override;
    int16_t GetAdaptedInputCount() override;
    int16_t GetAdaptedOutputCount() override;
    int16_t GetAdaptedStemChannelCount() override;
    int32_t RenderAdapted (int32_t* word) override;
    void MarkBlockDone() override;

protected:
    /** The array of input pointers that the routine hands RenderAudio; null when freed. */
    float* const* GetInputPointers() const noexcept   { return fInputPtrs.get(); }

    /** Frees any arrays there are and makes the four of GetMaxChannels entries. */
    void AllocChannelPointers();
    void FreeChannelPointers() noexcept;

private:
    int32_t RenderBlock (const SNativeCustomBlock& block, HostSlot* instanceRecord, HostSlot* context) noexcept;

    /** The stem port's connection entry, or null when `port` is not a stem port in range. */
    HostSlot* StemConnection (HostSlot* connections, int32_t port);

    /** The connection operations over one of the two slot arrays (none before Initialize). */
    int32_t SlotCount (const std::unique_ptr<HostSlot[]>& connections) const noexcept;
    int32_t AnswerConnected (std::unique_ptr<HostSlot[]>& connections, int32_t port, uint8_t* connected);
    int32_t ConnectSlot (std::unique_ptr<HostSlot[]>& connections, int32_t port, intptr_t buffer,
                         int32_t (*connect) (int32_t, HostSlot, HostSlot*, int32_t));
    int32_t DisconnectSlot (std::unique_ptr<HostSlot[]>& connections, int32_t port);

    std::atomic<bool> fBypassed { false };
    const SNativeCustomBlock* fCustomData = nullptr;
    const HostSlot* fRenderContext = nullptr;
    bool fReady = false;
    int32_t fMaxChannels = kDefaultMaxChannels;
    std::unique_ptr<float*[]> fInputPtrs;
    std::unique_ptr<float*[]> fOutputPtrs;
    std::unique_ptr<HostSlot[]> fInputConns;
    std::unique_ptr<HostSlot[]> fOutputConns;
    std::unique_ptr<CAdaptorPlugIn> fAdaptor;
};
