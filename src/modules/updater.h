#pragma once

#include <QFileInfo>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

// One installer of a published version, as the update portal lists it.
struct updateInfo {
    QString platform;
    QString version;
    QString branch;
    QString sha1;
    QString url;
    int length = 0;
};

struct skippedUpdate {
    QString version;
    QString branch;
};

// Is a newer than b: dotted parts compared as base-10 numbers (a part that
// is no number counts 0), then the longer version wins.
bool isNewerVersion(const QString& a, const QString& b);
bool newerVersionFirst(const updateInfo& first, const updateInfo& second);

// One release-note line as HTML: its text escaped, its <a href> links kept
// only when they lead to http, https, ftp or mailto addresses.
QString releaseNoteHtml(const QString& line);

// The file name an installer address is saved under: its last path
// component, or empty when that could leave the Downloads folder.
QString installerFileName(const QString& url);

// Keeps the installed client current: the portal's manifest, the release
// notes, the installer download with its SHA-1 check, and the installer start.
class updater : public QObject {
    Q_OBJECT
public:
    updater(QObject* qmlRoot, QObject* parent);

    // The updater keeps no per-user state: nothing to empty.
    void clean();

    void loadSkippedUpdates();
    bool isUpdateSkipped(const QString& version, const QString& branch) const;
    bool validateFile(const QFileInfo& file, const QString& sha1) const;

    // The skipped list in its stored form, before percent-encoding.
    static QString skippedText(const QList<skippedUpdate>& list);

private slots:
    void updatesCheckingFinished(QByteArray reply, QString branch, bool forced);
    void releaseNotesFinished(QByteArray reply, QString branch, bool showUpdateWindow);
    void updateDownloadFinished(QString branch, QString version, QString fileName);
    void downloadingUpdateProgress(qlonglong bytesReceived);
    void skipNewestVersion();
    void installUpdate();
    void cancelUpdate();
    void installDownloadedVersionConfirmed();
    void speedTimerTimeout();

private:
    bool windowsRunDetach(const QFileInfo& file);
    void showMessage(const QString& header, const QString& content);

    QObject* root;
    QObject* updateWindow = nullptr;
    QObject* downloadUpdateProgressWindow = nullptr;
    QObject* updateConfirmationWindow = nullptr;
    QObject* messageBoxWindow = nullptr;
    qint64 downloadStart = 0;
    quint32 bytesReceived = 0;
    QTimer speedTimer;
    QList<skippedUpdate> skippedList;
    updateInfo current;
    updateInfo newest;
    QFileInfo downloadedFile;
    // A cancel only means something while a transfer is running.
    bool downloading = false;
};
