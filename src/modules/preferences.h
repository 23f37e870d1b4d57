#pragma once

#include "sshconnection.h"

#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

// The native side of the Preferences page: the automation list and its
// setting, the start-up entry, the restart after a language change, and the
// log upload.
class preferences : public QObject {
    Q_OBJECT
public:

    preferences(QObject* qmlRoot, QObject* parent);

    void clean();


    // The remote name of an upload by userId at time; empty when the id
    // cannot be part of a file name.
    static QString remoteLogPath(const QString& userId, const QDateTime& time);
    // The lines of the information file sent with the log.
    static QByteArray infoText();

    bool uploadRunning() const { return sshConnection != nullptr; }

private slots:
    void moduleReady();
    void launchOnStartupChanged();
    void restartRequest();
    void uploadLogsFileRequest();
    void addNewAutomationItem();
    void addSelectedAccount(int automationItemIndex, int accountIndex);
    void removeSelectedAccount(int automationItemIndex, const QString& accountId);
    void removeAutomationItem(int index);
    void updateAutomationItem(int index, const QVariant& vmap);
    void sftpConnected();
    void sftpConnectionError(QSsh::SshError err);
    void sftpChannelInitialized();
    void sftpChannelError(const QString& err);
    void sftpOpfinished(QSsh::SftpJobId job, const QString& error);

private:
    void saveAutomationList();
    void cleanupUpload();
    void showMessage(const QString& header, const QString& content);

    QObject* root;
    QObject* preferencesItem = nullptr;
    QObject* messageBoxWindow = nullptr;
    QString localZipPath;
    QString remotePath;
    QSharedPointer<QSsh::SftpChannel> sftpChannel;
    QSsh::SshConnection* sshConnection = nullptr;
};

// The start-up entry of the program under valueName: written or removed.
bool setLaunchOnStartupEntry(const QString& valueName);
bool removeLaunchOnStartupEntry(const QString& valueName);
