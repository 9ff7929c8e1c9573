/*
 * Draws the plugin's JUCE widgets in one style and supplies their colours, fonts and typefaces.
 * The constructor copies a colour table into the look and creates four typefaces; after that JUCE
 * calls the drawing methods, which read colours either from the component, so that its own
 * settings count, or from the look itself. Buttons, tick boxes and slider thumbs share
 * createButtonColour for their hover and pressed shades and drawSphere or drawPointer for their
 * shapes. Fonts made by createFont carry only a typeface name, which getTypefaceForFont later
 * matches to one of the embedded faces. Tooltips are measured and drawn through the same layout
 * function, so the two agree.
 */
#include "TenvaroLookAndFeel.h"

#include "../resources/EmbeddedResources.h"

namespace
{
    /** Every colour of the look, ARGB. The table below gives them to JUCE's colour
        ids; the drawing code names the few that no colour id carries.
    */
    enum Palette : juce::uint32
    {
        black               = 0xFF000000,   ///< menu and alert text, the tick of an enabled tick box
        white               = 0xFFFFFFFF,   ///< menus, text editors, labels, scroll-bar thumbs, slider tracks
        transparent         = 0x00000000,   ///< scroll-bar background
        selection           = 0xFF3875D7,   ///< the highlighted menu item and selected editor text
        comboButton         = 0xFFBBBBFF,   ///< combo-box button
        outline             = 0xB2808080,   ///< grey at 70 % opacity: combo box, list box and slider text box
        // The alpha 0x99 is 153 of 255, so this is black at 60 % opacity.
        toggleText          = 0x99000000,   ///< toggle-button text
        buttonText          = 0xFFF2F0EE,   ///< text-button text, on and off
        buttonBlue          = 0xFF306CF5,   ///< text buttons, tick boxes and slider thumbs
        buttonRed           = 0xFFE03931,   ///< text buttons while they are on
        progressBar         = 0xFFAAAAEE,   ///< progress-bar fill
        editorText          = 0xFF545454,   ///< text-editor text
        editorOutline       = 0xFF8F8F8F,   ///< text-editor outline
        editorFocus         = 0xFF4682B4,   ///< outline of the focused text editor
        alertBackground     = 0xFFEDEDED,   ///< alert-box background
        alertOutline        = 0xFF666666,   ///< alert-box outline
        labelText           = 0xFF404040,   ///< all label text, whatever a label sets on itself
        tickDisabled        = 0xFF808080,   ///< the tick of a disabled tick box
        tickedRed           = 0xFFFF0000,   ///< the sphere of a ticked "new toggle button"
        sliderBelowMinimum  = 0xFFBB0000,   ///< hovered slider track below its minimum
        sliderInRange       = 0xFF0000BB,   ///< hovered slider track between minimum and maximum
        sliderAboveMaximum  = 0xFFFFD800,   ///< hovered slider track above its maximum
        textBoxOutline      = 0xFFC7BFAC,   ///< slider text box outline
        textBoxEditOutline  = 0xFF7575AC    ///< slider text box outline while it is edited
    };

    // The palette values are ARGB with the alpha in the top byte, the form that juce::Colour takes
    // as a single 32-bit integer.
    juce::Colour colourOf (Palette colour) noexcept
    {
        return juce::Colour (static_cast<juce::uint32> (colour));
    }

    // One row of the table: a JUCE colour id and the palette entry it receives.
    struct ColourSetting
    {
        int colourId;
        Palette colour;
    };

