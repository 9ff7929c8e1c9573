/*
 * Loads one module twice, each time in a host of its own, and prints its answers as they come in.
 * `run` first plays the host engine's sequence, in which a Reader walks from the group to its
 * types and from each type to its gestalts and a short-lived instance; then it plays the sequence
 * that calls the module's own open and close exports. A Reader needs a host that is already loaded
 * and opened, and its instances are deleted before the host closes. Each sequence reports an
 * Outcome, and `run` turns the two into the exit code.
 */
#include "InfoCommand.h"

#include "CommandLine.h"
#include "MessagePrefix.h"
#include "PlugInModuleHost.h"

#include "abi/EngineStatus.h"
#include "abi/FourCharCode.h"
#include "abi/HostRecords.h"

#include <ostream>

namespace
{
    constexpr int kInputError = 1;
    // The longest name asked for. Buffers are one byte larger, which leaves room for the length
    // byte of a Pascal string.
    constexpr int32_t kMaxNameLength = 63;
    // Bounds the type scan, so that a module which answers for every number still lets it end.
    constexpr int32_t kMaxTypes = 64;
    constexpr int32_t kGestaltSelectors = 128;
    constexpr int32_t kMaxValueTextLength = 31;

    /** A failed status with its name from the framework's status table. */
    std::string describe (int32_t status)
    {
        // The entry counts only if it carries the very code asked for; otherwise the number stands
        // alone. Zero is never looked up, so success prints as plain "0".
        const auto* entry = status != 0 ? DescribeEngineStatus (status) : nullptr;
        return entry != nullptr && entry->code == status ? std::to_string (status) + " (" + entry->name + ")"
                                                         : std::to_string (status);
    }

    /** The gestalts whose meaning a plug-in developer looks for, by selector. */
    struct GestaltName
    {
        int32_t selector;
        const char* name;
    };

    constexpr GestaltName gestaltNames[] =
    {
        { 5,  "side-chain port" },
        { 7,  "effect type" },
        { 21, "category" },
        { 28, "MIDI service" },
        { 29, "stem formats" },
        { 32, "sample rates" },
        { 38, "variant render" },
        { 41, "stems" },
        { 48, "host block size" },
    };

    /** A gestalt by number, and by name where it has one. */
    std::string gestaltText (int32_t selector)
    {
        for (const auto& gestalt : gestaltNames)
            if (gestalt.selector == selector)
                return std::to_string (selector) + " (" + gestalt.name + ")";

        return std::to_string (selector);
    }

    std::string codeText (uint32_t code)
    {
        // Only the first four characters are read back. Bytes outside printable ASCII become '?',
        // so a code of zero bytes cannot put control characters into the output.
        char characters[5];
        FourCCToText (static_cast<int32_t> (code), characters);
        std::string text = "'";

        for (int i = 0; i < 4; ++i)
            text += (characters[i] >= 32 && characters[i] < 127) ? characters[i] : '?';

        return text + "'";
    }

    std::string pstring (const unsigned char* text)
    {
        // A Pascal string: the first byte is the length and the text follows without need of a
        // terminator. The bytes 3, 'a', 'b', 'c' give "abc" in quotes, and a length of 0 gives an
        // empty pair of quotes.
        return "\"" + std::string (reinterpret_cast<const char*> (text + 1), text[0]) + "\"";
    }

    //==============================================================================
    /** Reading the open module through its routines. */
    class Reader
    {
    public:
        // Keeps references only, so the host and the stream must outlive the reader.
        Reader (const PlugInModuleHost& hostIn, std::ostream& outIn) : host (hostIn), out (outIn) {}

        void printGroup()
        {
            unsigned char name[kMaxNameLength + 1] {};
            // The selector that names a type names the group when given kGroupItselfTypeId.
            const auto status = host.Call<5> (kGroupItselfTypeId, kMaxNameLength, reinterpret_cast<char*> (name));
            out << "group: " << (status == 0 ? pstring (name) : describe (status)) << "\n";

            // Reuses the buffer, which is fine because the group's name has already been printed.
            const auto manufacturer = host.Call<12> (kMaxNameLength, reinterpret_cast<char*> (name));
            out << "manufacturer: " << (manufacturer == 0 ? pstring (name) : describe (manufacturer)) << "\n";

            // The work happens in the condition: types are numbered from 1, and the first number
            // for which printType finds no type ends the list.
            for (int32_t number = 1; number <= kMaxTypes && printType (number); ++number)
            {
            }
        }

