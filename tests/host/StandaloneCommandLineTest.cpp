// Runs the built standalone application where it has no display: it must say so and stop
// rather than crash, and answer --help and --version on the terminal.

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

namespace
{
    // One run of the program: how env(1) sets up its surroundings, what it is given, and the text
    // its output must contain. The strings in expectedOutput are substrings, checked one by one
    // and in no particular order.
    struct CommandLineCase
    {
        const char* what;
        juce::StringArray environment;  // arguments to env(1) before the program
        juce::StringArray arguments;
        bool succeeds;
        juce::StringArray expectedOutput;
    };

    // GoogleTest finds this by argument-dependent lookup and prints the description in place of
    // the struct's raw bytes.
    void PrintTo (const CommandLineCase& c, std::ostream* os) { *os << c.what; }

    // A display number with no X server behind it on this machine.
    juce::String absentDisplay()
    {
        // Probes upwards without a limit: if X997 and X998 exist, the result is ":999". It looks
        // only for the socket file and does not try to connect.
        for (int number = 997;; ++number)
            if (! juce::File ("/tmp/.X11-unix/X" + juce::String (number)).exists())
                return ":" + juce::String (number);
    }

    const juce::String noDisplay = "Talvenor cannot start: it needs an X display and none could be opened";
    const juce::String howToRun = "run it in a desktop session, or under a virtual display with: xvfb-run -a ";

    std::vector<CommandLineCase> cases()
    {
        // Looked up once, so the number put into the environment is the same one the expected
        // message quotes.
        const auto absent = absentDisplay();

        return {
            { "DISPLAY unset", { "-u", "DISPLAY" }, {}, false, { noDisplay, "(DISPLAY is not set)", howToRun } },
            { "DISPLAY empty", { "DISPLAY=" }, {}, false, { noDisplay, "(DISPLAY is not set)", howToRun } },
            { "DISPLAY at a display that does not exist", { "DISPLAY=" + absent }, {}, false,
              { noDisplay, "(DISPLAY is \"" + absent + "\")", howToRun } },
            { "--version without a display", { "-u", "DISPLAY" }, { "--version" }, true,
              { juce::String ("Talvenor ") + TALVENOR_VERSION + "\n" } },
            { "--help without a display", { "-u", "DISPLAY" }, { "--help" }, true,
              { "Usage: ", "--version", "xvfb-run -a" } },
            { "-h among other arguments", { "DISPLAY=" + absent }, { "extra", "-h" }, true, { "Usage: " } },
        };
    }

    class StandaloneCommandLine : public testing::TestWithParam<CommandLineCase> {};
}

TEST_P (StandaloneCommandLine, AnswersOnTheTerminalWithoutADisplay)
{
    const auto& c = GetParam();

    // Builds, for example, env -u DISPLAY <program> --version. Everything else in the environment
    // is inherited from the test.
    juce::StringArray command { "env" };
    command.addArray (c.environment);
    command.add (TALVENOR_STANDALONE_PATH);
    command.addArray (c.arguments);

    juce::ChildProcess app;
    ASSERT_TRUE (app.start (command));

    // The wait comes before the read because readAllProcessOutput reads until the pipe closes: a
    // program that hung would block the test there, with no time limit.
    if (! app.waitForProcessToFinish (10000))
    {
        app.kill();
        FAIL() << "still running after 10 s";
    }

    const auto output = app.readAllProcessOutput();
    const auto exitCode = app.getExitCode();

    // env replaces itself with the program, so this is the program's own exit code. If env cannot
    // run it, the code is 126 or 127, which fails both branches.
    if (c.succeeds)
        EXPECT_EQ (exitCode, 0u) << output;
    else
        EXPECT_EQ (exitCode, 1u) << output;  // neither a crash nor a success

    for (const auto& expected : c.expectedOutput)
        EXPECT_TRUE (output.contains (expected)) << "missing: " << expected << "\nin: " << output;

    // trim drops the final line break, so one that remains means a second line. ChildProcess
    // captures stderr along with stdout by default, so a stray warning fails this too.
    if (! c.succeeds)
        EXPECT_EQ (output.trim().indexOfChar ('\n'), -1) << "one sentence expected, got: " << output;
}

INSTANTIATE_TEST_SUITE_P (NoDisplay, StandaloneCommandLine, testing::ValuesIn (cases()),
                          [] (const testing::TestParamInfo<CommandLineCase>& paramInfo)
                          {
                              juce::String name;

                              // GoogleTest takes only letters, digits and underscores in a test
                              // name: "--help without a display" becomes
                              // "__help_without_a_display". Names must also be unique, so two
                              // descriptions may not differ in punctuation alone.
                              for (auto c : juce::String (paramInfo.param.what))
                                  name << (juce::CharacterFunctions::isLetterOrDigit (c) ? juce::String::charToString (c) : "_");

                              return name.toStdString();
                          });
