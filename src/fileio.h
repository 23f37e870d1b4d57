#pragma once

#include <QObject>

class FileIO : public QObject {
    Q_OBJECT
public:
    explicit FileIO(QObject* parent = nullptr);
};