    /** The colours this look sets over LookAndFeel_V2's, in the order they are set. */
    const ColourSetting colourSettings[] =
    {
        { juce::PopupMenu::textColourId,                    black },
        { juce::PopupMenu::backgroundColourId,              white },
        { juce::PopupMenu::highlightedTextColourId,         white },
        { juce::PopupMenu::highlightedBackgroundColourId,   selection },
        { juce::ComboBox::buttonColourId,                   comboButton },
        { juce::ComboBox::outlineColourId,                  outline },
        { juce::ToggleButton::textColourId,                 toggleText },
        { juce::TextButton::textColourOnId,                 buttonText },
        { juce::TextButton::textColourOffId,                buttonText },
        { juce::TextButton::buttonColourId,                 buttonBlue },
        { juce::TextButton::buttonOnColourId,               buttonRed },
        { juce::ListBox::outlineColourId,                   outline },
        { juce::ScrollBar::backgroundColourId,              transparent },
        { juce::ScrollBar::thumbColourId,                   white },
        { juce::Slider::thumbColourId,                      buttonBlue },
        { juce::Slider::trackColourId,                      white },
        { juce::Slider::textBoxOutlineColourId,             outline },
        { juce::Slider::rotarySliderFillColourId,           white },
        { juce::ProgressBar::backgroundColourId,            white },
        { juce::ProgressBar::foregroundColourId,            progressBar },
        { juce::TextEditor::textColourId,                   editorText },
        { juce::TextEditor::outlineColourId,                editorOutline },
        { juce::TextEditor::shadowColourId,                 white },
        { juce::TextEditor::backgroundColourId,             white },
        { juce::TextEditor::focusedOutlineColourId,         editorFocus },
        { juce::TextEditor::highlightedTextColourId,        white },
        { juce::TextEditor::highlightColourId,              selection },
        { juce::AlertWindow::backgroundColourId,            alertBackground },
        { juce::AlertWindow::textColourId,                  black },
        { juce::AlertWindow::outlineColourId,               alertOutline },
        { juce::Label::textColourId,                        labelText },
        { juce::Label::backgroundColourId,                  white },
    };

    // Shared by buttons, menus, alerts and slider popups, and the upper limit for the size from
    // which drawToggleButton derives its tick box.
    constexpr float standardFontHeight = 15.0f;

    /** The fixed thumb of linear sliders, whatever their size. */
    constexpr float thumbRadius = 4.9f;
    constexpr float thumbDiameter = 2.0f * thumbRadius;

    // Multiplied into a colour's alpha, so a disabled component fades to half of whatever opacity
    // its colour already had.
    float alphaFor (bool isEnabled) noexcept     { return isEnabled ? 1.0f : 0.5f; }

    // NoIcon leaves the switch and yields a null image, which drawAlertBox recognises with isValid
    // and treats as having no width.
    juce::Image pictureFor (juce::MessageBoxIconType iconType)
    {
        switch (iconType)
        {
            case juce::MessageBoxIconType::QuestionIcon:  return EmbeddedResources::getPicture (EmbeddedResources::Picture::question);
            case juce::MessageBoxIconType::WarningIcon:   return EmbeddedResources::getPicture (EmbeddedResources::Picture::warning);
            case juce::MessageBoxIconType::InfoIcon:      return EmbeddedResources::getPicture (EmbeddedResources::Picture::information);
            case juce::MessageBoxIconType::NoIcon:        break;
        }

        return {};
    }
}

//==============================================================================
JUCE_IMPLEMENT_SINGLETON (TenvaroLookAndFeel)

TenvaroLookAndFeel::TenvaroLookAndFeel()
{
    // The base class has set its own colours by now, so these replace them. The rows are applied
    // in order, so a later row would win over an earlier one with the same id.
    for (const auto& setting : colourSettings)
        setColour (setting.colourId, colourOf (setting.colour));

    // Created once and kept as members, because getTypefaceForFont hands out these same objects
    // for each matching font. It also checks all four for null, so one missing face turns the
    // whole family off.
    typefaceRegular    = EmbeddedResources::createTypeface (EmbeddedResources::Face::regular);
    typefaceItalic     = EmbeddedResources::createTypeface (EmbeddedResources::Face::italic);
    typefaceBold       = EmbeddedResources::createTypeface (EmbeddedResources::Face::bold);
    typefaceBoldItalic = EmbeddedResources::createTypeface (EmbeddedResources::Face::boldItalic);
}

TenvaroLookAndFeel::~TenvaroLookAndFeel()
{
    // The singleton macro requires this: it resets the stored instance pointer, which would
    // otherwise go on pointing at the destroyed object.
    clearSingletonInstance();
}

// Sets the typeface by name only; the face itself is found when JUCE asks getTypefaceForFont. The
// name therefore has to equal the one the regular embedded face reports, or the text falls back to
// JUCE's own lookup.
juce::Font TenvaroLookAndFeel::createFont (float height, int styleFlags)
{
    juce::Font font (height, styleFlags);
    font.setTypefaceName (typefaceName);
    return font;
}

