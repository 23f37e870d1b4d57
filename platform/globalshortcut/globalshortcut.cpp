/*
 * Turns a key sequence into key grabs on the X root window, and key presses back into activated().
 * setShortcut() drops the old grab, asks canGrab(), opens the X connection when there is none yet
 * and hands the first key of the sequence to x11Grab::grab(), which maps it to key codes and X
 * modifier masks. Presses then arrive on that connection: its socket notifier runs readEvents(),
 * which compares them with the stored key codes and modifiers and queues the signal. The
 * connection stays open for later shortcuts.
 */
#include "globalshortcut.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QSocketNotifier>

#include <xcb/xcb.h>

#include <cstdlib>
#include <vector>

namespace {

Q_LOGGING_CATEGORY(lcShortcut, "globalshortcut")

// X11 keysyms of the keys Qt names by code; letters, digits and the other
// Latin-1 keys are their own keysyms.
struct keyPair {
    int qtKey;
    quint32 keysym;
};

const keyPair kKeys[] = {
    {Qt::Key_Escape, 0xff1b},    {Qt::Key_Tab, 0xff09},      {Qt::Key_Backtab, 0xfe20},
    {Qt::Key_Backspace, 0xff08}, {Qt::Key_Return, 0xff0d},   {Qt::Key_Enter, 0xff8d},
    {Qt::Key_Insert, 0xff63},    {Qt::Key_Delete, 0xffff},   {Qt::Key_Pause, 0xff13},
    {Qt::Key_Print, 0xff61},     {Qt::Key_Home, 0xff50},     {Qt::Key_End, 0xff57},
    {Qt::Key_Left, 0xff51},      {Qt::Key_Up, 0xff52},       {Qt::Key_Right, 0xff53},
    {Qt::Key_Down, 0xff54},      {Qt::Key_PageUp, 0xff55},   {Qt::Key_PageDown, 0xff56},
    {Qt::Key_Menu, 0xff67},      {Qt::Key_ScrollLock, 0xff14},
};

// The keypad's own keysyms, for a sequence with the keypad modifier.
const keyPair kKeypadKeys[] = {
    {Qt::Key_Enter, 0xff8d},    {Qt::Key_Return, 0xff8d}, {Qt::Key_Plus, 0xffab},   {Qt::Key_Minus, 0xffad},
    {Qt::Key_Asterisk, 0xffaa}, {Qt::Key_Slash, 0xffaf},  {Qt::Key_Comma, 0xffac},  {Qt::Key_Period, 0xffae},
    {Qt::Key_Home, 0xff95},     {Qt::Key_Left, 0xff96},   {Qt::Key_Up, 0xff97},     {Qt::Key_Right, 0xff98},
    {Qt::Key_Down, 0xff99},     {Qt::Key_PageUp, 0xff9a}, {Qt::Key_PageDown, 0xff9b}, {Qt::Key_End, 0xff9c},
    {Qt::Key_Insert, 0xff9e},   {Qt::Key_Delete, 0xff9f},
};

// The order matters: with the keypad modifier the keypad's keysyms are tried first, and a key not
// found there falls through to the general rules. Digit 5 gives 0xffb5 on the keypad and 0x35
// otherwise; F5 gives 0xffbe + 4 = 0xffc2.
quint32 keysymOf(int key, bool keypad)
{
    if (keypad) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return 0xffb0 + quint32(key - Qt::Key_0);
        for (const keyPair& pair : kKeypadKeys)
            if (pair.qtKey == key)
                return pair.keysym;
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        return 0xffbe + quint32(key - Qt::Key_F1);
    for (const keyPair& pair : kKeys)
        if (pair.qtKey == key)
            return pair.keysym;
    // Letters take the lower-case keysym, so Key_A (0x41) becomes 0x61, the one on the key's
    // unshifted level; Shift travels in the modifier mask instead.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return quint32(key - Qt::Key_A + 'a');
    if (key >= 0x20 && key <= 0xff)
        return quint32(key);
    // Zero means "no keysym": keycodesOf() answers it with an empty list, which makes grab() fail.
    return 0;
}

} // namespace

// The grab itself, on a connection of its own so that it works whatever
// platform plugin the application runs on.
class globalShortcut::x11Grab {
public:
    explicit x11Grab(globalShortcut* owner) : m_owner(owner)
    {
        m_connection = xcb_connect(nullptr, nullptr);
        // xcb_connect() returns an object even when it fails, so the error is asked for separately
        // and the object still has to be given to xcb_disconnect().
        if (xcb_connection_has_error(m_connection)) {
            xcb_disconnect(m_connection);
            m_connection = nullptr;
            return;
        }
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        m_notifier = new QSocketNotifier(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read, owner);
        QObject::connect(m_notifier, &QSocketNotifier::activated, owner, [this] { readEvents(); });
        // Needs the open connection and must come before the first grab(), because
        // lockCombinations() builds on this mask.
        m_numLockMask = findNumLockMask();
    }

