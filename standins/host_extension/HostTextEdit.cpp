#include "host_extension/HostTextEdit.h"
#include "host_extension/HostDrawingSimulation.h"
#include "host_extension/HostTextEditSimulation.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace HostExt
{
    struct TextEditRecord
    {
        HostTextEditSimulation::RecordState state;
    };
}

namespace
{
    using namespace HostExt;

    constexpr int16_t kBackspace = 8;
    constexpr int16_t kLeftArrow = 28;
    constexpr int16_t kRightArrow = 29;
    constexpr int32_t kCharWidth = 6;

    struct TextEditState
    {
        // Not recursive: code that runs while a Call exists must not enter this service again on
        // the same thread.
        std::mutex lock;
        std::map<TextEditRecord*, std::unique_ptr<TextEditRecord>> records;
        std::string scrap;
        bool creationFails = false;
    };

    TextEditState& service()
    {
        static TextEditState instance;
        return instance;
    }

    std::string text (const Rect& r)
    {
        return HostDrawingSimulation::RectText (r);
    }

    /** Locks the service for one call, records the call and finds its record. */
    class Call
    {
    public:
        Call (const std::string& line, TEHandle handle) : s (service()), guard (s.lock)
        {
            const auto found = s.records.find (handle);
            record = found != s.records.end() ? &found->second->state : nullptr;
            // A null handle gets no "unknown" mark, because TENew and GetScrapText pass null for
            // want of a record. Recording under the lock keeps the lines in the order in which the
            // calls take effect.
            HostDrawingSimulation::RecordCall (line + (record == nullptr && handle != nullptr ? " unknown" : ""));
        }

        // Members are initialised in the order declared here: the guard needs s, and the lookup in
        // the constructor body needs the lock already held.
        TextEditState& s;
        std::lock_guard<std::mutex> guard;
        HostTextEditSimulation::RecordState* record = nullptr;
    };

    int32_t clampToText (const HostTextEditSimulation::RecordState& r, int32_t position)
    {
        return std::clamp<int32_t> (position, 0, static_cast<int32_t> (r.text.size()));
    }

    void replaceSelection (HostTextEditSimulation::RecordState& r, const std::string& replacement)
    {
        // The ends may be reversed, as after an extending click to the left of the start, so they
        // are put in order first. Both must lie within the text, or replace would throw.
        const auto start = std::min (r.selectionStart, r.selectionEnd);
        const auto end = std::max (r.selectionStart, r.selectionEnd);
        r.text.replace (static_cast<std::size_t> (start), static_cast<std::size_t> (end - start), replacement);
        r.selectionStart = r.selectionEnd = start + static_cast<int32_t> (replacement.size());
    }

    void applyKey (HostTextEditSimulation::RecordState& r, int16_t character)
    {
        if (character == kLeftArrow || character == kRightArrow)
        {
            // An arrow key moves from the selection's end and collapses any range: with 2 to 5
            // selected in a longer text, the right arrow puts the caret at 6.
            const auto caret = clampToText (r, r.selectionEnd + (character == kLeftArrow ? -1 : 1));
            r.selectionStart = r.selectionEnd = caret;
            return;
        }

        // With no range, backspace first selects the character before the caret: in "abc" with the
        // caret at 2, the range 1 to 2 is removed, leaving "ac" and the caret at 1. At position 0
        // the range stays empty and nothing is removed.
        if (character == kBackspace && r.selectionStart == r.selectionEnd)
            r.selectionStart = clampToText (r, r.selectionStart - 1);

        replaceSelection (r, character == kBackspace ? std::string() : std::string (1, static_cast<char> (character)));
    }
}

namespace HostExt
{
    TEHandle TENew (const Rect* destination, const Rect* view)
    {
        Call call ("TENew " + text (*destination) + " view " + text (*view), nullptr);

        if (call.s.creationFails)
            return nullptr;

        auto record = std::make_unique<TextEditRecord>();
        // A new record has empty text, its caret at 0, and is inactive until TEActivate.
        record->state = { *destination, *view, {}, 0, 0, 0, false, 0 };
        auto* handle = record.get();
        call.s.records.emplace (handle, std::move (record));
        return handle;
    }

    void TEDispose (TEHandle record)
    {
        Call call ("TEDispose", record);
        call.s.records.erase (record);
    }