//==============================================================================
juce::Typeface::Ptr TenvaroLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    const auto haveAllFaces = typefaceRegular != nullptr && typefaceItalic != nullptr
                           && typefaceBold != nullptr && typefaceBoldItalic != nullptr;

    // All four faces must be there, so that a family is never mixed from embedded and system
    // faces. The null checks come first because the name is read through typefaceRegular.
    if (haveAllFaces
         && font.getTypefaceName().isNotEmpty()
         && font.getTypefaceName() == typefaceRegular->getName())
    {
        // The name comparison covers the regular face only, so the style flags choose among the
        // four: bold and italic together give typefaceBoldItalic, italic alone gives
        // typefaceItalic.
        if (font.isBold())
            return font.isItalic() ? typefaceBoldItalic : typefaceBold;

        return font.isItalic() ? typefaceItalic : typefaceRegular;
    }

    // Fonts with another name, or with none, are resolved by JUCE as usual.
    return juce::LookAndFeel::getTypefaceForFont (font);
}

//==============================================================================
juce::Colour TenvaroLookAndFeel::createButtonColour (juce::Colour colour, bool isMouseOver, bool isButtonDown)
{
    // The pressed state is tested first and so wins over hovering, as a button held down normally
    // has the mouse over it too. Pressing dulls the colour to 0.9 of its saturation, hovering
    // raises it to 1.3 times.
    if (isButtonDown)
        return colour.withMultipliedSaturation (0.9f);

    if (isMouseOver)
        return colour.withMultipliedSaturation (1.3f);

    return colour;
}

void TenvaroLookAndFeel::drawSphere (juce::Graphics& g, float x, float y, float diameter,
                                     juce::Colour colour, float outlineThickness)
{
    // outlineThickness serves only as the smallest size worth drawing; no outline is stroked. The
    // test also keeps a diameter of zero away from the gradient, whose two end points would
    // coincide.
    if (diameter <= outlineThickness)
        return;

    // Lighter at the top and the plain colour at the bottom, which makes the flat circle look like
    // a ball lit from above.
    g.setGradientFill (juce::ColourGradient::vertical (colour.brighter (0.5f), y, colour, y + diameter));
    g.fillEllipse (x, y, diameter, diameter);
}

void TenvaroLookAndFeel::drawPointer (juce::Graphics& g, float x, float y, float diameter,
                                      juce::Colour colour, float outlineThickness, int direction)
{
    if (diameter <= outlineThickness)
        return;

    // An upward arrow, turned a quarter turn clockwise per step of the direction.
    juce::Path arrow;
    // The tip is at the middle of the top edge, the shoulders are 60 % of the way down and the
    // base fills the full width. At a diameter of 9.8 the slopes end 5.88 below the tip.
    arrow.startNewSubPath (x + diameter * 0.5f, y);
    arrow.lineTo (x + diameter, y + diameter * 0.6f);
    arrow.lineTo (x + diameter, y + diameter);
    arrow.lineTo (x, y + diameter);
    arrow.lineTo (x, y + diameter * 0.6f);
    arrow.closeSubPath();

    // Turning about the centre of the square keeps the arrow inside the same diameter by diameter
    // area, so callers place it without regard to its direction. Direction 1 points right, 2 down,
    // 3 left, and 4 is a full turn, pointing up again.
    arrow.applyTransform (juce::AffineTransform::rotation ((float) direction * juce::MathConstants<float>::halfPi,
                                                           x + diameter * 0.5f, y + diameter * 0.5f));

    // The shading stays vertical whichever way the arrow points, lit from above like the spheres.
    auto shade = juce::ColourGradient::vertical (colour.brighter (0.5f), y, colour, y + diameter);
    // Laid over white, an opaque colour stays itself, so the shade reaches the full colour 40 % of
    // the way down and holds it. A half-transparent colour, as for a disabled slider, becomes an
    // opaque pale tint at this point.
    shade.addColour (0.4, juce::Colours::white.overlaidWith (colour));

    g.setGradientFill (shade);
    g.fillPath (arrow);
}

//==============================================================================
void TenvaroLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                               const juce::Colour& backgroundColour,
                                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // A button that toggles keeps the pressed look for as long as it is on, not just while the
    // mouse holds it.
    const auto isDown = shouldDrawButtonAsDown
                         || (button.getClickingTogglesState() && button.getToggleState());

    // The fading comes last, so it applies equally to the plain, hovered and pressed shades.
    const auto base = createButtonColour (backgroundColour, shouldDrawButtonAsHighlighted, isDown)
                          .withMultipliedAlpha (alphaFor (button.isEnabled()));

    g.setGradientFill (juce::ColourGradient::vertical (base.brighter (0.5f), 0.0f, base, (float) button.getHeight()));
    g.fillRoundedRectangle (button.getLocalBounds().toFloat(), 4.0f);
}

