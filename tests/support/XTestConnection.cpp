#include "XTestConnection.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace XTestConnection
{
    namespace
    {
        Display* asDisplay (void* display) { return static_cast<Display*> (display); }
    }

    void* open()
    {
        return XOpenDisplay (nullptr);
    }

    void close (void* display)
    {
        if (display == nullptr)
            return;

        focusPointerRoot (display);
        XCloseDisplay (asDisplay (display));
    }

    bool hasXTest (void* display)
    {
        int eventBase = 0, errorBase = 0, major = 0, minor = 0;
        return display != nullptr && XTestQueryExtension (asDisplay (display), &eventBase, &errorBase, &major, &minor) != 0;
    }

    bool isViewable (void* display, unsigned long window)
    {
        XWindowAttributes attributes {};
        return XGetWindowAttributes (asDisplay (display), (Window) window, &attributes) != 0
            && attributes.map_state == IsViewable;
    }

    void focus (void* display, unsigned long window)
    {
        XSetInputFocus (asDisplay (display), (Window) window, RevertToParent, CurrentTime);
        XSync (asDisplay (display), False);
    }

    void focusPointerRoot (void* display)
    {
        XSetInputFocus (asDisplay (display), PointerRoot, RevertToPointerRoot, CurrentTime);
        XSync (asDisplay (display), False);
    }

    void key (void* display, unsigned long keysym, bool down)
    {
        const auto code = XKeysymToKeycode (asDisplay (display), (KeySym) keysym);
        XTestFakeKeyEvent (asDisplay (display), code, down ? True : False, CurrentTime);
        XFlush (asDisplay (display));
    }

    void sync (void* display)
    {
        XSync (asDisplay (display), False);
    }
}
