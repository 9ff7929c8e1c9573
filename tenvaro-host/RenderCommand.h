#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

//==============================================================================
/** `tenvaro-host render`: pumps a stereo WAV, or a built-in test signal, through
    the plug-in the way an audio host does and writes the result.

    The parameters are set through the processor's parameter calls, and the
    shaping reset that their change causes has taken effect, before the first
    block, so a render depends only on its input and options.
*/
class RenderCommand
{
public:
    enum class Format { float32, pcm16, pcm24 };

    struct Settings
    {
        std::optional<juce::File> input;
        juce::File output;
        int ditherType = 0, noiseShaping = 0, bitDepth = 0;
        bool bypass = false;
        int blockSize = 512;
        std::optional<uint32_t> seed;
        Format format = Format::float32;
    };

    static constexpr int maxBlockSize = 65536;

    /** Reads the options; on a bad option or value returns nothing and says why. */
    static std::optional<Settings> parse (const std::vector<std::string>& args, std::string& error);

    /** Renders; returns the process exit status (0, or 1 with a message on `err`). */
    static int run (const Settings& settings, std::ostream& out, std::ostream& err);

    /** The usage lines of the command. */
    static const char* usage();
};
