#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

//==============================================================================
/** The meters an instance offers the host, with the values they hold between the
    host's queries and their clip indications.

    The meters read their values from the instance through the Source it is (set
    with SetProcess): the instance fills one value and one clip byte per meter.
    Meters are numbered from 1; an index outside 1..GetCount() answers -7103 and
    changes nothing.
*/
class CProcessMeters
{
public:
    /** One meter as the host sees it. */
    struct SMeter
    {
        std::string name;
        int32_t type = 0;          ///< the host's meter type
        int32_t orientation = 0;   ///< the host's meter orientation
        int32_t held = 0;          ///< the value reported last
        uint8_t state = 0;         ///< the meter type of the query that reported it
        uint8_t clip = 0;
    };

    /** What the meters need of their instance. */
    class Source
    {
    public:
        /** The type word of the instance's type: in mode 3 the meters fetch only
            when the instance says it has new data.
        */
        virtual int32_t GetMeterMode() = 0;

        /** Writes the current value and clip byte of every meter. */
        virtual void FetchMeterValues (std::vector<int32_t>& values, std::vector<uint8_t>& clips) = 0;

        virtual bool HasNewMeterData() = 0;
        virtual void ClearNewMeterData() = 0;

        virtual ~Source() = default;
    };

    /** The mode in which the meters fetch only new data. */
    static constexpr int32_t kModeNewDataOnly = 3;

    CProcessMeters();
    CProcessMeters (Source* process, int16_t numModes);
    virtual ~CProcessMeters();

    CProcessMeters (const CProcessMeters&) = delete;
    CProcessMeters& operator= (const CProcessMeters&) = delete;

    /** Keeps the instance and asks it for the mode. */
    void SetProcess (Source* process);

    /** Takes the meter; a null one throws -7053. */
    void Add (std::unique_ptr<SMeter> meter);

    int32_t GetCount() const noexcept   { return static_cast<int32_t> (fMeters.size()); }
    bool IsValidIndex (int32_t index) const noexcept   { return index >= 1 && index <= GetCount(); }

    /** The meter at a 1-based index; throws -7103 outside 1..GetCount(). */
    SMeter& Get (int32_t index) const;

    int32_t CountOfType (int32_t type) const noexcept;

    /** The index of the `n`-th (1-based) meter of that type; 0 when there is none. */
    int32_t FindOfType (int32_t type, int32_t n) const noexcept;

    void SetEnabled (bool enabled) noexcept   { fEnabled = enabled; }

    /** Brings the meters up to date and answers a status.

        `values` and `clips` are the instance's arrays, one entry per meter.
        `meterIndex` is -1 for every meter or a 1-based index, whose value goes to
        `out` (when not null). With `reset`, fresh values are fetched and every
        held value and clip cleared. Otherwise fresh values are fetched when the
        host's tick count moved on by more than 1 since the last fetch (and, in
        mode 3, the instance has new data); a meter last reported to a query of
        another type keeps its held value while that is higher (peak hold).

        A disabled set answers 0 and does nothing; an index that is neither -1 nor
        in 1..GetCount() answers -7103 before anything is fetched or changed.
    */
    int32_t Update (int32_t meterType, std::vector<int32_t>& values, std::vector<uint8_t>& clips,
                    int32_t meterIndex, int32_t* out, bool reset);

private:
    /** A mode slot: a zero word, the letter 'a' and a zero byte. */
    struct SModeSlot
    {
        uint8_t word[4];
        uint8_t letter;
        uint8_t zero;
    };

    static_assert (sizeof (SModeSlot) == 6, "mode slot");

    void Fetch (std::vector<int32_t>& values, std::vector<uint8_t>& clips);
    /** Fetches, then clears every meter's held value and clip. */
    void Reset (std::vector<int32_t>& values, std::vector<uint8_t>& clips);
    /** Fetches at most once per host tick and, in mode 3, only when the instance has new data. */
    void Refresh (std::vector<int32_t>& values, std::vector<uint8_t>& clips);
    void Report (SMeter& meter, int32_t meterType, int32_t value, uint8_t clip, int32_t* out);

    uint64_t fLastTick = 0;
    std::vector<SModeSlot> fModes;
    Source* fProcess = nullptr;
    int32_t fMode = 0;
    bool fEnabled = true;
    std::vector<std::unique_ptr<SMeter>> fMeters;
};
