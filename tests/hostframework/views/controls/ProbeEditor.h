#pragma once

#include "views/base/CPlugInView.h"
#include "views/controls/CControlView.h"
#include "views/controls/IControlEditor.h"

#include <string>
#include <vector>

//==============================================================================
/** An editor that notes what its control view asks of it: "update <name> <value>"
    (the value the view shows then) and "redraw <name>".
*/
class ProbeEditor : public CPlugInView,
                    public IControlEditor
{
public:
    ProbeEditor (std::string nameIn, std::vector<std::string>& logIn) : name (std::move (nameIn)), log (logIn) {}

    IControlEditor* GetNextEditor() const override       { return next; }
    void SetNextEditor (IControlEditor* editor) override { next = editor; }
    void SetControlView (CControlView* view) override    { control = view; }
    CPlugInView& GetEditorView() override                { return *this; }

    void UpdateFromControl() override
    {
        log.push_back ("update " + name + " " + (control != nullptr ? std::to_string (control->GetValue()) : "unbound"));
    }

    void Invalidate (const Rect*) override   { log.push_back ("redraw " + name); }

    std::string name;
    std::vector<std::string>& log;
    IControlEditor* next = nullptr;
    CControlView* control = nullptr;
};
