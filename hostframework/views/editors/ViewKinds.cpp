/*
 * Pairs the view names of the description language with factories and hands the pairs to
 * RegisterViewKind. Some kinds are built by a plain constructor call through make, the others by
 * their class's own Create. The table is entered while the module's static objects are initialised
 * and again at the head of CreateDialogView, so the kinds are in place before a dialog object
 * exists.
 */
#include "views/editors/ViewKinds.h"

#include "process/ProcessViewFactory.h"
#include "views/base/ViewSymbolTable.h"
#include "views/controls/CButtonView.h"
#include "views/controls/CCheckBoxView.h"
#include "views/controls/CDialogView.h"
#include "views/controls/CItemListView.h"
#include "views/controls/CPictureView.h"
#include "views/controls/CProcessControlView.h"
#include "views/controls/CRadioButtonView.h"
#include "views/controls/CScrollControlView.h"
#include "views/controls/CStaticTextView.h"
#include "views/editors/CDialControlEditor.h"
#include "views/editors/CRadioGroupControlEditor.h"
#include "views/editors/CSliderControlEditor.h"
#include "views/editors/CTextControlEditor.h"
#include "views/editors/CTextPopupControlEditor.h"
#include "views/editors/CViewPopupControlEditor.h"

#include <new>

namespace
{
    template <typename View>
    CCustomView* make()
    {
        // Answers null when memory runs out; an exception from the View constructor still passes
        // through.
        return new (std::nothrow) View();
    }

    struct Kind
    {
        const char* name;
        ViewFactory factory;
    };

    const Kind kinds[] = {
        { "Background",     make<CCustomView> },
        { "ItemList",       CItemListView::Create },
        { "ProcessControl", make<CProcessControlView> },
        { "ScrollControl",  make<CScrollControlView> },
        { "Slider",         CSliderControlEditor::Create },
        { "Dial",           CDialControlEditor::Create },
        { "TextEditor",     CTextControlEditor::Create },
        { "RadioGroup",     CRadioGroupControlEditor::Create },
        { "TextPopup",      CTextPopupControlEditor::Create },
        { "Button",         CButtonView::Create },
        { "CheckBox",       CCheckBoxView::Create },
        { "RadioButton",    CRadioButtonView::Create },
        { "StaticText",     CStaticTextView::Create },
        { "Picture",        CPictureView::Create },
        { "ViewPopup",      CViewPopupControlEditor::Create },
    };

    struct Registration
    {
        Registration() { ViewKinds::RegisterAll(); }
    };

    // Defined below the table because objects in one source file are initialised from top to
    // bottom, and its constructor reads the table.
    const Registration registration;
}

void ViewKinds::RegisterAll()
{
    for (const auto& kind : kinds)
        RegisterViewKind (kind.name, kind.factory);
}

IProcessView* CreateDialogView (uint16_t dialogId)
{
    ViewKinds::RegisterAll();
    auto* dialog = new (std::nothrow) CDialogView();

    // Null means no memory, and the caller receives that null.
    if (dialog != nullptr)
        dialog->SetDialogId (dialogId);

    return dialog;
}
