/*
 * Routes a value view's questions and changes to one control of a process, chosen by fProcess and
 * fControlIndex, which SetProcessControl sets together. A null fProcess means unbound, and the
 * value methods then fall back on CControlView. The process is not owned and its end is not
 * noticed here, so the view must be unbound before the process goes.
 */
#include "views/controls/CProcessControlView.h"

#include "process/CProcess.h"
#include "process/CProcessGroupInterface.h"

namespace
{
    /** The message that lets the host run while a control view idles. */
    constexpr int16_t kIdleMessage = 16;
}

CProcessControlView::CProcessControlView() = default;
CProcessControlView::~CProcessControlView() = default;

//==============================================================================
int32_t CProcessControlView::AskControl (int32_t (CProcess::*question) (int32_t, int32_t*))
{
    // The callers test fProcess first, as it is used here unchecked. The question's return value
    // is dropped, and the answer stays 0 if nothing is written.
    int32_t answer = 0;
    (fProcess->*question) (fControlIndex, &answer);
    return answer;
}

int32_t CProcessControlView::GetNumSteps()
{
    return fProcess != nullptr ? AskControl (&CProcess::GetControlNumSteps) : CControlView::GetNumSteps();
}

int32_t CProcessControlView::GetDefaultValue()
{
    return fProcess != nullptr ? AskControl (&CProcess::GetControlDefaultValue) : CControlView::GetDefaultValue();
}

int32_t CProcessControlView::GetValue()
{
    return fProcess != nullptr ? AskControl (&CProcess::GetControlValue) : CControlView::GetValue();
}

void CProcessControlView::SetValue (int32_t value)
{
    // Updates the base's own copy; while bound, GetValue asks the process instead.
    CControlView::SetValue (value);

    if (fProcess != nullptr)
        fProcess->PostControlValue (fControlIndex, value);
}

void CProcessControlView::GetValueString (int32_t value, unsigned char* text, int32_t maxLength)
{
    if (fProcess == nullptr)
        CControlView::GetValueString (value, text, maxLength);
    else
        fProcess->GetControlValueString (fControlIndex, value, text, maxLength);
}

int32_t CProcessControlView::ConvertStringToValue (const char* text, int32_t* value)
{
    if (fProcess == nullptr)
        return CControlView::ConvertStringToValue (text, value);

    // The process takes the result pointer before the text, the reverse of this method's order.
    return fProcess->ConvertStringToControlValue (fControlIndex, value, text);
}

void CProcessControlView::IsKeyValid (char key, bool* valid)
{
    if (fProcess == nullptr)
    {
        CControlView::IsKeyValid (key, valid);
        return;
    }

    // Starting at 0, a key counts as invalid unless the process says otherwise.
    uint8_t answer = 0;
    fProcess->IsControlKeyValid (fControlIndex, key, &answer);

    if (valid != nullptr)
        *valid = answer != 0;
}

bool CProcessControlView::IsProcessControlView()
{
    return true;
}

//==============================================================================
void CProcessControlView::SetProcessControl (CProcess* process, int32_t index, bool notify)
{
    fProcess = process;
    fControlIndex = index;

    // Names the base's SetValue on purpose: the override would post the value straight back to the
    // process it was just read from.
    if (fProcess != nullptr)
        CControlView::SetValue (AskControl (&CProcess::GetControlValue));

    if (notify)
        NotifyEditors();
}

int32_t CProcessControlView::GetProcessControlIndex()
{
    return fControlIndex;
}

void CProcessControlView::Idle (int32_t argument)
{
    if (fProcess != nullptr)
        fProcess->Idle (nullptr);

    // The host gets its turn even when the view is unbound.
    if (const auto callback = CProcessGroupInterface::GetHostCallback())
        callback (kIdleMessage, nullptr, nullptr);

    CControlView::Idle (argument);
}