    ~x11Grab()
    {
        // The notifier goes first: its lambda uses this object, and it watches the descriptor that
        // xcb_disconnect() closes. It is also a child of the owner, but m_grab is destroyed before
        // QObject deletes its children, so it is deleted only once.
        delete m_notifier;
        if (m_connection) {
            ungrab();
            xcb_disconnect(m_connection);
        }
    }

    bool connected() const { return m_connection != nullptr; }
    bool grabbed() const { return !m_keycodes.empty(); }

    bool grab(int key, Qt::KeyboardModifiers modifiers)
    {
        // Must run while m_modifiers still holds the old mask, since the release requests are
        // built from it.
        ungrab();
        const quint32 keysym = keysymOf(key, modifiers & Qt::KeypadModifier);
        std::vector<xcb_keycode_t> keycodes = keycodesOf(keysym);
        if (keycodes.empty()) {
            qCWarning(lcShortcut) << "No key code for" << QKeySequence(key | int(modifiers)).toString();
            return false;
        }
        // Ctrl+Shift, for example, becomes 4 | 1 = 5. Alt is taken to be Mod1 and Meta to be Mod4.
        m_modifiers = 0;
        if (modifiers & Qt::ShiftModifier)
            m_modifiers |= XCB_MOD_MASK_SHIFT;
        if (modifiers & Qt::ControlModifier)
            m_modifiers |= XCB_MOD_MASK_CONTROL;
        if (modifiers & Qt::AltModifier)
            m_modifiers |= XCB_MOD_MASK_1;
        if (modifiers & Qt::MetaModifier)
            m_modifiers |= XCB_MOD_MASK_4;

        bool ok = true;
        // All requests are sent before the first is checked, which saves a round trip for each.
        // One key code with four lock combinations makes four grabs.
        std::vector<xcb_void_cookie_t> cookies;
        for (xcb_keycode_t keycode : keycodes)
            for (uint16_t locks : lockCombinations())
                cookies.push_back(xcb_grab_key_checked(m_connection, 1, m_root, m_modifiers | locks, keycode,
                                                       XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        for (xcb_void_cookie_t cookie : cookies) {
            if (xcb_generic_error_t* error = xcb_request_check(m_connection, cookie)) {
                ok = false;
                std::free(error);
            }
        }
        // Stored before the result is looked at, because ungrab() walks this list to take back a
        // partly granted grab.
        m_keycodes = keycodes;
        if (!ok) {
            // Another program holds it: take back what was granted.
            qCWarning(lcShortcut) << "The key" << QKeySequence(key | int(modifiers)).toString()
                                  << "is grabbed by another program";
            ungrab();
        }
        xcb_flush(m_connection);
        // Waiting for the checks can move key events from the socket into xcb's own queue, where
        // the notifier would not see them, so they are read here.
        readEvents();
        return ok;
    }

    void ungrab()
    {
        for (xcb_keycode_t keycode : m_keycodes)
            for (uint16_t locks : lockCombinations())
                xcb_ungrab_key(m_connection, keycode, m_root, m_modifiers | locks);
        m_keycodes.clear();
        xcb_flush(m_connection);
    }

private:
    std::vector<uint16_t> lockCombinations() const
    {
        // X compares modifiers exactly, so each state of the lock keys needs a grab of its own.
        // With NumLock on 0x10 the list is 0, 0x02, 0x10, 0x12.
        std::vector<uint16_t> out{0, XCB_MOD_MASK_LOCK};
        if (m_numLockMask) {
            out.push_back(m_numLockMask);
            out.push_back(uint16_t(m_numLockMask | XCB_MOD_MASK_LOCK));
        }
        return out;
    }

    std::vector<xcb_keycode_t> keycodesOf(quint32 keysym) const
    {
        std::vector<xcb_keycode_t> out;
        // Unused slots of the keyboard table hold zero too, so searching for it would match keys
        // without a meaning.
        if (!keysym)
            return out;
        const xcb_setup_t* setup = xcb_get_setup(m_connection);
        const int first = setup->min_keycode;
        const int count = setup->max_keycode - setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
            m_connection, xcb_get_keyboard_mapping(m_connection, xcb_keycode_t(first), uint8_t(count)), nullptr);
        if (!reply)
            return out;
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
        const int perCode = reply->keysyms_per_keycode;
        for (int code = 0; code < count; ++code) {
            // Only the unshifted and shifted levels: a key that needs more
            // than Shift to type is not the key the user pressed.
            for (int level = 0; level < perCode && level < 2; ++level) {
                // The table holds perCode entries per key: with 7 of them and first = 8, code 16
                // is looked up at 112 and 113 and stands for key code 24. The break keeps a key
                // with the same keysym on both levels from being listed twice.
                if (syms[code * perCode + level] == keysym) {
                    out.push_back(xcb_keycode_t(first + code));
                    break;
                }
            }
        }
        std::free(reply);
        return out;
    }

    // Looks through the eight modifier rows for a key code that yields NumLock; row n stands for
    // bit 1 << n, so row 4 gives 0x10. Zero when no row has one or no reply came, and then only
    // CapsLock is allowed for.
    uint16_t findNumLockMask() const
    {
        const std::vector<xcb_keycode_t> numLock = keycodesOf(0xff7f);
        xcb_get_modifier_mapping_reply_t* reply =
            xcb_get_modifier_mapping_reply(m_connection, xcb_get_modifier_mapping(m_connection), nullptr);
        if (!reply)
            return 0;
        uint16_t mask = 0;
        const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(reply);
        const int perModifier = reply->keycodes_per_modifier;
        for (int modifier = 0; modifier < 8 && !mask; ++modifier)
            for (int i = 0; i < perModifier; ++i)
                for (xcb_keycode_t code : numLock)
                    if (code && codes[modifier * perModifier + i] == code)
                        mask = uint16_t(1u << modifier);
        std::free(reply);
        return mask;
    }

    // Empties xcb's queue. The signal is posted, not emitted, so that a slot calling setShortcut()
    // does not alter the grab in the middle of this loop.
    void readEvents()
    {
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            // The top bit only marks events sent by another client, so it is masked off before the
            // type is compared.
            const uint8_t type = event->response_type & 0x7f;
            if (type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE) {
                auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
                // Drops the lock bits, and with 0xff the mouse buttons and keyboard group above
                // them. Ctrl+Shift with both locks on arrives as 0x17 and leaves 5, which equals
                // m_modifiers.
                const uint16_t state = key->state & uint16_t(~(XCB_MOD_MASK_LOCK | m_numLockMask)) & 0xff;
                bool ours = state == m_modifiers;
                bool known = false;
                for (xcb_keycode_t code : m_keycodes)
                    known = known || code == key->detail;
                ours = ours && known;
                // A release counts whatever the modifiers are, since Ctrl may be let go before the
                // key itself.
                if (type == XCB_KEY_RELEASE) {
                    if (known)
                        m_lastRelease = key->time;
                } else if (ours && key->time != m_lastRelease) {
                    // A press stamped like the release before it is the
                    // keyboard's auto-repeat.
                    if (m_owner->m_enabled)
                        QMetaObject::invokeMethod(m_owner, &globalShortcut::activated, Qt::QueuedConnection);
                }
            }
            std::free(event);
        }
    }

