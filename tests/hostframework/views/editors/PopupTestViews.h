/*
 * Supplies text records that tests can search and views that report what an editor does to them.
 * CRecordedView adds a line to the drawing simulation's record for each content paint, and Lines
 * and IndexOf filter or locate entries in such a vector of strings. CStepNamesView answers
 * value-string requests from a list of names and keeps its counts and logs in public fields, so a
 * test drives an editor first and reads the fields afterwards.
 */
#pragma once

#include "views/controls/CControlView.h"

#include "EditorTestSupport.h"

#include "util/CEngineError.h"

#include "host_extension/HostDrawingSimulation.h"
#include "host_extension/HostMenusSimulation.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

//==============================================================================
/** Helpers shared by the pop-up editors' tests. */
namespace PopupTest
{
    using EditorTest::code;
    using EditorTest::text;

    /** The lines of the record that start with `prefix`. */
    inline std::vector<std::string> Lines (const std::vector<std::string>& record, const std::string& prefix)
    {
        std::vector<std::string> found;
        std::copy_if (record.begin(), record.end(), std::back_inserter (found),
                      [&prefix] (const std::string& line) { return line.compare (0, prefix.size(), prefix) == 0; });
        return found;
    }

    // Gives the position of the first exact match, so two results can be compared to check order.
    // An absent line gives -1, which is below every real position, so rule it out before
    // comparing.
    inline std::ptrdiff_t IndexOf (const std::vector<std::string>& record, const std::string& line)
    {
        const auto found = std::find (record.begin(), record.end(), line);
        return found == record.end() ? -1 : found - record.begin();
    }

    //==============================================================================
    /** A control view whose steps have names; it counts the values set, tells its
        editors of each, and can fail to name a step while a menu is up.
    */
    class CStepNamesView : public CControlView
    {
    public:
        explicit CStepNamesView (std::vector<std::string> stepNames) : names (std::move (stepNames))
        {
            SetId (code ("ctrl"));
            // One step per name, so the step computed in GetValueString can index names directly.
            SetNumSteps (static_cast<int32_t> (names.size()));
            // The qualified call bypasses the override below, so valuesSet still reads 0 when a
            // test starts.
            CControlView::SetValue (0);
        }

        // Writes a length byte followed by the characters, with no terminator, so text needs room
        // for maxLength + 1 bytes. "Hall" with a maxLength of 3 becomes 3, 'H', 'a', 'l'.
        void GetValueString (int32_t value, unsigned char* text, int32_t maxLength) override
        {
            // The throw comes before the request is logged, so a failed call adds nothing to
            // askedLengths.
            if (failsWhileMenuIsUp && ! HostMenusSimulation::GetInsertedMenuIds().empty())
                throw CEngineError (-7400);

            askedLengths.push_back (maxLength);
            const auto& name = names[static_cast<std::size_t> (ValueToStep (value))];
            const auto length = std::min<std::size_t> (name.size(), static_cast<std::size_t> (maxLength));
            text[0] = static_cast<unsigned char> (length);
            std::copy_n (name.begin(), length, text + 1);
        }

        void SetValue (int32_t value) override
        {
            ++valuesSet;
            // Stored before the editors are told, so an editor that reads the value while being
            // notified finds the new one.
            CControlView::SetValue (value);
            NotifyEditors();
        }

        void Idle (int32_t argument) override
        {
            ++idles;

            if (onIdle)
                onIdle();

            CControlView::Idle (argument);
        }

        std::vector<std::string> names;
        std::vector<int32_t> askedLengths;
        int valuesSet = 0;
        int idles = 0;
        bool failsWhileMenuIsUp = false;
        std::function<void()> onIdle;
    };

    /** A view that writes each of its paints into the drawing record. */
    class CRecordedView : public CPlugInView
    {
    public:
        CRecordedView (std::string viewName, HostExt::Rect frame) : name (std::move (viewName)) { SetFrameRect (frame); }

        void PaintContent (const Rect& area) override
        {
            HostDrawingSimulation::RecordCall ("paint " + name + " " + text (area));
        }

        std::string name;
    };
}
