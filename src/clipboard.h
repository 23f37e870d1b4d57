#pragma once

#include <QObject>

class clipboard : public QObject {
    Q_OBJECT
public:
    explicit clipboard(QObject* parent = nullptr);
};