    globalShortcut* m_owner;
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
    QSocketNotifier* m_notifier = nullptr;
    uint16_t m_numLockMask = 0;
    uint16_t m_modifiers = 0;
    // The key codes to release later; empty means that nothing is grabbed.
    std::vector<xcb_keycode_t> m_keycodes;
    xcb_timestamp_t m_lastRelease = 0;
};

globalShortcut::globalShortcut(QObject* parent) : QObject(parent) {}

// Defined here because unique_ptr needs the complete x11Grab to delete it.
globalShortcut::~globalShortcut() = default;

bool globalShortcut::canGrab()
{
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return false;
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    // An X server that Wayland runs for older programs sees only their keys.
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    return true;
}

bool globalShortcut::setShortcut(const QKeySequence& shortcut)
{
    // Kept even when the grab fails: shortcut() tells what was asked for, isGrabbed() whether it
    // is in force. The old key is released before any check, so a failure leaves no hotkey at all.
    m_shortcut = shortcut;
    if (m_grab)
        m_grab->ungrab();
    if (shortcut.isEmpty())
        return true;
    if (!canGrab()) {
        qCInfo(lcShortcut) << "This desktop does not let programs grab keys; no system-wide hotkey";
        return false;
    }
    if (!m_grab) {
        m_grab = std::make_unique<x11Grab>(this);
        if (!m_grab->connected()) {
            m_grab.reset();
            qCWarning(lcShortcut) << "No connection to the X display; no system-wide hotkey";
            return false;
        }
    }
    // Key and modifiers share one integer: Ctrl+Shift+A is 0x06000041, split into key 0x41 and
    // modifiers 0x06000000.
    const int combined = shortcut[0];
    return m_grab->grab(combined & ~int(Qt::KeyboardModifierMask),
                        Qt::KeyboardModifiers(combined & int(Qt::KeyboardModifierMask)));
}

bool globalShortcut::isGrabbed() const
{
    return m_grab && m_grab->grabbed();
}

void globalShortcut::setEnabled(bool enabled)
{
    // Read at the moment of each matching press, so an activation already queued still arrives
    // after disabling.
    m_enabled = enabled;
}