juce::Font TenvaroLookAndFeel::getTextButtonFont (juce::TextButton&, int)
{
    // The height is fixed, whatever the size of the button; drawButtonText also derives its side
    // margins from it.
    return createFont (standardFontHeight);
}

void TenvaroLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto font = getTextButtonFont (button, button.getHeight());
    g.setFont (font);
    // Looked up through the button, so a colour set on a single button takes precedence over the
    // table.
    g.setColour (button.findColour (button.getToggleState() ? juce::TextButton::textColourOnId
                                                            : juce::TextButton::textColourOffId)
                       .withMultipliedAlpha (alphaFor (button.isEnabled())));

    // The indent is at most 2, so top is never positive: a button 20 high gives 0, and one 4 high
    // gives an indent of 1 and a top of -1, which lets the text start slightly above the button.
    const auto yIndent = juce::jmin (2, button.proportionOfHeight (0.3f));
    const auto cornerSize = juce::jmin (button.getWidth(), button.getHeight()) / 2;
    const auto fontHeight = juce::roundToInt (font.getHeight() * 0.6f);
    // A side joined to a neighbouring button gets a smaller margin. For a button of 80 by 24,
    // cornerSize is 12 and fontHeight is 9, so a free side gets min (9, 2 + 6) = 8 and a joined
    // side min (9, 2 + 3) = 5.
    const auto leftIndent  = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnLeft()  ? 4 : 2));
    const auto rightIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnRight() ? 4 : 2));
    const auto top = yIndent - 2;

    g.drawFittedText (button.getButtonText(),
                      leftIndent, top,
                      button.getWidth() - leftIndent - rightIndent, button.getHeight() - top,
                      juce::Justification::centred, 2, 0.0f);
}

void TenvaroLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button,
                                           bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // The box follows the button's height up to a limit, while the text below stays at the
    // standard height. A button 16 high gives 12 and a box 13.2 wide; from a height of 20 up it is
    // 15 and 16.5.
    const auto fontSize = juce::jmin (standardFontHeight, (float) button.getHeight() * 0.75f);
    const auto tickWidth = fontSize * 1.1f;

    drawTickBox (g, button, 4.0f, ((float) button.getHeight() - tickWidth) * 0.5f, tickWidth, tickWidth,
                 button.getToggleState(), button.isEnabled(),
                 shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);

    g.setColour (button.findColour (juce::ToggleButton::textColourId));
    g.setFont (createFont (standardFontHeight));

    // setOpacity replaces the alpha of the current colour instead of scaling it, so it must come
    // after setColour. The table's text colour goes from 60 % to 50 % here.
    if (! button.isEnabled())
        g.setOpacity (0.5f);

    // The tick box starts at x = 4, so the text follows the box's width plus a small gap: a box
    // 16.5 wide puts the text at 16 + 5 = 21.
    const auto textX = (int) tickWidth + 5;

    g.drawFittedText (button.getButtonText(),
                      textX, 0, button.getWidth() - textX - 2, button.getHeight(),
                      juce::Justification::centredLeft, 10, 0.0f);
}

void TenvaroLookAndFeel::drawTickBox (juce::Graphics& g, juce::Component& component,
                                      float x, float y, float w, float h,
                                      bool ticked, bool isEnabled,
                                      bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // The sphere takes 70 % of the box and is centred vertically, which leaves the tick room to
    // reach past its right edge. In a box of 16.5 the sphere is 11.55 across and starts 2.475
    // below the top.
    const auto boxSize = w * 0.7f;
    const auto thickness = ! isEnabled ? 0.3f
                                       : (shouldDrawButtonAsDown || shouldDrawButtonAsHighlighted ? 1.1f : 0.5f);
    const auto sphereY = y + (h - boxSize) * 0.5f;
    const auto buttonColour = component.findColour (juce::TextButton::buttonColourId)
                                       .withMultipliedAlpha (alphaFor (isEnabled));

    // Toggle buttons with this name show their state as a red sphere instead of a
    // tick, and their sphere wears the pressed look while the button is up.
    if (component.getName() == "new toggle button")
    {
        // The pressed argument is inverted below, and createButtonColour tests it before hovering,
        // so the hover shade can show only while the button is held down.
        const auto colour = ticked ? colourOf (tickedRed) : buttonColour;
        drawSphere (g, x, sphereY, boxSize,
                    createButtonColour (colour, shouldDrawButtonAsHighlighted, ! shouldDrawButtonAsDown),
                    thickness);
        return;
    }

    drawSphere (g, x, sphereY, boxSize,
                createButtonColour (buttonColour, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown),
                thickness);

    if (ticked)
    {
        // The tick is laid out on a grid of 9 by 9 units that the transform stretches over the
        // box. With a box of 16.5 one unit is about 1.83, so the short stroke starts at (2.75,
        // 5.5) and the long one ends at (11, 0), relative to the box.
        juce::Path tick;
        tick.startNewSubPath (1.5f, 3.0f);
        tick.lineTo (3.0f, 6.0f);
        tick.lineTo (6.0f, 0.0f);

        g.setColour (colourOf (isEnabled ? black : tickDisabled));
        g.strokePath (tick, juce::PathStrokeType (2.5f),
                      juce::AffineTransform::scale (w / 9.0f, h / 9.0f).translated (x, y));
    }
}

