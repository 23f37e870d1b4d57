// The yardstick of the start-up benchmark: a bare Qt Quick Controls 1 window,
// made the way the program makes its windows (QApplication, QML compiled
// ahead of time into the resources).
#include <QApplication>
#include <QQmlApplicationEngine>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QQmlApplicationEngine engine(QUrl(QStringLiteral("qrc:/bare.qml")));
    return engine.rootObjects().isEmpty() ? 1 : app.exec();
}