    void TESetText (const char* characters, int32_t length, TEHandle record)
    {
        const std::string value (characters, static_cast<std::size_t> (std::max<int32_t> (length, 0)));
        Call call ("TESetText " + value, record);

        if (call.record != nullptr)
        {
            call.record->text = value;
            // The caret goes to the end of the new text, which also keeps the old selection from
            // pointing past a shorter one.
            call.record->selectionStart = call.record->selectionEnd = static_cast<int32_t> (value.size());
        }
    }

    int32_t TEGetText (TEHandle record, char* characters, int32_t capacity)
    {
        Call call ("TEGetText", record);

        if (call.record == nullptr)
            return 0;

        const auto& value = call.record->text;
        // Copies at most capacity characters and adds no terminating zero, yet the full length is
        // returned: "hello" with capacity 3 copies "hel" and answers 5.
        std::copy_n (value.begin(), std::clamp<int32_t> (capacity, 0, static_cast<int32_t> (value.size())), characters);
        return static_cast<int32_t> (value.size());
    }

    void TESetSelect (int32_t start, int32_t end, TEHandle record)
    {
        Call call ("TESetSelect " + std::to_string (start) + " " + std::to_string (end), record);

        if (call.record != nullptr)
        {
            // Each end is limited on its own, so an end before the start is kept as given.
            call.record->selectionStart = clampToText (*call.record, start);
            call.record->selectionEnd = clampToText (*call.record, end);
        }
    }

    void TESetAlignment (int16_t justification, TEHandle record)
    {
        Call call ("TESetAlignment " + std::to_string (justification), record);

        if (call.record != nullptr)
            call.record->justification = justification;
    }

    void TEActivate (TEHandle record)
    {
        Call call ("TEActivate", record);

        if (call.record != nullptr)
            call.record->active = true;
    }

    void TEDeactivate (TEHandle record)
    {
        Call call ("TEDeactivate", record);

        if (call.record != nullptr)
            call.record->active = false;
    }

    void TEIdle (TEHandle record)
    {
        Call call ("TEIdle", record);

        // Blinks are counted only while the record is active.
        if (call.record != nullptr && call.record->active)
            ++call.record->blinks;
    }

    void TEKey (int16_t character, TEHandle record)
    {
        Call call ("TEKey " + std::to_string (character), record);

        if (call.record != nullptr)
            applyKey (*call.record, character);
    }

    void TEClick (Point where, bool extend, TEHandle record)
    {
        Call call ("TEClick " + std::to_string (where.h) + " " + std::to_string (where.v) + (extend ? " extend" : ""), record);

        if (call.record == nullptr)
            return;

        // Each character counts as 6 units wide: with the destination's left at 10, a click at 29
        // gives 19 / 6, so position 3. The vertical position plays no part, and clicks beyond the
        // text land on its nearest end.
        const auto caret = clampToText (*call.record, (where.h - call.record->destination.left) / kCharWidth);
        call.record->selectionEnd = caret;

        // An extending click leaves the start where it was, as the fixed end of the range.
        if (! extend)
            call.record->selectionStart = caret;
    }

    void TEUpdate (const Rect* area, TEHandle record)
    {
        const Call call ("TEUpdate " + text (*area), record);
    }

    int32_t GetScrapText (char* characters, int32_t capacity)
    {
        const Call call ("GetScrapText", nullptr);
        // Unlike TEGetText, this answers the number of characters copied, not the full length.
        const auto count = std::clamp<int32_t> (capacity, 0, static_cast<int32_t> (call.s.scrap.size()));
        std::copy_n (call.s.scrap.begin(), count, characters);
        return count;
    }
}

namespace HostTextEditSimulation
{
    void Reset()
    {
        auto& s = service();
        const std::lock_guard<std::mutex> guard (s.lock);
        // Destroys the records, so handles from before the reset are no longer found.
        s.records.clear();
        s.scrap.clear();
        s.creationFails = false;
    }

    bool GetRecordState (HostExt::TEHandle record, RecordState* state)
    {
        auto& s = service();
        const std::lock_guard<std::mutex> guard (s.lock);
        const auto found = s.records.find (record);

        // The caller's state is left untouched when the record is not found.
        if (found == s.records.end())
            return false;

        *state = found->second->state;
        return true;
    }

    std::size_t GetLiveRecordCount()
    {
        auto& s = service();
        const std::lock_guard<std::mutex> guard (s.lock);
        return s.records.size();
    }

    void SetScrapText (const std::string& value)
    {
        auto& s = service();
        const std::lock_guard<std::mutex> guard (s.lock);
        s.scrap = value;
    }

    void SetCreationFails (bool fails)
    {
        auto& s = service();
        const std::lock_guard<std::mutex> guard (s.lock);
        s.creationFails = fails;
    }
}