//==============================================================================
void TenvaroLookAndFeel::fillTextEditorBackground (juce::Graphics& g, int, int, juce::TextEditor&)
{
    // Takes the look's own colour, so a background colour set on a single editor has no effect
    // here.
    g.fillAll (findColour (juce::TextEditor::backgroundColourId));
}

void TenvaroLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    // Only an editor that can take typing gets an outline. The argument true also counts the focus
    // of a child component as the editor's own.
    if (editor.isEnabled() && editor.hasKeyboardFocus (true) && ! editor.isReadOnly())
    {
        g.setColour (editor.findColour (juce::TextEditor::focusedOutlineColourId));
        g.drawRect (0, 0, width, height, 2);
    }
}

//==============================================================================
void TenvaroLookAndFeel::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert,
                                       const juce::Rectangle<int>& textArea, juce::TextLayout& textLayout)
{
    // Filled by position, so the order has to stay background, text, outline, as the other
    // overload reads them.
    const AlertColours alertColours { alert.findColour (juce::AlertWindow::backgroundColourId),
                                      alert.findColour (juce::AlertWindow::textColourId),
                                      alert.findColour (juce::AlertWindow::outlineColourId) };

    drawAlertBox (g, alert.getAlertType(), alert.getLocalBounds(), alertColours, textArea, textLayout);
}

// Works from plain values and needs no AlertWindow, so anything that can supply bounds, colours
// and a text layout can be drawn as an alert.
void TenvaroLookAndFeel::drawAlertBox (juce::Graphics& g, juce::MessageBoxIconType iconType,
                                       juce::Rectangle<int> alertBounds, const AlertColours& alertColours,
                                       const juce::Rectangle<int>& textArea, juce::TextLayout& textLayout)
{
    g.fillAll (alertColours.background);

    const auto icon = pictureFor (iconType);
    const auto iconWidth = icon.isValid() ? icon.getWidth() : 0;

    if (icon.isValid())
        g.drawImageAt (icon, 5, 5);

    g.setColour (alertColours.text);
    // The text area gives up the picture's width on its left, so a picture 40 wide moves the left
    // edge by 40. Without a picture nothing is trimmed.
    textLayout.draw (g, textArea.withTrimmedLeft (iconWidth).toFloat());

    g.setColour (alertColours.outline);
    // The graphics context has its origin at the alert's corner, so the position is dropped from
    // the bounds and only their size counts.
    g.drawRect (alertBounds.withZeroOrigin(), 1);
}

juce::Font TenvaroLookAndFeel::getAlertWindowMessageFont()    { return createFont (standardFontHeight); }
juce::Font TenvaroLookAndFeel::getAlertWindowFont()           { return createFont (standardFontHeight); }

//==============================================================================
void TenvaroLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.fillAll (findColour (juce::PopupMenu::backgroundColourId));
    // The border is derived from the text colour at 60 % opacity and so follows any change to it.
    g.setColour (findColour (juce::PopupMenu::textColourId).withAlpha (0.6f));
    g.drawRect (0, 0, width, height, 1);
}

juce::Font TenvaroLookAndFeel::getPopupMenuFont()             { return createFont (standardFontHeight); }

juce::Font TenvaroLookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    // The text shrinks with a low box and stops growing at 12: a box 12 high gives 10.2, while
    // from 15 up the limit applies.
    return createFont (juce::jmin (12.0f, (float) box.getHeight() * 0.85f));
}

