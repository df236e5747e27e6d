// Runs the built standalone application and checks that JUCE's shell restores the
// plug-in state from its settings file at start and stores it again when the window closes.

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{
    class XDisplay
    {
    public:
        // JUCE looks the close-window atoms up only if they exist when it starts, and a bare
        // X server without a window manager has not made them yet.
        XDisplay() : display (XOpenDisplay (nullptr))
        {
            if (display != nullptr)
            {
                protocols = XInternAtom (display, "WM_PROTOCOLS", False);
                deleteWindow = XInternAtom (display, "WM_DELETE_WINDOW", False);
                XSync (display, False);
            }
        }
        ~XDisplay() { if (display != nullptr) XCloseDisplay (display); }

        ::Display* get() const { return display; }

        // The first window below the root with the given title whose process has the given
        // home folder (other tests may run a standalone on the same display), or 0.
        ::Window findWindow (const char* title, const juce::String& home, ::Window parent = 0)
        {
            if (parent == 0)
                parent = DefaultRootWindow (display);

            ::Window root = 0, parentOfParent = 0, *children = nullptr;
            unsigned int count = 0;

            if (XQueryTree (display, parent, &root, &parentOfParent, &children, &count) == 0)
                return 0;

            ::Window found = 0;

            for (unsigned int i = 0; i < count && found == 0; ++i)
            {
                XTextProperty name {};

                // The title may be a UTF-8 string, which XFetchName does not return.
                if (XGetWMName (display, children[i], &name) != 0 && name.value != nullptr)
                {
                    if (juce::String::fromUTF8 ((const char*) name.value, (int) name.nitems) == title
                        && homeOfProcess (processOf (children[i])) == home)
                        found = children[i];

                    XFree (name.value);
                }

                if (found == 0)
                    found = findWindow (title, home, children[i]);
            }

            if (children != nullptr)
                XFree (children);

            return found;
        }

        long processOf (::Window window)
        {
            Atom type = 0;
            int format = 0;
            unsigned long count = 0, remaining = 0;
            unsigned char* data = nullptr;
            long pid = 0;

            if (XGetWindowProperty (display, window, XInternAtom (display, "_NET_WM_PID", False), 0, 1, False,
                                    XA_CARDINAL, &type, &format, &count, &remaining, &data) == Success
                && data != nullptr)
            {
                if (count == 1 && format == 32)
                    pid = *reinterpret_cast<long*> (data);

                XFree (data);
            }

            return pid;
        }

        static juce::String homeOfProcess (long pid)
        {
            if (pid <= 0)
                return {};

            juce::MemoryBlock environment;
            juce::File ("/proc/" + juce::String (pid) + "/environ").loadFileAsData (environment);
            const auto* text = static_cast<const char*> (environment.getData());

            // NUL-separated NAME=value entries.
            for (size_t start = 0; start < environment.getSize();)
            {
                const juce::String entry (text + start);

                if (entry.startsWith ("HOME="))
                    return entry.substring (5);

                start += (size_t) entry.getNumBytesAsUTF8() + 1;
            }

            return {};
        }

        // What a window manager sends when the user clicks the close button.
        void askToClose (::Window window)
        {
            XEvent event {};
            event.xclient.type = ClientMessage;
            event.xclient.window = window;
            event.xclient.message_type = protocols;
            event.xclient.format = 32;
            event.xclient.data.l[0] = (long) deleteWindow;
            event.xclient.data.l[1] = CurrentTime;
            XSendEvent (display, window, False, NoEventMask, &event);
            XFlush (display);
        }

    private:
        ::Display* display;
        Atom protocols = 0, deleteWindow = 0;
    };

    juce::PropertiesFile openSettings (const juce::File& file)
    {
        juce::PropertiesFile::Options options;
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        return juce::PropertiesFile (file, options);
    }

    // The shell may still replace its first window while it starts, so a close request can
    // land on a window that is already gone: ask again until the application quits. False
    // (and the process killed) if it never did.
    bool closeStandalone (XDisplay& x11, juce::ChildProcess& app, const juce::File& home)
    {
        for (int attempt = 0; attempt < 20 && app.isRunning(); ++attempt)
        {
            if (const auto current = x11.findWindow ("Talvenor", home.getFullPathName()))
                x11.askToClose (current);

            app.waitForProcessToFinish (1000);
        }

        if (! app.isRunning())
            return true;

        app.kill();
        return false;
    }
}

