#include "XTestKeyboard.h"

#include "MessagePump.h"
#include "XTestConnection.h"

namespace
{
    constexpr unsigned long keysymF12 = 0xffc9;
}

struct XTestKeyboard::Connection
{
    void* display = nullptr;
    bool xtest = false;
};

XTestKeyboard::XTestKeyboard()
    : connection (std::make_unique<Connection>())
{
    connection->display = XTestConnection::open();
    connection->xtest = XTestConnection::hasXTest (connection->display);
}

XTestKeyboard::~XTestKeyboard()
{
    XTestConnection::close (connection->display);
}

bool XTestKeyboard::isAvailable() const
{
    return connection->display != nullptr && connection->xtest;
}

bool XTestKeyboard::focus (juce::Component& component)
{
    auto* peer = component.getPeer();

    if (! isAvailable() || peer == nullptr)
        return false;

    const auto window = (unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle();

    if (! pumpUntil ([&] { return XTestConnection::isViewable (connection->display, window); }))
        return false;

    XTestConnection::focus (connection->display, window);

    if (! component.hasKeyboardFocus (true))
        component.grabKeyboardFocus();

    return pumpUntil ([&] { return component.hasKeyboardFocus (true); });
}

void XTestKeyboard::press (unsigned long keysym)
{
    XTestConnection::key (connection->display, keysym, true);
}

void XTestKeyboard::release (unsigned long keysym)
{
    XTestConnection::key (connection->display, keysym, false);
}

void XTestKeyboard::type (unsigned long keysym, std::initializer_list<unsigned long> modifiers)
{
    for (auto m : modifiers)
        press (m);

    press (keysym);
    release (keysym);

    for (auto m : modifiers)
        release (m);
}

bool XTestKeyboard::settle (juce::Component& target)
{
    struct Marker : juce::KeyListener
    {
        bool keyPressed (const juce::KeyPress& key, juce::Component*) override
        {
            if (key.getKeyCode() != juce::KeyPress::F12Key)
                return false;

            arrived = true;
            return true;
        }

        bool arrived = false;
    };

    Marker marker;
    target.addKeyListener (&marker);
    type (keysymF12);
    XTestConnection::sync (connection->display);
    const auto arrived = pumpUntil ([&] { return marker.arrived; });
    target.removeKeyListener (&marker);
    return arrived;
}
