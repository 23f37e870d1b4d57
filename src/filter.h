#pragma once

#include <QObject>

// Application-wide event filter: local hotkeys and pop-up closing.
class filter : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool capturing READ capturing WRITE setCapturing NOTIFY capturingChanged)
public:
    explicit filter(QObject* parent = nullptr);

    bool capturing() const { return m_capturing; }
    void setCapturing(bool capturing);

signals:
    void capturingChanged();
    void sequencePressed(QObject* object, const QString& keySequence);

private:
    bool m_capturing = false;
};