//==============================================================================
void TenvaroLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // A label that makes its own text transparent is there for screen readers only,
    // like the copy of the message that every AlertWindow lays over its text; drawn
    // in this look's label colour it would show a second, garbled message.
    if (label.findColour (juce::Label::textColourId).isTransparent())
        return;

    const auto bounds = label.getLocalBounds();

    // While a label is edited its editor shows the text, so drawing it here as well would put a
    // second copy underneath. Only the outline is drawn, in the label's own colour and only if it
    // is enabled.
    if (label.isBeingEdited())
    {
        if (label.isEnabled())
        {
            g.setColour (label.findColour (juce::Label::outlineColourId));
            g.drawRect (bounds, 1);
        }

        return;
    }

    const auto alpha = alphaFor (label.isEnabled());
    const auto font = getLabelFont (label);
    const auto textArea = label.getBorderSize().subtractedFrom (bounds);

    // Draws in whichever colour is current, so both passes below share it. The line limit is the
    // number of whole lines that fit, but at least one: an area 40 high with a font of 15 allows 2
    // lines, and one 10 high still gets 1.
    const auto drawText = [&] (juce::Rectangle<int> area)
    {
        g.drawFittedText (label.getText(), area, label.getJustificationType(),
                          juce::jmax (1, (int) ((float) area.getHeight() / font.getHeight())),
                          label.getMinimumHorizontalScale());
    };

    g.setFont (font);

    // A label that cannot be edited gets a white copy of its text, from an area that starts one
    // pixel lower, as a highlight beneath the real text. An editable one gets a filled rounded
    // background, which marks it as a field. Either has to be painted before the text that goes on
    // top.
    if (! label.isEditableOnSingleClick() && ! label.isEditableOnDoubleClick())
    {
        g.setColour (juce::Colours::white);
        drawText (textArea.withTrimmedTop (1));
    }
    else
    {
        g.setColour (findColour (juce::Label::backgroundColourId));
        g.fillRoundedRectangle (bounds.toFloat(), 4.0f);
    }

    // The colour comes from the look and not from the label; the label's own text colour only
    // decides, at the top, whether anything is drawn.
    g.setColour (findColour (juce::Label::textColourId).withMultipliedAlpha (alpha));
    drawText (textArea);

    g.setColour (findColour (juce::Label::outlineColourId).withMultipliedAlpha (alpha));
    g.drawRect (bounds, 1);
}

juce::Font TenvaroLookAndFeel::getLabelFont (juce::Label& label)
{
    // Only the height of the label's own font is used, and it is raised to at least 14: a font of
    // 11 is drawn at 14, one of 20 stays at 20.
    return createFont (juce::jmax (14.0f, label.getFont().getHeight()));
}

//==============================================================================
void TenvaroLookAndFeel::drawLinearSliderBackground (juce::Graphics& g, int x, int y, int width, int height,
                                                     float, float minSliderPos, float maxSliderPos,
                                                     juce::Slider::SliderStyle, juce::Slider& slider)
{
    // Despite its short name this is the thickness of the track, not a radius. The track is
    // centred across the slider and runs half a thickness past each end.
    const auto r = (float) (getSliderThumbRadius (slider) - 2);
    const auto trackColour = findColour (juce::Slider::trackColourId);

    if (! slider.isHorizontal())
    {
        // With x = 0, width = 20, y = 10, height = 100 and r = 5, the track starts at 7 across and
        // 7 down, is 5 wide and 105 high.
        const auto ix = (int) ((float) x + (float) width * 0.5f - r * 0.5f);
        g.setColour (trackColour);
        g.fillRect (ix, (int) ((float) y - r * 0.5f), (int) r, (int) ((float) height + r));
        return;
    }

    const auto iy = (float) y + (float) height * 0.5f - r * 0.5f;

    // Without the mouse over it, a horizontal track is a plain bar just like a vertical one, and
    // the two range positions are not used.
    if (! slider.isMouseOver())
    {
        g.setColour (trackColour);
        g.fillRect ((int) ((float) x - r * 0.5f), (int) iy, (int) ((float) width + r), (int) r);
        return;
    }

    // While hovered, the track shows the zones below, within and above the range.
    const auto ir = (int) r;
    const auto minimum = (int) minSliderPos;
    const auto maximum = (int) maxSliderPos;

    // The zones meet without overlapping and leave a margin of ir at both ends of the slider. With
    // a slider 200 wide, ir = 5, minimum = 50 and maximum = 120, they run from 5 to 50, 50 to 120
    // and 120 to 195.
    const struct { int from, width; Palette colour; } zones[] =
    {
        { ir,      minimum - ir,                       sliderBelowMinimum },
        { minimum, maximum - minimum,                  sliderInRange },
        { maximum, slider.getWidth() - maximum - ir,   sliderAboveMaximum }
    };

    for (const auto& zone : zones)
    {
        // A zone vanishes when its two ends meet, for instance the middle one when minimum and
        // maximum fall on the same pixel.
        if (zone.width <= 0)
            continue;

        const auto colour = colourOf (zone.colour);
        g.setGradientFill (juce::ColourGradient::vertical (colour.brighter (1.0f), iy, colour, iy + r));
        g.fillRect (juce::Rectangle<float> ((float) zone.from, iy, (float) zone.width, r));
    }
}

