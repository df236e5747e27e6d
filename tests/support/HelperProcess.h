#pragma once

#include <juce_core/juce_core.h>

// A helper program of the tests, started with the test's environment (its HOME and
// XDG_CONFIG_HOME included) and killed if it still runs when this goes.
struct HelperProcess
{
    HelperProcess (const juce::String& program, juce::StringArray arguments)
    {
        arguments.insert (0, program);
        started = process.start (arguments);
    }

    ~HelperProcess()
    {
        if (process.isRunning())
            process.kill();
    }

    // The exit code, or -1 when it did not end within a minute.
    int finish()
    {
        if (! process.waitForProcessToFinish (60000))
            return -1;

        output = process.readAllProcessOutput();
        return (int) process.getExitCode();
    }

    // The exit code of a run to its end.
    static int run (const juce::String& program, juce::StringArray arguments)
    {
        HelperProcess helper (program, std::move (arguments));
        return helper.started ? helper.finish() : -1;
    }

    juce::ChildProcess process;
    bool started = false;
    juce::String output;
};
