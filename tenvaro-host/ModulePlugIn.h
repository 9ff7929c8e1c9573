#pragma once

#include "RenderedPlugIn.h"

#include "PlugInModuleHost.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

//==============================================================================
/** The plug-in as a host reaches it: a module file loaded on the platform
    stand-ins, opened, told the sample rate, asked for an instance of its first
    type, then driven only through its routine selectors and the render routine
    its instance publishes. States travel in the instance's chunk 'juce',
    parameters as host control values of the shared mapping.

    Destruction deletes the instance, closes the module and unloads it.
*/
class ModulePlugIn : public RenderedPlugIn
{
public:
    /** The loaded module with a new instance, rendered by a host whose blocks
        are `blockSize` frames; null, with `error` saying why, when the file is no
        plug-in module, does not open, gives no instance or publishes no render
        routine. With a seed, the platform's clock is fixed to it, so that the
        plug-in's random sequence starts there.
    */
    static std::unique_ptr<ModulePlugIn> open (const std::string& path, double sampleRate, int blockSize,
                                               std::optional<uint32_t> seed, std::string& error);

    ~ModulePlugIn() override;

    bool restoreState (const juce::MemoryBlock& blob) override;
    juce::MemoryBlock saveState() override;
    void setStep (ParameterIndex index, int step) override;
    int getStep (ParameterIndex index) override;
    bool prepare (double sampleRate, int blockSize, std::string& error) override;
    void process (float* left, float* right, int numSamples) override;
    void release() override;

private:
    explicit ModulePlugIn (PlugInModuleHost::Setup setup);

    bool start (const std::string& path, double sampleRate, std::string& error);
    int32_t controlOf (ParameterIndex index) const noexcept;

    /** Hands a state blob to the instance in its chunk 'juce'; false when refused. */
    bool setStateChunk (const juce::MemoryBlock& blob);

    PlugInModuleHost host;
    uint32_t manufacturerId = 0, productId = 0, typeId = 0;
    int32_t instanceId = 0;
    std::unique_ptr<NativeRenderRoad> road;
};
