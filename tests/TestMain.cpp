#include "support/HeadlessX11.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>

namespace
{
    // Tests reach no network but their own servers on 127.0.0.1: no proxy may stand between.
    void keepRequestsOnLoopback()
    {
        for (const auto* name : { "http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY" })
            unsetenv (name);

        setenv ("no_proxy", "127.0.0.1,localhost", 1);
        setenv ("NO_PROXY", "127.0.0.1,localhost", 1);
    }
}

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    keepRequestsOnLoopback();
    prepareX11ForTests();
    const juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
