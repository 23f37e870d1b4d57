#include "sipmediaplayer.h"

#include "logcategories.h"
#include "sipengine.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMetaObject>

sipMediaPlayer::sipMediaPlayer(sipengine::Engine* engine, const QString& name, int repeat, QObject* parent)
    : QObject(parent), m_engine(engine), m_name(name), m_repeat(repeat)
{
    // Tones are started from the engine's thread too; finished() must be
    // delivered and the player deleted on the GUI thread.
    if (!parent && QCoreApplication::instance())
        moveToThread(QCoreApplication::instance()->thread());
}

sipMediaPlayer::~sipMediaPlayer()
{
    if (m_engine && m_toneId >= 0)
        m_engine->stopTone(m_toneId);
}

void sipMediaPlayer::createPlayer(const std::string& file, unsigned options)
{
    Q_UNUSED(options)
    const QFileInfo info(QString::fromStdString(file));
    if (!info.isFile() || !info.isReadable()) {
        qCCritical(lcSip) << "missing or unreadable:" << info.filePath() << "Unable to use WAV file.";
        return;
    }
    m_file = file;
}

void sipMediaPlayer::setDeviceIndex(int index)
{
    m_deviceIndex = index < 0 ? -1 : index;
}

void sipMediaPlayer::play()
{
    if (m_file.empty()) {
        qCCritical(lcSip) << "Tried to play a file without a port.";
        return;
    }
    if (!m_engine || m_toneId >= 0)
        return;
    m_toneId = m_engine->playTone(m_file, m_repeat, m_deviceIndex);
    if (m_toneId < 0)
        qCCritical(lcSip) << "device" << m_deviceIndex << "Unable to open sound device.";
}

void sipMediaPlayer::onEof()
{
    qCDebug(lcSip) << "EOF WAV!" << m_repeat;
    // The engine counts the repetitions; this is the end of the last one.
    m_repeat = 0;
    m_toneId = -1;
    QMetaObject::invokeMethod(this, &sipMediaPlayer::finished, Qt::QueuedConnection);
}
