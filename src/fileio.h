#pragma once

#include <QObject>
#include <QString>

// Reads and writes one text file for QML (the About window's attribution text).
class FileIO : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
public:
    explicit FileIO(QObject* parent = nullptr);

    QString source() const { return m_source; }

    // The whole file as UTF-8, up to the first NUL byte; empty on failure.
    Q_INVOKABLE QString read();
    // Replaces the file's content; false when there is no source or it cannot be opened.
    Q_INVOKABLE bool write(const QString& data);

public slots:
    void setSource(const QString& source);

signals:
    void sourceChanged(const QString& source);
    void error(const QString& msg);

private:
    QString m_source;
};
