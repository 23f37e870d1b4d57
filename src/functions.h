#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QString>

// Shared stateless helpers.
QByteArray randomId(int n);
QByteArray percentEncode(const QString& text);
QByteArray percentDecode(const QString& text);
QByteArray cleanNumber(const QString& text, bool allowStar, bool allowHash);
bool isDialString(const QString& text);

// True for ids that may become part of a file name: [A-Za-z0-9_-]+.
bool isSafeFileId(const QString& id);
// An id as one percent-encoded path segment of a REST path.
QString pathSegment(const QString& id);

QString iconPath(const QString& iconId);
QString iconUrl(const QString& iconId);
QString avatarUrl(const QString& userId, const QString& avatarId);
// "file://" + path for absolute paths, "file:///" + path for drive-letter ones.
QString fileUrlOf(const QString& path);

int jsonToInt(const QJsonValue& value);
QString jsonToString(const QJsonValue& value);

// The service's replies carry their scalars as JSON strings: any other type,
// or a missing key, reads as empty text, and as 0 where a number is needed.
QString jsonText(const QJsonObject& object, const QString& key);
int jsonTextToInt(const QJsonObject& object, const QString& key);
// Connects a QML object's signal to a slot or method when both exist; a
// missing object, signal or method is logged as a warning beginning with
// "QML connection missing:" that names the object and the signature, and
// nothing is connected. signal and method are SIGNAL()/SLOT() texts.
bool connectQml(QObject* sender, const char* signal, QObject* receiver, const char* method,
                Qt::ConnectionType type = Qt::UniqueConnection);

// The object of that name: the root itself or one of its descendants.
QObject* findQmlObject(QObject* root, const QString& name);
// A file or folder the program loads at run time, given by its path beside
// the program (as in the build folder). An installed program keeps it in a
// folder of its own under the library or data directory (installedFolder,
// relative to the program's folder); that copy is taken when its first path
// component exists there, else the one beside the program.
QString runtimeFilePath(const QString& programFolder, const QString& installedFolder, const QString& besideProgram);
// The installed folders of the program's libraries and of its data, relative
// to the program's folder.
QString installedLibraryFolder();
QString installedDataFolder();
// Where a headset maker's library or software is loaded from: the file the
// environment variable names, else its place under the installed library
// folder, else beside the program.
QString vendorLibraryPath(const char* variable, const QString& besideProgram);
// Fills the main window's message box for a notice with only an OK button
// (key -1); showing it is the caller's.
void setOkMessage(QObject* messageBox, const QString& header, const QString& content);

// The object or array of a reply body; empty when the body does not parse.
QJsonObject jsonObjectOf(const QByteArray& body);
QJsonArray jsonArrayOf(const QByteArray& body);

QString escapeHtml(const QString& text);
QString linkify(const QString& text);
bool splitCallerId(const QString& text, QString* name, QString* number);
