#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    The look of every window of the plug-in: its colours, the embedded
    "Source Sans Pro" faces for all text, and its own drawing of buttons, labels,
    tick boxes, linear sliders, alert boxes, tooltips and the pop-up menu background.

    There is one instance per process. The processor installs it as JUCE's default
    look-and-feel, so the editor, menus, message boxes and dialogs draw through it
    without naming it. JUCE deletes it when it shuts down; a later getInstance()
    makes a new one.

    Some drawings use the colour stored in this look-and-feel rather than the one a
    component sets on itself (labels, text-editor backgrounds, the pop-up menu
    background, tooltips and the slider track); each method says which it uses.
*/
class TenvaroLookAndFeel : public juce::LookAndFeel_V2,
                           public juce::DeletedAtShutdown
{
public:
    ~TenvaroLookAndFeel() override;

    /** getInstance() may be called from any thread: creation happens once, under a
        lock. A call made while the instance is being constructed returns nullptr.
    */
    JUCE_DECLARE_SINGLETON (TenvaroLookAndFeel, false)

    /** The typeface name that every font of the plug-in uses. */
    static constexpr const char* typefaceName = "Source Sans Pro";

    /** A font of the given height and style in the plug-in's own family. */
    static juce::Font createFont (float height, int styleFlags = juce::Font::plain);

    //==============================================================================
    /** Fonts named typefaceName get the embedded face for their bold and italic
        styles; every other font is left to JUCE's default lookup.
    */
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    //==============================================================================
    /** A rounded, vertically shaded body with no outline; a button that toggles on
        click is drawn pressed while it is on.
    */
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&,
                           bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    /** A shaded sphere with a tick; a component named "new toggle button" shows a
        red sphere while ticked instead of the tick.
    */
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h,
                      bool ticked, bool isEnabled,
                      bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    //==============================================================================
    /** Uses this look-and-feel's TextEditor::backgroundColourId. */
    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;

    /** An outline only while the editor is enabled, focused and writable. */
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;

    //==============================================================================
    /** The alert's colours, and the embedded icon of its type at (5, 5) with the
        text moved right by the icon's width.
    */
    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea,
                       juce::TextLayout&) override;

    /** The colours an alert box is drawn in. */
    struct AlertColours
    {
        juce::Colour background, text, outline;
    };

    /** What drawAlertBox() draws for an alert of this icon type, size and colours.
        An AlertWindow opens a window as soon as it exists; this needs none.
    */
    static void drawAlertBox (juce::Graphics&, juce::MessageBoxIconType, juce::Rectangle<int> alertBounds,
                              const AlertColours&, const juce::Rectangle<int>& textArea, juce::TextLayout&);
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;

    //==============================================================================
    /** Uses this look-and-feel's menu colours. */
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    juce::Font getPopupMenuFont() override;

    juce::Font getComboBoxFont (juce::ComboBox&) override;

    //==============================================================================
    /** Uses this look-and-feel's label colours, whatever the label sets on itself;
        a label that cannot be edited gets a white copy of its text one pixel lower.
        A label whose own text colour is transparent is not drawn at all.
    */
    void drawLabel (juce::Graphics&, juce::Label&) override;

    /** At least 14 high, always plain. */
    juce::Font getLabelFont (juce::Label&) override;

    //==============================================================================
    void drawLinearSliderBackground (juce::Graphics&, int x, int y, int width, int height,
                                     float sliderPos, float minSliderPos, float maxSliderPos,
                                     juce::Slider::SliderStyle, juce::Slider&) override;
    void drawLinearSliderThumb (juce::Graphics&, int x, int y, int width, int height,
                                float sliderPos, float minSliderPos, float maxSliderPos,
                                juce::Slider::SliderStyle, juce::Slider&) override;

    /** A new label, owned by the caller. */
    juce::Label* createSliderTextBox (juce::Slider&) override;
    juce::Font getSliderPopupFont (juce::Slider&) override;

    //==============================================================================
    /** Placed as LookAndFeel_V2 places tooltips, sized for the text as drawTooltip()
        lays it out, so the box always fits its text.
    */
    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

private:
    TenvaroLookAndFeel();

    /** Pressed buttons are less saturated, hovered ones more. */
    static juce::Colour createButtonColour (juce::Colour colour, bool isMouseOver, bool isButtonDown);

    /** A shaded disc; nothing when the diameter is not greater than the outline. */
    static void drawSphere (juce::Graphics&, float x, float y, float diameter,
                            juce::Colour colour, float outlineThickness);

    /** A shaded arrow in a square of side `diameter`, pointing right (1), down (2),
        left (3) or up (4); nothing when the diameter is not greater than the outline.
    */
    static void drawPointer (juce::Graphics&, float x, float y, float diameter,
                             juce::Colour colour, float outlineThickness, int direction);

    static juce::TextLayout layoutTooltipText (const juce::String& text, juce::Colour colour);

    void drawSliderPointers (juce::Graphics&, int x, int y, int width, int height,
                             float minSliderPos, float maxSliderPos, bool isVertical,
                             juce::Colour knob, float outlineThickness);

    juce::Typeface::Ptr typefaceRegular, typefaceItalic, typefaceBold, typefaceBoldItalic;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TenvaroLookAndFeel)
};
