/*
 * Turns a view tree into lines of text that a test can compare with an expected list. The
 * recursive overload appends to the caller's vector, and the short one starts it with an empty
 * vector and returns the result.
 */
#pragma once

#include "views/controls/CButtonView.h"
#include "views/controls/CCheckBoxView.h"
#include "views/controls/CIconView.h"
#include "views/controls/CPictureView.h"
#include "views/controls/CRadioButtonView.h"
#include "views/controls/CResControlView.h"
#include "views/controls/CStaticTextView.h"

#include <string>
#include <vector>

/** One line per view of the tree under `parent`, depth-first, indented by depth:
    the class with what it shows, the frame (top left bottom right), and "off" for
    a view that takes no clicks.
*/
inline void DescribeTree (CPlugInView& parent, std::vector<std::string>& lines, const std::string& indent = {})
{
    /* Only the views below the parent are listed; the parent itself gets no line, and a parent
       without subviews adds nothing. */
    for (auto* view = parent.GetFirstSubView(); view != nullptr; view = view->GetNextSibling())
    {
        std::string what = "Plain";

        /* The first cast that succeeds names the view, so a class derived from another one in this
           chain has to be tested before its base. The general CCustomView comes last for that
           reason, and a view that matches nothing stays "Plain". */
        if (auto* control = dynamic_cast<CResControlView*> (view))
            what = "ResControl " + std::to_string (control->GetResourceId());
        else if (auto* button = dynamic_cast<CButtonView*> (view))
            what = "Button " + button->GetTitle();
        else if (auto* box = dynamic_cast<CCheckBoxView*> (view))
            what = "CheckBox " + box->GetTitle();
        else if (auto* radio = dynamic_cast<CRadioButtonView*> (view))
            what = "RadioButton " + radio->GetTitle();
        else if (auto* text = dynamic_cast<CStaticTextView*> (view))
            what = "Text " + text->GetText();
        else if (auto* icon = dynamic_cast<CIconView*> (view))
            what = "Icon " + std::to_string (icon->GetIconId());
        else if (auto* picture = dynamic_cast<CPictureView*> (view))
            what = "Picture " + std::to_string (picture->GetPictureId (CPictureView::kNormal));
        else if (dynamic_cast<CCustomView*> (view) != nullptr)
            what = "Custom";

        const auto& f = view->GetFrameRect();
        /* A button titled OK that takes no clicks gives "Button OK @ 30 0 50 80 off". */
        lines.push_back (indent + what + " @ " + std::to_string (f.top) + " " + std::to_string (f.left) + " "
                         + std::to_string (f.bottom) + " " + std::to_string (f.right) + (view->IsClickable() ? "" : " off"));
        /* Descending before moving on to the next sibling puts a view's children directly under
           its own line, two spaces further in. */
        DescribeTree (*view, lines, indent + "  ");
    }
}

inline std::vector<std::string> DescribeTree (CPlugInView& parent)
{
    std::vector<std::string> lines;
    DescribeTree (parent, lines);
    return lines;
}