    private:
        bool printType (int32_t number)
        {
            uint32_t manufacturerId = 0, productId = 0, typeId = 0;

            // Either a failed status or a type code of zero means there is no type at this number.
            if (host.Call<6> (number, &manufacturerId, &productId, &typeId) != 0 || typeId == 0)
                return false;

            unsigned char name[kMaxNameLength + 1] {};
            const auto nameStatus = host.Call<5> (typeId, kMaxNameLength, reinterpret_cast<char*> (name));
            // Both counts start at zero, which is what gets printed if the module leaves them
            // untouched.
            int16_t inputs = 0, outputs = 0;
            host.Call<10> (typeId, 0, &inputs);
            host.Call<17> (typeId, 0, &outputs);

            out << "type " << number << ": " << codeText (typeId) << " product " << codeText (productId)
                << " manufacturer " << codeText (manufacturerId) << " "
                << (nameStatus == 0 ? pstring (name) : describe (nameStatus))
                << " inputs " << inputs << " outputs " << outputs << "\n";
            printGestalts (typeId);
            printInstance (typeId);
            return true;
        }

        /** A new instance's controls and chunks; the instance is deleted again. */
        void printInstance (uint32_t typeId)
        {
            int32_t id = 0;
            const auto status = host.Call<19> (typeId, &id);

            if (status != 0)
            {
                out << "  instance: " << describe (status) << "\n";
                return;
            }

            out << "  instance " << id << ":\n";
            printControls (typeId, id);
            printChunks (typeId, id);
            // Reached even when the controls or chunks stopped early, since those methods return
            // here and do not throw the instance away themselves.
            host.Call<20> (typeId, id);
        }

        void printControls (uint32_t typeId, int32_t id)
        {
            // Stays zero if the module gives no count, and the loop then prints nothing.
            int16_t count = 0;
            host.Call<40> (typeId, id, &count);

            for (int32_t control = 1; control <= count; ++control)
            {
                char name[256] {};
                int32_t steps = 0, defaultValue = 0, value = 0;
                const auto status = host.Call<44> (typeId, id, control, name);

                // The first control that refuses its name ends the list for this instance; the
                // chunks are still read afterwards.
                if (status != 0)
                {
                    out << "    control " << control << ": " << describe (status) << "\n";
                    return;
                }

                host.Call<42> (typeId, id, control, &steps);
                host.Call<109> (typeId, id, control, &defaultValue);
                host.Call<45> (typeId, id, control, &value);
                // The text is requested for the value just read, so the line shows the current
                // setting as the module words it, beside the default as a raw number.
                const SControlSpecifier specifier { typeId, id, control };
                char text[kMaxNameLength + 1] {};
                host.Call<90> (&specifier, value, text, kMaxValueTextLength);

                out << "    control " << control << ": \"" << name << "\" steps " << steps
                    << " default " << defaultValue << " value \"" << text << "\"\n";
            }
        }

        void printChunks (uint32_t typeId, int32_t id)
        {
            int32_t count = 0;
            host.Call<62> (typeId, id, &count);

            for (int32_t index = 1; index <= count; ++index)
            {
                uint32_t chunkId = 0;
                // Chunk names arrive with a length byte in front, unlike the control names above,
                // which are printed as C strings.
                unsigned char name[256] {};
                int32_t size = 0;
                // Chunks are found in two steps: the index, from 1, gives the chunk's code, and
                // the code then gives its name and size.
                const auto status = host.Call<63> (typeId, id, index, &chunkId);

                if (status != 0)
                {
                    out << "    chunk " << index << ": " << describe (status) << "\n";
                    return;
                }

                host.Call<64> (typeId, id, chunkId, name);
                // A refused size costs only that figure: the status is printed in its place and
                // the next chunk is still read.
                const auto sizeStatus = host.Call<65> (typeId, id, chunkId, &size);
                out << "    chunk " << index << ": " << codeText (chunkId) << " " << pstring (name) << " size "
                    << (sizeStatus == 0 ? std::to_string (size) : describe (sizeStatus)) << "\n";
            }
        }

        void printGestalts (uint32_t typeId)
        {
            out << "  gestalts:";

            for (int32_t selector = 0; selector < kGestaltSelectors; ++selector)
            {
                int32_t answer = 0;
                const auto status = host.Call<93> (typeId, selector, &answer);

                // The first failed status ends the row, so later selectors are not tried.
                if (status != 0)
                {
                    out << " not answered, " << describe (status);
                    break;
                }

                // Zero answers are left out and an answer of 1 is shown by the selector alone.
                // Selector 7 answering 4 prints "7 (effect type)=4", while selector 21 answering 1
                // prints just "21 (category)".
                if (answer != 0)
                    out << " " << gestaltText (selector) << (answer != 1 ? "=" + std::to_string (answer) : std::string());
            }

            out << "\n";
        }

        const PlugInModuleHost& host;
        std::ostream& out;
    };

    // kNotLoaded is kept apart from kNotOpened because `load` has then already written its
    // message.
    enum class Outcome { kNotLoaded, kNotOpened, kOpened };

