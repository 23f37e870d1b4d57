/*
 * Turns text, JSON scalars, ids and relative paths into the forms other code needs, and looks up
 * and connects QML objects. Input that cannot be used mostly gives an empty result, 0, false or
 * null, so callers test the result. The public functions build on each other: icon and avatar URLs
 * pass through the id check, an existence test and fileUrlOf, and vendorLibraryPath falls back to
 * runtimeFilePath. Nothing is kept between calls except constant patterns built on first use. Icon
 * and avatar paths read the data path from core::instance(), and vendorLibraryPath asks
 * QCoreApplication for the program's folder.
 */
#include "functions.h"

#include <QCoreApplication>

#include <QJsonDocument>

#include "core.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrl>

// Draws each character independently from the global generator. A zero or negative n gives an
// empty id.
QByteArray randomId(int n)
{
    static const char alphabet[] = "0123456789abcdefghijklmnoprstuwxyz";
    QByteArray out;
    out.reserve(qMax(0, n));
    // The bound must equal the alphabet's length: 10 digits and 24 letters (no q or v) make 34, so
    // the index runs from 0 to 33 and never reaches the terminating zero.
    for (int i = 0; i < n; ++i)
        out.append(alphabet[QRandomGenerator::global()->bounded(34)]);
    return out;
}

// Works on the UTF-8 bytes, so one character can become several escapes: "é" gives "%C3%A9".
// Letters, digits and "-._~" stay as they are.
QByteArray percentEncode(const QString& text)
{
    return text.toUtf8().toPercentEncoding(QByteArray(), QByteArray(), '%');
}

namespace {
// The value 0 to 15 of a hexadecimal digit in either case, or -1, which percentDecode takes as
// "not an escape".
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
} // namespace

QByteArray percentDecode(const QString& text)
{
    // Only a "%" followed by two hexadecimal digits is decoded; anything else
    // ("100%", "%zz") stays as it is.
    const QByteArray in = text.toUtf8();
    QByteArray out;
    out.reserve(in.size());
    for (int i = 0; i < in.size(); ++i) {
        // Both digits must lie inside the text: in "%41" the size is 3 and i + 2 is 2, so it is
        // decoded to 4 * 16 + 1 = 65, "A". In "%4" the test fails and the bytes are copied.
        if (in.at(i) == '%' && i + 2 < in.size()) {
            const int high = hexValue(in.at(i + 1));
            const int low = hexValue(in.at(i + 2));
            if (high >= 0 && low >= 0) {
                out.append(char(high * 16 + low));
                i += 2;
                continue;
            }
        }
        out.append(in.at(i));
    }
    return out;
}

// Reduces a number or a URI to what can be dialled: "tel:+49 30" loses its scheme, becomes "0049
// 30" and ends as "004930". Star and hash survive only when the caller allows them.
QByteArray cleanNumber(const QString& text, bool allowStar, bool allowHash)
{
    if (text.isEmpty())
        return QByteArray();
    QByteArray bytes = text.trimmed().toUtf8();
    const int colon = bytes.indexOf(':');
    // A colon at the very end has nothing after it, so the text before it is kept.
    if (colon >= 0 && colon + 1 < bytes.size())
        bytes = bytes.mid(colon + 1);
    // This must come before the filter below, which drops a plus sign and would lose the
    // international prefix.
    if (bytes.startsWith('+'))
        bytes.replace(0, 1, "00");
    QByteArray out;
    out.reserve(bytes.size());
    for (char c : qAsConst(bytes)) {
        if ((c >= '0' && c <= '9') || (allowStar && c == '*') || (allowHash && c == '#'))
            out.append(c);
    }
    return out;
}

// A plus sign is accepted only in front and needs at least one character after it; empty text is
// refused.
bool isDialString(const QString& text)
{
    // Anchored to the whole text: a plain "$" would also accept a trailing line feed.
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral("\\+?[0-9\\*\\#]+")));
    return pattern.match(text).hasMatch();
}

// Dots and slashes do not match, so an id such as "../x" cannot lead to another folder. Empty text
// fails too.
bool isSafeFileId(const QString& id)
{
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9_-]+")));
    return pattern.match(id).hasMatch();
}

// A slash is encoded as well, so "a/b" becomes "a%2Fb" and stays one segment. The encoded result
// is pure ASCII, which makes the Latin-1 conversion lossless.
QString pathSegment(const QString& id)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(id));
}

