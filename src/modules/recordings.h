#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMediaPlayer>
#include <QObject>
#include <QVariant>

#include <climits>

#include "replyfence.h"

class listModel;
class recordItem;

// What the recordings and the voicemail modules share: the imported rows and
// their day-header view, paging, playback from the audio cache, saving and
// deleting.
class recordsModule : public QObject {
    Q_OBJECT
public:
    recordsModule(QObject* qmlRoot, QObject* parent, const QString& pageName, const QString& listName,
                  const QString& cachePrefix, bool pageIsNext);
    ~recordsModule() override;

    virtual void clean();

    listModel* view() const { return m_view; }
    const QList<recordItem*>& entries() const { return m_entries; }
    QMediaPlayer* player();
    QString currentId() const { return m_currentId; }
    bool loading() const { return m_loading; }
    int page() const { return m_pageNo; }
    int savedContentY() const { return m_savedContentY; }
    // The cache file of a row; empty when the row's id or the user's id must
    // not become part of a file name.
    QString cachePath(const QString& id) const;

signals:
    void restoreContentY(QVariant oldContentY);

public slots:
    void moduleReady();
    void loadNextData(int oldContentY);
    void searchTextChanged(const QString& text);
    virtual void removeAll() = 0;
    // Asks the service to delete a held entry; the row goes on its answer.
    void removeEntry(const QString& id);
    void playRequest(const QString& id);
    void stopRequest(const QString& id);
    void collapse(const QString& id);
    void downloadRequest(const QString& path, const QString& id);
    void positionChanged(qint64 pos);
    void stateChanged(QMediaPlayer::State state);
    void mediaStatusChanged(QMediaPlayer::MediaStatus status);
    void mediaPlayerError(QMediaPlayer::Error error);

protected:
    virtual void requestPage(int pageNo) = 0;
    virtual void requestAudio(const QString& path, const QString& id, bool mp3, bool autoplay) = 0;
    virtual void requestRemove(const QString& id) = 0;
    virtual QString todayText() const = 0;
    virtual uint entriesCount() const = 0;
    virtual void setEntriesCount(uint value) = 0;

    // Asks for the next page and counts it: recordings keep the page last
    // asked for, voicemails the one to ask for next.
    void sendNextPage();
    // False for a reply to a page asked for before the last clean().
    // False for a reply to a request sent before the last clean().
    bool takePageReply();
    // Imports the array, sets the total and the list's end, rebuilds.
    void pageReplied(const QJsonObject& reply, const QString& arrayKey);
    void audioReplied(const QByteArray& buff, const QString& id, const QString& path, bool autoplay);
    void rebuildView();
    recordItem* entryById(const QString& id) const;
    void setListEnd(bool end);
    bool pageHidden() const;
    qint64 playerDuration() const;
    virtual void importObject(const QJsonObject& object) = 0;
    // The service deleted the entry: the row goes, and its playback stops.
    void removeConfirmed(const QString& id);
    // Clearing: asked for, and answered (only an answer asked for since the
    // last clean() empties the list).
    void clearRequested() { m_clearPending = true; }
    bool takeClearReply();

    QObject* m_root;
    QObject* m_page = nullptr;
    QObject* m_list = nullptr;
    QMediaPlayer* m_player = nullptr;
    QString m_currentId;
    QString m_searchText;
    int m_pageNo = 0;
    bool m_loading = false;
    int m_savedContentY = INT_MIN;
    QList<recordItem*> m_entries;
    listModel* m_view;
    bool m_playWhenLoaded = false;

private:
    QString m_pageName;
    QString m_listName;
    QString m_cachePrefix;
    bool m_pageIsNext;
    // Replies to requests sent before the last clean() are dropped, whoever
    // asked for them (the directory asks for the first page).
    replyFence m_replies;
    // Playback downloads by id, with the clean() generation they were asked in.
    int m_generation = 0;
    QHash<QString, int> m_autoplayRequests;
    bool m_clearPending = false;
};

class recordings : public recordsModule {
    Q_OBJECT
public:
    recordings(QObject* qmlRoot, QObject* parent);

    void clean() override;

public slots:
    void removeAll() override;
    void browseRecordingsFinished(const QByteArray& buff);
    void recordingFinished(const QJsonObject& object);
    void downloadRecordingFinished(const QByteArray& buff, const QString& id, const QString& path, bool autoplay);
    void removeRecordingFinished(const QString& id);
    void clearRecordingsFinished();

protected:
    void requestPage(int pageNo) override;
    void requestAudio(const QString& path, const QString& id, bool mp3, bool autoplay) override;
    void requestRemove(const QString& id) override;
    QString todayText() const override;
    uint entriesCount() const override;
    void setEntriesCount(uint value) override;
    void importObject(const QJsonObject& object) override;
};
