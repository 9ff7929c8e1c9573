#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

//==============================================================================
/** The content of the "About" dialog: the about picture on the left, and on the
    right the product line, the maker's notice with the current year and a link to
    the maker's web site. A fixed 640 x 282, drawn by the plug-in's look-and-feel.
*/
class AboutDialog : public juce::Component
{
public:
    AboutDialog();
    ~AboutDialog() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Shows the about box as the editor does: modal, in a dialog titled "About",
        centred around `centreAround`, closed by Escape, neither resizable nor with
        a corner resizer. Returns when it is closed.
    */
    static void showModal (juce::Component* centreAround);

    /** The same dialog, without waiting for it: for hosts and tests that drive the
        window themselves. The dialog deletes itself and its content when closed.
    */
    static juce::DialogWindow* launchAsync (juce::Component* centreAround);

    /** "Tenvaro Dither 1.0.1 Native 32bit". */
    static juce::String getProductLine();

    /** The maker's notice for `year`. */
    static juce::String getNotice (int year);

private:
    static void setUpDialog (juce::DialogWindow::LaunchOptions& options, juce::Component* centreAround);

    std::unique_ptr<juce::Label> productLabel;
    std::unique_ptr<juce::Label> noticeLabel;
    std::unique_ptr<juce::HyperlinkButton> webLink;
    juce::Image aboutImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutDialog)
};
