// Runs the Qt Quick Tests of this folder against the real state holder, REST
// client and the other objects the shell sees.
#include "qmlsetup.h"

#include <QObject>
#include <QQmlEngine>
#include <QtQuickTest>

class Setup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        qmlsetup::prepareApplication();
        qmlsetup::registerTypes();
    }
    void qmlEngineAvailable(QQmlEngine* engine) { qmlsetup::setContextProperties(engine); }
};

QUICK_TEST_MAIN_WITH_SETUP(ravu_qml, Setup)

#include "tst_qml.moc"
