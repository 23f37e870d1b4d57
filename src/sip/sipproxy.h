#pragma once

#include <QObject>

// The softphone facade, seen by QML as "sip".
class sipProxy : public QObject {
    Q_OBJECT
public:
    static sipProxy* instance();

    void restart();
    void clean();
    Q_INVOKABLE void refreshAudioDevices();

private:
    sipProxy();
};
