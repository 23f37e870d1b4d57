// Runs the Qt Quick Tests of this folder against the real state holder, REST
// client and the other objects the shell sees, with the local service as the
// REST client's peer.
#include "accessfactory.h"
#include "qmlsetup.h"
#include "testhooks.h"

#include <QObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

class Setup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        qmlsetup::prepareApplication();
        qmlsetup::registerTypes();
        m_hooks.startService();
    }
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        // as the program's engine: images from the service carry the token and trust its CA
        static accessFactory factory;
        engine->setNetworkAccessManagerFactory(&factory);
        qmlsetup::setContextProperties(engine);
        m_hooks.setEngine(engine);
        engine->rootContext()->setContextProperty(QStringLiteral("testHooks"), &m_hooks);
    }

private:
    testHooks m_hooks;
};

QUICK_TEST_MAIN_WITH_SETUP(ravu_qml, Setup)

#include "tst_qml.moc"
