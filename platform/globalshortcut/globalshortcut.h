#pragma once

#include <QKeySequence>
#include <QObject>

#include <memory>

// A system-wide hotkey. On X11 the key is grabbed on the root window through
// a connection of its own, with and without NumLock and CapsLock, so that the
// lock keys do not disable it. Under Wayland, or without an X display, it
// cannot grab and says so. Tests may emit activated() themselves.
class globalShortcut : public QObject {
    Q_OBJECT
public:
    explicit globalShortcut(QObject* parent = nullptr);
    ~globalShortcut() override;

    QKeySequence shortcut() const { return m_shortcut; }
    // Grabs the first key of the sequence in place of the previous one; an
    // empty sequence only releases. False when the key cannot be grabbed on
    // this desktop (Wayland, no X display, a key X does not know, or another
    // program holding it).
    bool setShortcut(const QKeySequence& shortcut);
    // Whether a key is grabbed now.
    bool isGrabbed() const;
    bool isEnabled() const { return m_enabled; }
    // A disabled shortcut keeps its grab but does not activate.
    void setEnabled(bool enabled);

    // Whether this desktop allows grabbing keys at all.
    static bool canGrab();

signals:
    void activated();

private:
    class x11Grab;
    friend class x11Grab;

    QKeySequence m_shortcut;
    bool m_enabled = true;
    std::unique_ptr<x11Grab> m_grab;
};
