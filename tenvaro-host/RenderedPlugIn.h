#pragma once

#include "processor/Parameters.h"

#include <juce_core/juce_core.h>

#include <string>

//==============================================================================
/** The plug-in as `render` plays it, whichever way it is reached: in this
    process, or as a host reaches the product module through its exports.

    The calls come in a host's order: states and parameters first, then prepare,
    then blocks, then release; the state may be read at any time.
*/
class RenderedPlugIn
{
public:
    virtual ~RenderedPlugIn() = default;

    /** Hands a stored state blob to the plug-in, as a host restoring a session
        does; false, changing nothing, when it holds no state of this plug-in.
    */
    virtual bool restoreState (const juce::MemoryBlock& blob) = 0;

    /** The plug-in's state blob, as a host saves it with a session. */
    virtual juce::MemoryBlock saveState() = 0;

    /** Sets a parameter to one of its steps, as a host does, by its normalised value. */
    virtual void setStep (ParameterIndex index, int step) = 0;

    /** The step a parameter is at. */
    virtual int getStep (ParameterIndex index) = 0;

    /** Readies the plug-in for blocks of up to `blockSize` frames; false, with
        `error` saying why, when it cannot play.
    */
    virtual bool prepare (double sampleRate, int blockSize, std::string& error) = 0;

    /** Processes one block of both channels in place. */
    virtual void process (float* left, float* right, int numSamples) = 0;

    virtual void release() = 0;
};