void TenvaroLookAndFeel::drawLinearSliderThumb (juce::Graphics& g, int x, int y, int width, int height,
                                                float sliderPos, float minSliderPos, float maxSliderPos,
                                                juce::Slider::SliderStyle style, juce::Slider& slider)
{
    const auto isEnabled = slider.isEnabled();
    // A disabled slider shows neither the hover nor the pressed shade, only its plain colour at
    // half opacity.
    const auto knob = createButtonColour (slider.findColour (juce::Slider::thumbColourId),
                                          slider.isMouseOverOrDragging() && isEnabled,
                                          slider.isMouseButtonDown() && isEnabled)
                          .withMultipliedAlpha (alphaFor (isEnabled));
    const auto thickness = isEnabled ? 0.8f : 0.3f;

    const auto centreX = (float) x + (float) width * 0.5f;
    const auto centreY = (float) y + (float) height * 0.5f;

    // The sphere marks the current value and the pointers mark the range, so three-value styles
    // draw both and two-value styles only the pointers. Spheres are centred on sliderPos: at 50
    // one reaches from 45.1 to 54.9.
    switch (style)
    {
        case juce::Slider::LinearHorizontal:
            drawSphere (g, sliderPos - thumbRadius, centreY - thumbRadius, thumbDiameter, knob, thickness);
            break;

        case juce::Slider::LinearVertical:
            drawSphere (g, centreX - thumbRadius, sliderPos - thumbRadius, thumbDiameter, knob, thickness);
            break;

        case juce::Slider::ThreeValueHorizontal:
            drawSphere (g, sliderPos - thumbRadius, centreY - thumbRadius, thumbDiameter, knob, thickness);
            drawSliderPointers (g, x, y, width, height, minSliderPos, maxSliderPos, false, knob, thickness);
            break;

        case juce::Slider::ThreeValueVertical:
            drawSphere (g, centreX - thumbRadius, sliderPos - thumbRadius, thumbDiameter, knob, thickness);
            drawSliderPointers (g, x, y, width, height, minSliderPos, maxSliderPos, true, knob, thickness);
            break;

        case juce::Slider::TwoValueHorizontal:
            drawSliderPointers (g, x, y, width, height, minSliderPos, maxSliderPos, false, knob, thickness);
            break;

        case juce::Slider::TwoValueVertical:
            drawSliderPointers (g, x, y, width, height, minSliderPos, maxSliderPos, true, knob, thickness);
            break;

        // Nothing is drawn for these styles. They are listed instead of covered by a default, so
        // that a compiler that checks switches over enums can report a style missing from the
        // list.
        case juce::Slider::LinearBar:
        case juce::Slider::LinearBarVertical:
        case juce::Slider::Rotary:
        case juce::Slider::RotaryHorizontalDrag:
        case juce::Slider::RotaryVerticalDrag:
        case juce::Slider::RotaryHorizontalVerticalDrag:
        case juce::Slider::IncDecButtons:
            break;
    }
}

