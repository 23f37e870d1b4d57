#include "headsetapi.h"

#include <QDebug>
#include <QThread>

AbstractHeadsetImplementation::AbstractHeadsetImplementation(QObject* parent)
    : QObject(parent), m_thread(new QThread)
{
}

AbstractHeadsetImplementation::~AbstractHeadsetImplementation()
{
    if (m_thread->isRunning()) {
        m_thread->quit();
        m_thread->wait();
    }
    delete m_thread;
}

HeadsetApi::HeadsetApi(QObject* parent) : QObject(parent)
{
    qRegisterMetaType<HeadsetIncomingCall>("HeadsetIncomingCall");
    qRegisterMetaType<HeadsetInCallAccepted>("HeadsetInCallAccepted");
    qRegisterMetaType<HeadsetInCallRejected>("HeadsetInCallRejected");
    qRegisterMetaType<HeadsetOutgoingCall>("HeadsetOutgoingCall");
    qRegisterMetaType<HeadsetOutCallAccepted>("HeadsetOutCallAccepted");
    qRegisterMetaType<HeadsetOutCallRejected>("HeadsetOutCallRejected");
    qRegisterMetaType<HeadsetMuteHeadset>("HeadsetMuteHeadset");
    qRegisterMetaType<HeadsetUnmuteHeadset>("HeadsetUnmuteHeadset");
    qDebug() << "HeadsetApi created";
}

HeadsetApi::~HeadsetApi()
{
    for (AbstractHeadsetImplementation* implementation : qAsConst(m_implementations)) {
        QThread* thread = implementation->thread();
        thread->quit();
        thread->wait();
    }
    // The drivers' threads have ended, so the drivers can go now.
    qDeleteAll(m_implementations);
    m_implementations.clear();
}

void HeadsetApi::addImplementation(AbstractHeadsetImplementation* implementation)
{
    if (!implementation || m_implementations.contains(implementation))
        return;
    m_implementations.append(implementation);
}

void HeadsetApi::init()
{
    qDebug() << "HeadsetApi::init";
    for (AbstractHeadsetImplementation* implementation : qAsConst(m_implementations)) {
        qDebug() << "run!";
        implementation->thread()->start(QThread::InheritPriority);
    }
}
