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
  "tests/tenvaro-host    RenderCommandTest.cpp")

# Tests built for Windows but not run under wine64, by their CTest names.
set(tenvaro_tests_not_run_under_wine
  # a FIFO, /dev/zero and a link to it, each read in a forked child
  JucePluginState.SettingsAreReadOnlyFromRegularFilesOfAStatesSize
  BoundedFileReader.ReadsOnlyRegularFilesUpToTheBound
  DefaultsFileTest.OnlyARegularFileIsReadAndAnythingElseIsLeftInPlace
  # the file-size limit, which Windows does not have
  JucePluginState.AFailedSaveSaysSoAndLeavesTheEarlierFileIntact
  # a FIFO
  WavFileReader.ReadsFromAPipe)
