#include "HeadlessX11.h"

#include <X11/Xlib.h>

void prepareX11ForTests()
{
    XInitThreads();
    XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });
}