TEST (Standalone, RestoresItsSavedStateAndStoresItAgainOnClose)
{
    const TemporaryFolder temp { "TalvenorHome" };
    const auto& home = temp.getFolder();
    ASSERT_TRUE (home.isDirectory());
    const auto settingsFile = home.getChildFile (".config/Talvenor.settings");
    ASSERT_TRUE (settingsFile.getParentDirectory().createDirectory());

    {
        const auto state = juce::parseXML ("<PluginState version=\"1\"><Parameters>"
                                           "<PARAM id=\"gain\" value=\"-6.5\"/><PARAM id=\"dryWet\" value=\"40.0\"/>"
                                           "</Parameters><Display channelMode=\"2\" viewMode=\"1\"/></PluginState>");
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (*state, block);

        auto settings = openSettings (settingsFile);
        settings.setValue ("filterState", block.toBase64Encoding());
        ASSERT_TRUE (settings.saveIfNeeded());
    }

    XDisplay x11;
    ASSERT_NE (x11.get(), nullptr);

    juce::ChildProcess app;
    ASSERT_TRUE (app.start (juce::StringArray { "env",
                                                "HOME=" + home.getFullPathName(),
                                                "XDG_CONFIG_HOME=" + settingsFile.getParentDirectory().getFullPathName(),
                                                TALVENOR_STANDALONE_PATH }, 0));

    ::Window window = 0;

    for (int attempt = 0; attempt < 400 && window == 0 && app.isRunning(); ++attempt)
    {
        juce::Thread::sleep (50);
        window = x11.findWindow ("Talvenor", home.getFullPathName());
    }

    ASSERT_NE (window, 0u) << "the standalone's window did not appear";

    if (! closeStandalone (x11, app, home))
        FAIL() << "the standalone did not quit when its window was closed";

    auto settings = openSettings (settingsFile);
    juce::MemoryBlock block;
    ASSERT_TRUE (block.fromBase64Encoding (settings.getValue ("filterState")));
    const auto saved = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    ASSERT_NE (saved, nullptr);
    ASSERT_TRUE (saved->hasTagName ("PluginState"));

    const auto* parameters = saved->getChildByName ("Parameters");
    ASSERT_NE (parameters, nullptr);
    EXPECT_EQ (parameters->getNumChildElements(), 12);
    ASSERT_NE (parameters->getChildByAttribute ("id", "gain"), nullptr);
    EXPECT_DOUBLE_EQ (parameters->getChildByAttribute ("id", "gain")->getDoubleAttribute ("value"), -6.5);
    EXPECT_DOUBLE_EQ (parameters->getChildByAttribute ("id", "dryWet")->getDoubleAttribute ("value"), 40.0);
    EXPECT_DOUBLE_EQ (parameters->getChildByAttribute ("id", "transientLength")->getDoubleAttribute ("value"), 1.0);

    const auto* display = saved->getChildByName ("Display");
    ASSERT_NE (display, nullptr);
    EXPECT_EQ (display->getIntAttribute ("channelMode", -1), 2);
    EXPECT_EQ (display->getIntAttribute ("viewMode", -1), 1);
}

namespace
{
    // Runs the standalone with the editor size given in its per-user settings file and
    // returns the size its window settles at, frame included; (0, 0) if no window showed.
    std::pair<int, int> standaloneWindowSize (int editorWidth, int editorHeight)
    {
        const TemporaryFolder temp { "TalvenorHome" };
        const auto& home = temp.getFolder();
        const auto configFolder = home.getChildFile (".config");
        configFolder.getChildFile ("Cindervale/Talvenor").createDirectory();

        {
            auto own = openSettings (configFolder.getChildFile ("Cindervale/Talvenor/Talvenor.settings"));
            own.setValue ("editorWidth", editorWidth);
            own.setValue ("editorHeight", editorHeight);
            own.saveIfNeeded();

            // No muted-input notice above the editor.
            auto shell = openSettings (configFolder.getChildFile ("Talvenor.settings"));
            shell.setValue ("shouldMuteInput", false);
            shell.saveIfNeeded();
        }

        XDisplay x11;
        juce::ChildProcess app;

        if (x11.get() == nullptr
            || ! app.start (juce::StringArray { "env", "HOME=" + home.getFullPathName(),
                                                "XDG_CONFIG_HOME=" + configFolder.getFullPathName(),
                                                TALVENOR_STANDALONE_PATH }, 0))
            return {};

        std::pair<int, int> size, previous;
        int steady = 0;

        // The shell may resize its window while it starts: wait until the size holds. Before
        // the editor is in it the window is smaller than the editor's smallest size; a loaded
        // machine can keep it so for longer than the steady count.
        for (int attempt = 0; attempt < 400 && steady < 6 && app.isRunning(); ++attempt)
        {
            juce::Thread::sleep (50);
            XWindowAttributes attributes {};

            if (const auto window = x11.findWindow ("Talvenor", home.getFullPathName());
                window != 0 && XGetWindowAttributes (x11.get(), window, &attributes) != 0
                && attributes.width >= 1100 && attributes.height >= 600)
            {
                size = { attributes.width, attributes.height };
                steady = size == previous ? steady + 1 : 0;
                previous = size;
            }
        }

        closeStandalone (x11, app, home);
        return size;
    }
}

TEST (Standalone, OpensItsWindowAtTheSizeTheSettingsFileHolds)
{
    // The shell's frame adds the same margin to every size.
    const auto atDefault = standaloneWindowSize (1100, 600);
    ASSERT_GT (atDefault.first, 0) << "the standalone's window did not appear";

    struct { int width, height, expectedWidth, expectedHeight; } cases[] = {
        { 1500, 800, 1500, 800 },
        { 5000, 100, 2200, 600 },
    };

    for (const auto& c : cases)
    {
        const auto size = standaloneWindowSize (c.width, c.height);
        EXPECT_EQ (size.first - atDefault.first, c.expectedWidth - 1100) << c.width << " x " << c.height;
        EXPECT_EQ (size.second - atDefault.second, c.expectedHeight - 600) << c.width << " x " << c.height;
    }
}
