#pragma once

#include <QObject>
#include <QString>

class QKeyEvent;

// Application-wide event filter: reports mouse events and key sequences to
// QML, runs the local hotkeys on the current call tab, and dials the marked
// text of a mark-to-dial.
class filter : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool capturing READ capturing WRITE setCapturing NOTIFY capturingChanged)
    Q_PROPERTY(bool hotkeysEnabled READ hotkeysEnabled WRITE setHotkeysEnabled NOTIFY hotkeysEnabledChanged)
public:
    explicit filter(QObject* parent = nullptr);

    bool capturing() const { return m_capturing; }
    void setCapturing(bool capturing);
    bool hotkeysEnabled() const { return m_hotkeysEnabled; }
    void setHotkeysEnabled(bool enabled);

    // The text a key event stands for, as the hotkey preferences store it.
    static QString keyText(const QKeyEvent* event);

    bool eventFilter(QObject* object, QEvent* event) override;

public slots:
    void checkClipboardContent();

signals:
    void sequencePressed(QObject* object, const QString& keySequence);
    void sequenceReleased(QObject* object, const QString& keySequence);
    void mousePressed(QObject* object, int mouseX, int mouseY);
    void mouseReleased(QObject* object, int mouseX, int mouseY);
    void mouseMoved(QObject* object, int mouseX, int mouseY);
    void capturingChanged();
    void hotkeysEnabledChanged();
    void clearSearchBar();
    void fullscreenRequest();
    // Never emitted; the search bar's QML handles it.
    void markToDial(const QString& number);

private:
    bool handleHotkey(const QString& keyText, bool press, bool act);

    bool m_tabHeld = false;
    bool m_capturing = false;
    bool m_hotkeysEnabled = false;
};
