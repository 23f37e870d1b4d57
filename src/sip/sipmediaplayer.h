#pragma once

#include <QObject>
#include <QString>

#include <string>

namespace sipengine {
class Engine;
}

// One tone of one call: a WAV file on a sound stream of its own, so that it
// can ring on another device than the call audio. Lives on the GUI thread.
class sipMediaPlayer : public QObject {
    Q_OBJECT
public:
    sipMediaPlayer(sipengine::Engine* engine, const QString& name, int repeat, QObject* parent = nullptr);
    ~sipMediaPlayer() override;

    QString name() const { return m_name; }
    int toneId() const { return m_toneId; }
    int repeat() const { return m_repeat; }

    void createPlayer(const std::string& file, unsigned options = 0);
    void setDeviceIndex(int index);
    void play();
    // The engine played the last repetition (any thread): finished() follows
    // on the GUI thread.
    void onEof();
    // The engine is gone; nothing is left to stop.
    void detach() { m_engine = nullptr; }

signals:
    void finished();

private:
    sipengine::Engine* m_engine;
    QString m_name;
    std::string m_file;
    int m_deviceIndex = -1;
    int m_repeat;
    int m_toneId = -1;
};