QString fileUrlOf(const QString& path)
{
    if (path.startsWith(QLatin1Char('/')))
        return QStringLiteral("file://") + path;
    return QStringLiteral("file:///") + path;
}

QString iconPath(const QString& iconId)
{
    return core::instance()->dataPath() + QStringLiteral("/data/icon") + iconId + QStringLiteral(".svg");
}

// Empty both for a refused id and for a file that does not exist; the id is checked before it
// enters a path.
QString iconUrl(const QString& iconId)
{
    if (!isSafeFileId(iconId))
        return QString();
    const QString path = iconPath(iconId);
    return QFileInfo::exists(path) ? fileUrlOf(path) : QString();
}

QString avatarUrl(const QString& userId, const QString& avatarId)
{
    if (!isSafeFileId(userId) || !isSafeFileId(avatarId))
        return QString();
    const QString path =
        core::instance()->dataPath() + QStringLiteral("/data/") + userId + QStringLiteral("/avatar") + avatarId;
    return QFileInfo::exists(path) ? fileUrlOf(path) : QString();
}

// Accepts a number or a decimal string. Text that is not wholly a number, such as "12a", gives 0,
// and so does a fractional JSON number.
int jsonToInt(const QJsonValue& value)
{
    if (value.isString()) {
        bool ok = false;
        const int n = value.toString().toInt(&ok, 10);
        return ok ? n : 0;
    }
    return value.toInt(0);
}

QString jsonToString(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 6);
    // Reached for null, booleans, arrays, objects and undefined values, none of which is a number,
    // so the result is "0".
    return QString::number(value.toInt(0));
}

QString jsonText(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? value.toString() : QString();
}

// Unlike jsonToInt, a real JSON number reads as 0 here, because jsonText passes on strings only.
int jsonTextToInt(const QJsonObject& object, const QString& key)
{
    bool ok = false;
    const int n = jsonText(object, key).toInt(&ok, 10);
    return ok ? n : 0;
}

namespace {

// "objectName (Class)" of a QML object, so that a missing name points at the file.
QString describeObject(const QObject* object)
{
    if (!object)
        return QStringLiteral("(no object)");
    const QString name = object->objectName();
    const QString type = QString::fromLatin1(object->metaObject()->className());
    return name.isEmpty() ? type : QStringLiteral("\"%1\" (%2)").arg(name, type);
}

} // namespace

bool connectQml(QObject* sender, const char* signal, QObject* receiver, const char* method, Qt::ConnectionType type)
{
    // SIGNAL()/SLOT() texts carry a one-digit code before the signature.
    const QByteArray signalSignature = QMetaObject::normalizedSignature(signal + 1);
    const QByteArray methodSignature = QMetaObject::normalizedSignature(method + 1);
    // Must precede the lookups below, which dereference both objects; describeObject copes with a
    // null one.
    if (!sender || !receiver) {
        qWarning().noquote() << "QML connection missing:" << describeObject(sender) << "signal"
                             << QString::fromLatin1(signalSignature) << "to" << describeObject(receiver) << "method"
                             << QString::fromLatin1(methodSignature) << "- an object was not found";
        return false;
    }
    if (sender->metaObject()->indexOfSignal(signalSignature.constData()) < 0) {
        qWarning().noquote() << "QML connection missing:" << describeObject(sender) << "has no signal"
                             << QString::fromLatin1(signalSignature);
        return false;
    }
    if (receiver->metaObject()->indexOfMethod(methodSignature.constData()) < 0) {
        qWarning().noquote() << "QML connection missing:" << describeObject(receiver) << "has no method"
                             << QString::fromLatin1(methodSignature);
        return false;
    }
    // Takes the original texts, since connect needs the leading code digit. With the default
    // unique type, repeating an existing connection returns false without a warning from here.
    return bool(QObject::connect(sender, signal, receiver, method, type));
}

QObject* findQmlObject(QObject* root, const QString& name)
{
    if (!root)
        return nullptr;
    // findChild searches descendants only, so the root is compared separately.
    if (root->objectName() == name)
        return root;
    return root->findChild<QObject*>(name);
}

