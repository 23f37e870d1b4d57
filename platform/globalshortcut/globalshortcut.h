#pragma once

#include <QKeySequence>
#include <QObject>

// A system-wide hotkey.
class globalShortcut : public QObject {
    Q_OBJECT
public:
    explicit globalShortcut(QObject* parent = nullptr);
    ~globalShortcut() override;

    QKeySequence shortcut() const { return m_shortcut; }
    // False when the key cannot be grabbed on this desktop.
    bool setShortcut(const QKeySequence& shortcut);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

signals:
    void activated();

private:
    QKeySequence m_shortcut;
    bool m_enabled = true;
};