void TenvaroLookAndFeel::drawSliderPointers (juce::Graphics& g, int x, int y, int width, int height,
                                             float minSliderPos, float maxSliderPos, bool isVertical,
                                             juce::Colour knob, float outlineThickness)
{
    if (isVertical)
    {
        // From a width of 12.25 up this is simply thumbRadius, which centres the upper-value
        // pointer on its position.
        const auto sr = juce::jmin (thumbRadius, (float) width * 0.4f);
        const auto centreX = (float) x + (float) width * 0.5f;

        // The pointers sit on opposite sides of the track and point at it: the minimum from the
        // left, turned right, and the maximum from the right, turned left. With x = 0 and width =
        // 20 they span 0.2 to 10 and 10 to 19.8. The limits keep them inside a narrow slider.
        drawPointer (g, juce::jmax (0.0f, centreX - thumbDiameter), minSliderPos - thumbRadius,
                     thumbDiameter, knob, outlineThickness, 1);
        drawPointer (g, juce::jmin ((float) (x + width) - thumbDiameter, centreX), maxSliderPos - sr,
                     thumbDiameter, knob, outlineThickness, 3);
    }
    else
    {
        const auto sr = juce::jmin (thumbRadius, (float) height * 0.4f);
        const auto centreY = (float) y + (float) height * 0.5f;

        // The same arrangement turned on its side: the minimum sits above the track and points
        // down, the maximum sits below and points up, as direction 4 is a full turn.
        drawPointer (g, minSliderPos - sr, juce::jmax (0.0f, centreY - thumbDiameter),
                     thumbDiameter, knob, outlineThickness, 2);
        drawPointer (g, maxSliderPos - thumbRadius, juce::jmin ((float) (y + height) - thumbDiameter, centreY),
                     thumbDiameter, knob, outlineThickness, 4);
    }
}

juce::Label* TenvaroLookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    const auto textColour = slider.findColour (juce::Slider::textBoxTextColourId);

    // The caller takes ownership of the returned label; in JUCE that is the slider, which deletes
    // it along with itself.
    auto* box = new juce::Label ("n", {});
    box->setJustificationType (juce::Justification::centred);
    box->setColour (juce::Label::textColourId, textColour);
    box->setColour (juce::Label::backgroundColourId, findColour (juce::Slider::trackColourId));
    box->setColour (juce::Label::outlineColourId, colourOf (textBoxOutline));
    // A label passes the colours set on it to the editor it opens, so these three take effect
    // while a value is being typed.
    box->setColour (juce::TextEditor::backgroundColourId, juce::Colours::white);
    box->setColour (juce::TextEditor::outlineColourId, colourOf (textBoxEditOutline));
    box->setColour (juce::TextEditor::textColourId, textColour);
    box->setFont (createFont (11.0f));
    return box;
}

juce::Font TenvaroLookAndFeel::getSliderPopupFont (juce::Slider&)   { return createFont (standardFontHeight); }

//==============================================================================
juce::TextLayout TenvaroLookAndFeel::layoutTooltipText (const juce::String& text, juce::Colour colour)
{
    // getTooltipBounds measures with this layout and drawTooltip draws with it, so a change of
    // font or width limit here reaches both and the window keeps fitting its text. Lines are
    // balanced in length and at most 400 wide.
    juce::AttributedString string;
    string.setJustification (juce::Justification::centredLeft);
    string.append (text, createFont (13.0f, juce::Font::bold), colour);

    juce::TextLayout layout;
    layout.createLayoutWithBalancedLineLengths (string, 400.0f);
    return layout;
}

juce::Rectangle<int> TenvaroLookAndFeel::getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                                          juce::Rectangle<int> parentArea)
{
    // Only the size is wanted here and the colour does not influence it, so black stands in for
    // the real text colour.
    const auto layout = layoutTooltipText (tipText, juce::Colours::black);
    // The added 14 leaves room for the 5 that drawTooltip insets on each side, even after rounding
    // down: a layout 120.5 wide gives 134, of which 124 remain for the text.
    const auto w = (int) (layout.getWidth() + 14.0f);
    const auto h = (int) (layout.getHeight() + 6.0f);

    // The tooltip goes to the side of the pointer that faces the centre of the parent. In a parent
    // from 0 to 1000 with w = 134, a pointer at x = 800 puts it at 654, ending 12 before the
    // pointer, and one at x = 100 puts it at 124. Whatever still sticks out is moved back inside
    // at the end.
    return juce::Rectangle<int> (screenPos.x > parentArea.getCentreX() ? screenPos.x - (w + 12) : screenPos.x + 24,
                                 screenPos.y > parentArea.getCentreY() ? screenPos.y - (h + 6) : screenPos.y + 6,
                                 w, h)
              .constrainedWithin (parentArea);
}

void TenvaroLookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    // The colour table has no rows for tooltips, so these ids are not among those the constructor
    // sets.
    g.fillAll (findColour (juce::TooltipWindow::backgroundColourId));
    g.setColour (findColour (juce::TooltipWindow::outlineColourId));
    g.drawRect (0, 0, width, height, 1);

    layoutTooltipText (text, findColour (juce::TooltipWindow::textColourId))
        .draw (g, { 5.0f, 5.0f, (float) width - 10.0f, (float) height - 10.0f });
}