    bool load (PlugInModuleHost& host, const std::string& path, std::ostream& err)
    {
        std::string error;

        if (host.Load (path, error))
            return true;

        err << messagePrefix << error << "\n";
        return false;
    }

    int countServedSelectors (const PlugInModuleHost& host)
    {
        int served = 0;

        for (uint32_t selector = 0; selector < kRoutineSelectorCount; ++selector)
        {
            RoutinePtr routine = nullptr;
            // A selector counts as served only if the lookup succeeds and also yields a routine; a
            // null pointer with a good status does not count.
            served += host.GetRoutine (selector, routine) == 0 && routine != nullptr ? 1 : 0;
        }

        return served;
    }

    /** The host engine's sequence. */
    Outcome playHostEngine (const std::string& path, std::ostream& out, std::ostream& err)
    {
        PlugInModuleHost host;

        if (! load (host, path, err))
            return Outcome::kNotLoaded;

        // Printed before the open, so these lines appear even for a module that refuses to open.
        out << "module: " << host.GetModulePath() << "\n"
            << "exports: " << kNewPlugInExport << " " << kGetRoutineDescriptorExport << " "
            << kWinPlugInOpenExport << " " << kWinPlugInCloseExport << "\n"
            << "selectors: " << countServedSelectors (host) << " of " << kRoutineSelectorCount << " served\n";

        const auto status = host.Open();
        out << "open (host engine, SetPlugInOpenAndCloseProcs): " << describe (status) << "\n";

        if (status != 0)
            return Outcome::kNotOpened;

        Reader (host, out).printGroup();
        out << "close: " << describe (host.Close()) << "\n";
        return Outcome::kOpened;
    }

    /** The sequence of a host that calls in itself. */
    Outcome playWinPlugInOpen (const std::string& path, std::ostream& out, std::ostream& err)
    {
        PlugInModuleHost::Setup setup;
        // This host only loads the module; the open and close below go straight to the exports.
        setup.way = PlugInModuleHost::EOpenWay::kWinPlugInOpen;
        PlugInModuleHost host (setup);

        if (! load (host, path, err))
            return Outcome::kNotLoaded;

        // A module opens only for the host's key: its refusal of another is the answer
        // wanted, and only an open would be worth a word.
        const auto& exports = host.GetExports();
        // The wrong key is tried before the right one, while the module is still unopened. Its
        // result is only printed: the Outcome rests on the second call.
        const auto wrongKey = exports.winPlugInOpen (72);
        out << "open (WinPlugInOpen 72, not the host's key): "
            << (wrongKey != 0 ? "refused, as it should be (" + describe (wrongKey) + ")" : std::string ("opened, which it should not"))
            << "\n";
        const auto status = exports.winPlugInOpen (kWinPlugInOpenKey);
        out << "open (WinPlugInOpen 73): " << describe (status) << "\n";
        out << "close (WinPlugInClose): " << describe (exports.winPlugInClose()) << "\n";
        return status == 0 ? Outcome::kOpened : Outcome::kNotOpened;
    }
}

std::optional<InfoCommand::Settings> InfoCommand::parse (const std::vector<std::string>& args, std::string& error)
{
    const auto line = CommandLine::parse (args, {}, {}, error);

    if (! line)
        return std::nullopt;

    // Exactly one module file is accepted, and none and too many get different messages.
    if (line->positional().size() != 1)
    {
        error = line->positional().empty() ? "info needs a module file" : "info takes one module file";
        return std::nullopt;
    }

    return Settings { line->positional().front() };
}

int InfoCommand::run (const Settings& settings, std::ostream& out, std::ostream& err)
{
    const auto byEngine = playHostEngine (settings.modulePath, out, err);

    // A file that would not load is not tried a second time.
    if (byEngine == Outcome::kNotLoaded)
        return kInputError;

    const auto byItself = playWinPlugInOpen (settings.modulePath, out, err);

    // Both sequences must open the module. If the engine's open fails and the other succeeds, the
    // result is still 1.
    if (byEngine == Outcome::kOpened && byItself == Outcome::kOpened)
        return 0;

    // A failed second load has written its own message, so this one is only for a module that
    // loaded and did not open.
    if (byItself != Outcome::kNotLoaded)
        err << messagePrefix << settings.modulePath << ": the module did not open\n";

    return kInputError;
}

const char* InfoCommand::usage()
{
    return "tenvaro-host info MODULE\n";
}

std::string InfoCommand::help()
{
    return std::string ("usage: ") + usage() + "\n"
           "Loads a built plug-in module through its exports, opens it as a host does, and prints what it\n"
           "answers: its group, its types and their capabilities, and each type's controls and chunks.\n";
}
