#pragma once

#include "views/controls/CControlView.h"

#include <cstdint>

//==============================================================================
/** A control value view bound to one control of an instance: while bound, every
    value question goes to the instance, and a new value is posted to it (and so
    to the host's automation); unbound, the view answers as a CControlView.

    The instance binds its control views by id when the host attaches a port and
    unbinds them when the port goes.
*/
class CProcessControlView : public CControlView
{
public:
    CProcessControlView();
    ~CProcessControlView() override;

    int32_t GetNumSteps() override;
    int32_t GetDefaultValue() override;
    int32_t GetValue() override;

    /** Stores the value, then posts it to the bound control. */
    void SetValue (int32_t value) override;
    void GetValueString (int32_t value, unsigned char* text, int32_t maxLength) override;
    int32_t ConvertStringToValue (const char* text, int32_t* value) override;
    void IsKeyValid (char key, bool* valid) override;
    bool IsProcessControlView() override;

    /** Binds to control `index` of `process` (null: unbound, and the index is
        taken as given), taking the control's current value; with `notify`, the
        editors take it too.
    */
    void SetProcessControl (CProcess* process, int32_t index, bool notify) override;
    int32_t GetProcessControlIndex() override;
    CProcess* GetProcess() const noexcept   { return fProcess; }

    /** Lets the bound instance drain the host's tokens and the host run, then
        idles the children.
    */
    void Idle (int32_t argument) override;

private:
    /** One of the bound instance's questions about the control, with one answer. */
    int32_t AskControl (int32_t (CProcess::*question) (int32_t, int32_t*));

    CProcess* fProcess = nullptr;
    int32_t fControlIndex = 0;
};
