/*
 * Builds the content of the about box and puts it in a dialog window. The constructor creates the
 * two text lines, the link and the picture first and sets the size last, as that lays the children
 * out. The picture is painted directly on the left, while the children sit in the right half. Both
 * ways of showing the box share one set of window options and differ in who owns the content: the
 * caller's stack or the window.
 */
#include "AboutDialog.h"

#include "../lookandfeel/TenvaroLookAndFeel.h"
#include "../processor/ProductInfo.h"
#include "../resources/EmbeddedResources.h"

namespace
{
    constexpr const char* pluginFormat = "Native";
    constexpr const char* buildWidth = "32bit";

    constexpr const char* webSiteHost = "www.tenvaro.com";
    constexpr const char* webSiteUrl = "https://www.tenvaro.com";

    constexpr int width = 640, height = 282;
    constexpr int margin = 24, lineHeight = 24;
    // The tops are 32 pixels apart and each line is 24 high, which leaves a gap of 8 between them.
    constexpr int productLineY = 24, noticeLineY = 56, webLinkY = 88;
    constexpr float textHeight = 15.0f;

    const juce::Colour panelColour (0xFFFFFFFF);
    const juce::Colour dialogBackgroundColour (0xFFF0F0F0);
    const juce::Colour editorTextColour (0xFF000000);
    const juce::Colour editorBackgroundColour (0x00000000);

    /** A centred line that cannot be edited. */
    std::unique_ptr<juce::Label> createLine (const juce::String& text)
    {
        auto label = std::make_unique<juce::Label> (juce::String(), text);
        label->setFont (TenvaroLookAndFeel::createFont (textHeight));
        label->setJustificationType (juce::Justification::centred);
        label->setEditable (false, false, false);

        // Black text on nothing, should the line ever be edited.
        label->setColour (juce::TextEditor::textColourId, editorTextColour);
        label->setColour (juce::TextEditor::backgroundColourId, editorBackgroundColour);
        return label;
    }
}

//==============================================================================
AboutDialog::AboutDialog()
{
    setAlwaysOnTop (true);

    productLabel = createLine (getProductLine());
    addAndMakeVisible (*productLabel);

    // The year is read once for each dialog, when it is built.
    noticeLabel = createLine (getNotice (juce::Time::getCurrentTime().getYear()));
    addAndMakeVisible (*noticeLabel);

    webLink = std::make_unique<juce::HyperlinkButton> (webSiteHost, juce::URL (webSiteUrl));
    addAndMakeVisible (*webLink);
    webLink->setFont (TenvaroLookAndFeel::createFont (textHeight), false, juce::Justification::centred);

    aboutImage = EmbeddedResources::getPicture (EmbeddedResources::Picture::about);

    // Must stay last: setSize() calls resized() at once, and that dereferences all three children.
    setSize (width, height);
}

AboutDialog::~AboutDialog() = default;

juce::String AboutDialog::getProductLine()
{
    return juce::String (productName) + " " + productVersion + " " + pluginFormat + " " + buildWidth;
}

juce::String AboutDialog::getNotice (int year)
{
    // The first character is outside ASCII, so its bytes are marked as UTF-8; a plain char literal
    // given to juce::String must be ASCII.
    return juce::String (juce::CharPointer_UTF8 ("\xc2\xa9 ")) + juce::String (year) + " " + makerName + ". All rights reserved.";
}

void AboutDialog::paint (juce::Graphics& g)
{
    g.fillAll (panelColour);

    // A picture that could not be decoded is a null image, which draws nothing.
    g.drawImageAt (aboutImage, margin, (getHeight() - aboutImage.getHeight()) / 2);
}

void AboutDialog::resized()
{
    // At a width of 640, half is 320: the children start at 320 + 12 = 332 and are 320 - 24 = 296
    // wide, so they end at 628, 12 pixels short of the right edge.
    const auto half = getWidth() / 2;

    productLabel->setBounds (half + margin / 2, productLineY, half - margin, lineHeight);
    noticeLabel->setBounds (half + margin / 2, noticeLineY, half - margin, lineHeight);
    webLink->setBounds (half + margin / 2, webLinkY, half - margin, lineHeight);
}

void AboutDialog::setUpDialog (juce::DialogWindow::LaunchOptions& options, juce::Component* centreAround)
{
    options.dialogTitle = "About";
    options.componentToCentreAround = centreAround;
    options.dialogBackgroundColour = dialogBackgroundColour;
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = false;
    options.resizable = false;
    options.useBottomRightCornerResizer = false;
}

void AboutDialog::showModal (juce::Component* centreAround)
{
    AboutDialog about;
    juce::DialogWindow::LaunchOptions options;
    setUpDialog (options, centreAround);
    // The content is a local object, so the window must not delete it; runModal() returns only
    // after the dialog has closed.
    options.content.setNonOwned (&about);
    options.runModal();
}

juce::DialogWindow* AboutDialog::launchAsync (juce::Component* centreAround)
{
    juce::DialogWindow::LaunchOptions options;
    setUpDialog (options, centreAround);
    // This function returns while the dialog is still open, so the content lives on the heap and
    // the window deletes it.
    options.content.setOwned (new AboutDialog());
    return options.launchAsync();
}