QString runtimeFilePath(const QString& programFolder, const QString& installedFolder, const QString& besideProgram)
{
    const QString top = besideProgram.section(QLatin1Char('/'), 0, 0);
    const QString installedRoot = programFolder + QLatin1Char('/') + installedFolder + QLatin1Char('/');
    // Only the first component is tested: for "plugins/a.so" an existing installed "plugins"
    // folder decides, even if a.so is absent from it.
    if (!installedFolder.isEmpty() && !top.isEmpty() && QFileInfo::exists(installedRoot + top))
        return QDir::cleanPath(installedRoot + besideProgram);
    return programFolder + QLatin1Char('/') + besideProgram;
}

QString installedLibraryFolder()
{
    return QStringLiteral(RAVU_INSTALLED_LIBRARY_FOLDER);
}

QString installedDataFolder()
{
    return QStringLiteral(RAVU_INSTALLED_DATA_FOLDER);
}

QString vendorLibraryPath(const char* variable, const QString& besideProgram)
{
    const QString configured = qEnvironmentVariable(variable);
    // An empty variable counts as unset. A configured path is returned without checking that it
    // exists.
    if (!configured.isEmpty())
        return configured;
    return runtimeFilePath(QCoreApplication::applicationDirPath(), installedLibraryFolder(), besideProgram);
}

void setOkMessage(QObject* messageBox, const QString& header, const QString& content)
{
    if (!messageBox)
        return;
    messageBox->setProperty("header", header);
    messageBox->setProperty("content", content);
    messageBox->setProperty("key", -1);
    messageBox->setProperty("cancelButtonVisible", false);
}

// A body that parses but holds an array at the top also gives an empty object; jsonArrayOf mirrors
// this.
QJsonObject jsonObjectOf(const QByteArray& body)
{
    return QJsonDocument::fromJson(body).object();
}

QJsonArray jsonArrayOf(const QByteArray& body)
{
    return QJsonDocument::fromJson(body).array();
}

QString escapeHtml(const QString& text)
{
    // The ampersand goes first so that the entities written below stay intact.
    QString out = text;
    out.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    out.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    out.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    // Comes after the angle brackets are replaced, otherwise the tag written here would be escaped
    // itself.
    out.replace(QLatin1Char('\n'), QStringLiteral("<br/>"));
    out.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
    out.replace(QLatin1Char('\''), QStringLiteral("&#39;"));
    return out;
}

QString linkify(const QString& text)
{
    // Only http, https, ftp and mail links become anchors; any other scheme
    // stays text.
    static const QRegularExpression pattern(QStringLiteral("\\b(((\\S+)?)(@|mailto\\:|(ht|f)tp(s?)\\://)\\S+)\\b"));
    static const QRegularExpression allowed(
        QStringLiteral("^(https?://|ftp://|mailto:)[^\\s<>\"']+$|^[^\\s:/<>\"']+@[^\\s:/<>\"']+$"));
    QString out = text;
    int from = 0;
    while (from < out.size()) {
        const QRegularExpressionMatch m = pattern.match(out, from);
        if (!m.hasMatch())
            break;
        const QString token = m.captured(0);
        if (!allowed.match(token).hasMatch()) {
            from = m.capturedEnd(0);
            continue;
        }
        QString href = token;
        if (!token.contains(QLatin1Char(':')))
            href = QStringLiteral("mailto:") + token;
        // Both values go in with one arg call; chained calls would treat a "%2" inside a URL's
        // "%20" as a placeholder.
        const QString anchor = QStringLiteral("<a href='%1' target='_blank'>%2</a>").arg(href, token);
        out.replace(m.capturedStart(0), m.capturedLength(0), anchor);
        // Continues behind the inserted anchor, so the address inside it is not linked again.
        from = m.capturedStart(0) + anchor.size();
    }
    return out;
}

// From "Ann" in quotes followed by <12> it takes Ann and 12. A missing or unclosed pair leaves its
// output untouched, and the result is true regardless, so callers preset both. Either pointer may
// be null.
bool splitCallerId(const QString& text, QString* name, QString* number)
{
    const int q1 = text.indexOf(QLatin1Char('"'));
    if (q1 >= 0) {
        const int q2 = text.indexOf(QLatin1Char('"'), q1 + 1);
        if (q2 >= 0 && name)
            *name = text.mid(q1 + 1, q2 - q1 - 1);
    }
    const int a1 = text.indexOf(QLatin1Char('<'));
    if (a1 >= 0) {
        const int a2 = text.indexOf(QLatin1Char('>'), a1 + 1);
        if (a2 >= 0 && number)
            *number = text.mid(a1 + 1, a2 - a1 - 1);
    }
    return true;
}
