#pragma once

class QQmlEngine;
class QObject;

// What the program's start-up gives the QML before main.qml loads, made from
// the real objects: the QML types and the context properties.
namespace qmlsetup {

// Names and the state holder; call once the application object exists.
void prepareApplication();
void registerTypes();
// Context properties of the shell; the brand style is created in the engine.
void setContextProperties(QQmlEngine* engine);

} // namespace qmlsetup
