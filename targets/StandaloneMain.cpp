// The standalone application's entry point. It answers --help and --version on the terminal
// and refuses to start without an X display, where JUCE would crash creating its window;
// otherwise it hands over to JUCE's standalone shell, with libjack's own messages silenced.

#include <juce_events/juce_events.h>

#include <X11/Xlib.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// Defined by JUCE's standalone shell: creates its application object.
juce::JUCEApplicationBase* juce_CreateApplication();

namespace
{
    bool isOption (const char* argument, const char* longName, const char* shortName)
    {
        return std::strcmp (argument, longName) == 0 || std::strcmp (argument, shortName) == 0;
    }

    void printHelp (const char* program)
    {
        std::printf ("Usage: %s [--help | --version]\n"
                     "\n"
                     "%s %s, a real-time audio analyser. Started without options, it opens its window\n"
                     "and the audio device chosen last (ALSA or JACK, under Options / Audio/MIDI Settings).\n"
                     "It needs an X display: a desktop session, or a virtual one from xvfb-run -a %s.\n"
                     "\n"
                     "  -h, --help     show this text and exit\n"
                     "  -v, --version  show the version and exit\n",
                     program, JucePlugin_Name, JucePlugin_VersionString, program);
    }

    bool canOpenDisplay()
    {
        auto* display = XOpenDisplay (nullptr);

        if (display == nullptr)
            return false;

        XCloseDisplay (display);
        return true;
    }

    // Where no JACK server runs, libjack says so on stderr each time JUCE looks for one; the
    // audio settings show it already (JACK then lists no devices).
    void quietenJack()
    {
        using SetHandler = void (*) (void (*) (const char*));

        if (auto* jack = dlopen ("libjack.so.0", RTLD_LAZY))
            for (auto* name : { "jack_set_error_function", "jack_set_info_function" })
                if (auto set = reinterpret_cast<SetHandler> (dlsym (jack, name)))
                    set ([] (const char*) {});
    }

    void printNoDisplay (const char* program)
    {
        const auto* name = std::getenv ("DISPLAY");
        const std::string reason = (name == nullptr || *name == 0) ? std::string ("DISPLAY is not set")
                                                                   : "DISPLAY is \"" + std::string (name) + "\"";

        std::fprintf (stderr,
                      "%s cannot start: it needs an X display and none could be opened (%s); "
                      "run it in a desktop session, or under a virtual display with: xvfb-run -a %s\n",
                      JucePlugin_Name, reason.c_str(), program);
    }
}

int main (int argc, char* argv[])
{
    const auto* program = argc > 0 ? argv[0] : JucePlugin_Name;

    for (int i = 1; i < argc; ++i)
    {
        if (isOption (argv[i], "--help", "-h"))
        {
            printHelp (program);
            return 0;
        }

        if (isOption (argv[i], "--version", "-v"))
        {
            std::printf ("%s %s\n", JucePlugin_Name, JucePlugin_VersionString);
            return 0;
        }
    }

    if (! canOpenDisplay())
    {
        printNoDisplay (program);
        return 1;
    }

    quietenJack();

    juce::JUCEApplicationBase::createInstance = &juce_CreateApplication;
    return juce::JUCEApplicationBase::main (argc, const_cast<const char**> (argv));
}
