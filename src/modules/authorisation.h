#pragma once

#include <QObject>

class authorisation : public QObject {
    Q_OBJECT
public:
    authorisation(QObject* qmlRoot, QObject* parent);

    void clean();

signals:
    void authorisationFinished();
    void refreshTokenRenewFinished(bool success);

private:
    QObject* m_root;
};
