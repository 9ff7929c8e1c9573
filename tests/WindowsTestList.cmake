# The tests that the Windows build leaves out, each with why; the README's list of
# what the system does not do names them too. Everything else is built for
# 64-bit Windows and runs under wine64.

# Test sources not built for Windows, as "<folder that builds them> <source>":
# their tests are about POSIX files and processes throughout.
set(tenvaro_sources_left_out_on_windows
  # links, permission bits, FIFOs, /dev/null, signals and fork; the writer's
  # Windows side is shown by SafeFileWriterFilesTest.cpp, which runs on both
  "tests/plugin          state/SafeFileWriterTest.cpp"
  # the shell's xdg-open found through PATH; Windows opens documents through its shell
  "tests/plugin          editor/DocumentOpenerTest.cpp"
  "tests/plugin          editor/HelpDocumentTest.cpp"
  # the X display and the font configuration that a headless render keeps away
  "tests/tenvaro-host    HeadlessEnvironmentTest.cpp"
  # links, permission bits, FIFOs, /dev/null and /dev/stdout, fork and signals;
  # the CI's Windows run renders through the module and directly and compares
  # the files with Linux's, and SafeFileWriterFilesTest.cpp shows the writer
  "tests/tenvaro-host    RenderCommandTest.cpp"
  # the C library's heap statistics (mallinfo2), which Windows' does not keep
  "tests/hostframework/entry    LongSessionModuleTest.cpp")

# Tests built for Windows but not run under wine64, by their CTest names.
set(tenvaro_tests_not_run_under_wine
  # a FIFO, /dev/zero and a link to it, each read in a forked child
  JucePluginState.SettingsAreReadOnlyFromRegularFilesOfAStatesSize
  BoundedFileReader.ReadsOnlyRegularFilesUpToTheBound
  DefaultsFileTest.OnlyARegularFileIsReadAndAnythingElseIsLeftInPlace
  # the file-size limit, which Windows does not have
  JucePluginState.AFailedSaveSaysSoAndLeavesTheEarlierFileIntact
  # a FIFO
  WavFileReader.ReadsFromAPipe
  # which thread waits on a lock, read from /proc
  JucePlugInProcessTest.TheRenderWaitsForTheProcessorsCallbackLock
  # JUCE keeps the per-user defaults file in the user's application data folder,
  # which Windows names itself, not in $HOME: the tests cannot give each run a
  # folder of its own, and what one saves as defaults another starts from
  DefaultsFileTest.OptionsAndKeysAreThoseThatStoredFilesHave
  DefaultsFileTest.AnUnwritableFolderMakesSaveAsDefaultsFail
  DefaultsFileTest.AnUnreadableFileIsLeftAsItIs
  DefaultsFileTest.FirstRunWritesTheFourKeysAndStartsFromZero
  DefaultsFileTest.StoredDefaultsStartANewInstanceButNotItsSets
  DefaultsFileTest.SaveAsDefaultsWritesAtOnceAndSurvivesOtherInstances
  DefaultsFileTest.FilesThatJuceCannotReadSafelyAreLeftAloneAndTheInstanceStartsEmpty
  SettingsMenuTest.SaveAsDefaultStoresTheThreeStepsAtOnceAndSaysSo
  InfoCommand.TheProductModuleShowsItsIdentityControlsAndChunks
  # JUCE built with MinGW (without DirectWrite) names a typeface made from memory
  # by its full name and gives it no style
  EmbeddedResources.FacesAreTheFourSourceSansProStyles
  TenvaroLookAndFeelTest.SourceSansProFontsGetTheEmbeddedFaceOfTheirStyle
  TenvaroLookAndFeelInstance.IsMadeAgainAfterDeletion
  # Help reads Windows' own registry, which the registry stand-in does not replace
  SettingsMenuTest.HelpOpensTheRecordedFileOrSaysWhichIsMissing
  SettingsMenuTest.TheRegistryKeyMatchesWithoutRegardToCase
  SettingsMenuTest.HelpFollowsWhatTheInstallStepRecordedInTheValuesFile
  # JUCE's Windows side reads the modifier keys from the system during a click, so
  # a test cannot hold Control down; and under wine the editor's texts follow a
  # host's change before the test turns the message loop
  JuceEditorTest.ControlAbClickCopiesTheCurrentSetIntoBothAndChangesNothing
  JuceEditorTest.TheTimerFollowsHostChangesUntilTheEngineHasTakenThem
  # Windows' own UTF-8 conversion replaces an ill-formed sequence with fewer
  # U+FFFD than the Linux side of the text stand-in does
  WideText.IllFormedInputComesOutWithReplacementCharacters
  # menus, the about box and a text editor do not get the keyboard focus they
  # need under wine's window manager
  TenvaroLookAndFeelTest.FocusedTextEditorHasATwoPixelOutline
  JuceEditorGuiTest.TheSettingsMenuOpensBelowItsButtonAndDismissingItChangesNothing
  JuceEditorGuiTest.TheHostMayCloseTheWindowWhileAMenuIsOpen
  JuceEditorGuiTest.ChoosingFromTheDitherMenuSetsTheValueAndTheButtonFollows
  JuceEditorGuiTest.AboutOpensFromTheSettingsMenuAndEscapeClosesIt
  ScreenshotCommandGuiTest.AnOpenMenuHangsBelowTheEditor
  ScreenshotCommandGuiTest.TheAboutBoxCoversTheEditor
  # the X display: its absence (env -u DISPLAY), the hosted window's capture from
  # the X server, and a resize by the X window system
  ScreenshotCommand.WindowsOfTheirOwnNeedADisplay
  ScreenshotCommandGuiTest.TheHostedViewShowsTheEditorInsideTheHostWindow
  ProductModuleViewTest.AnEditorResizeResizesTheHostWindowAndIsAnnouncedOnceNoButtonIsDown
  # passes, but its process then at times does not end under wine64 (it loads
  # and unloads the test module three times with a side-chain instance); not seen
  # on Linux, under the sanitizers or with the other module tests
  NativeRenderModuleTest.TheSideChainReachesTheProcessorAsTheInputAfterTheOthersWhateverTheHostsBlock)
