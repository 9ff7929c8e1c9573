#pragma once

class CControlView;
class CPlugInView;

//==============================================================================
// What a control value view needs of the editors that show its value.
class IControlEditor
{
public:
    virtual IControlEditor* GetNextEditor() const = 0;
    virtual void SetNextEditor (IControlEditor* next) = 0;
    virtual void SetControlView (CControlView* view) = 0;
    virtual void UpdateFromControl() = 0;
    virtual CPlugInView& GetEditorView() = 0;   // the editor as a view, to redraw it
protected:
    ~IControlEditor() = default;
};
