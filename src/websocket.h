#pragma once

#include <QObject>

// The live event channel.
class websocket : public QObject {
    Q_OBJECT
public:
    explicit websocket(QObject* parent = nullptr);
};
