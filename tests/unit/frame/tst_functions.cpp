/*
 * Checks free helper functions for text, numbers, file paths, URLs and signal connections against
 * literal expectations. Most tests are tables: a slot ending in _data fills named rows, and Qt
 * Test runs the slot without the suffix once per row to fetch the columns and compare. The setup
 * slot runs first and points the data folder into a temporary directory, where the icon and avatar
 * tests create their files. The helpers are called with a leading :: because test slots carry the
 * same names and would hide them. The connection test briefly swaps the Qt message handler to
 * catch warnings.
 */
#include "core.h"
#include "functions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A QML page as the modules meet it: a named object with one signal and one slot.
class pageObject : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Counts the runs of refresh(), so connectQml() can tell from the receiving object whether a
    // connection really delivers.
    int calls = 0;
signals:
    // Carries an argument that refresh() does not take. Qt lets a slot accept fewer arguments than
    // the signal sends, so the two still form a valid pair.
    void clicked(QString id);
public slots:
    void refresh() { ++calls; }
};

// Lives outside the test class because a Qt message handler is a plain function pointer and cannot
// carry state of its own.
QStringList capturedWarnings;
// While installed, this replaces the normal output: warnings go to the list, and messages of other
// types are dropped without being printed.
void captureWarning(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg)
        capturedWarnings.append(message);
}

} // namespace

class tst_functions : public QObject {
    Q_OBJECT
private slots:
    // Qt Test knows this name and runs it before the first test. If it fails, the tests are not
    // run at all.
    void initTestCase();
    void randomId();
    // Tables and tests are found through the meta-object by name, so both must stay private slots
    // and the suffix must match exactly.
    void percentEncode_data();
    void percentEncode();
    void percentDecode_data();
    void percentDecode();
    void cleanNumber_data();
    void cleanNumber();
    void isDialString_data();
    void isDialString();
    void isSafeFileId_data();
    void isSafeFileId();
    void pathSegment_data();
    void pathSegment();
    void fileUrlOf();
    void iconUrl();
    void avatarUrl();
    void unsafeIdsGiveNoUrl_data();
    void unsafeIdsGiveNoUrl();
    void jsonToInt_data();
    void jsonToInt();
    void jsonToString_data();
    void jsonToString();
    void escapeHtml_data();
    void escapeHtml();
    void linkify_data();
    void linkify();
    void chatText_data();
    void chatText();
    void splitCallerId_data();
    void splitCallerId();
    void runtimeFilePath_data();
    void runtimeFilePath();
    void connectQml_data();
    void connectQml();

private:
    // A member, so that the folder outlives all test slots; its destructor deletes the folder with
    // whatever the tests left in it.
    QTemporaryDir m_home;
};

void tst_functions::initTestCase()
{
    QVERIFY(m_home.isValid());
    // The variable and the two application names below feed the data path, so they are set before
    // the first call to core::instance() here. encodeName() gives the bytes of the local file name
    // encoding, which qputenv() needs.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.path()));
    QCoreApplication::setOrganizationName("marovel");
    QCoreApplication::setApplicationName("Talvora");
    // Proves that the data path lies inside the temporary folder before any test writes there. A
    // mismatch stops the run, so no real user data can be touched.
    QCOMPARE(core::instance()->dataPath(), m_home.path() + "/marovel/Talvora");
    // QFile does not create missing parent folders, and iconUrl() writes straight into this one.
    QVERIFY(QDir().mkpath(core::instance()->dataPath() + "/data"));
}

void tst_functions::randomId()
{
    // Ten digits and 24 letters: q and v are not among them. The size check below guards this
    // literal against a slip of the keyboard.
    const QByteArray alphabet("0123456789abcdefghijklmnoprstuwxyz");
    QCOMPARE(alphabet.size(), 34);
    QSet<char> seen;
    for (int i = 0; i < 200; ++i) {
        // With even draws, a given character stays unseen in 200 * 16 draws with a chance of
        // (33/34)^3200, less than 10^-41, so the check for all 34 does not fail by accident.
        const QByteArray id = ::randomId(16);
        QCOMPARE(id.size(), 16);
        for (char c : id) {
            QVERIFY2(alphabet.contains(c), id.constData());
            seen.insert(c);
        }
    }
    // 3200 draws reach every character of the alphabet and only those.
    QCOMPARE(seen.size(), 34);
    // Zero and negative lengths both give an empty id instead of an error.
    QVERIFY(::randomId(0).isEmpty());
    QVERIFY(::randomId(-3).isEmpty());
}

void tst_functions::percentEncode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("encoded");
    QTest::newRow("blank and ampersand") << "a b&c" << QByteArray("a%20b%26c");
    // The letter is encoded by its UTF-8 bytes, C3 and A5, each with its own escape in upper-case
    // hex.
    QTest::newRow("non-ASCII") << QString::fromUtf8("å") << QByteArray("%C3%A5");
    QTest::newRow("unreserved stay") << "AZaz09-._~" << QByteArray("AZaz09-._~");
    // The percent sign must be escaped as well. Left alone, a text such as "%41" would come back
    // from decoding as "A".
    QTest::newRow("reserved go") << "/?#=+%" << QByteArray("%2F%3F%23%3D%2B%25");
    QTest::newRow("empty") << "" << QByteArray();
}

void tst_functions::percentEncode()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, encoded);
    QCOMPARE(::percentEncode(text), encoded);
    // Round trip: decoding returns bytes, which are read as UTF-8 to get the text back.
    // fromLatin1() is enough for the encoded form because it is pure ASCII.
    QCOMPARE(QString::fromUtf8(::percentDecode(QString::fromLatin1(encoded))), text);
}

void tst_functions::percentDecode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("decoded");
    // An escape takes exactly two hex digits: %2B becomes the plus, and the 48 after it is plain
    // text.
    QTest::newRow("plus sign") << "%2B48" << QByteArray("+48");
    QTest::newRow("lower-case hex") << "%c3%a5" << QByteArray("\xc3\xa5");
    // A plus is not turned into a blank, as decoding of web form data would do.
    QTest::newRow("plus stays") << "a+b" << QByteArray("a+b");
    // In this row and the next three, a percent sign without two hex digits behind it is copied as
    // it stands, and the digits after it are not swallowed.
    QTest::newRow("trailing percent") << "100%" << QByteArray("100%");
    QTest::newRow("one digit at end") << "%4" << QByteArray("%4");
    QTest::newRow("not hex") << "%zz1" << QByteArray("%zz1");
    QTest::newRow("half hex") << "%4g" << QByteArray("%4g");
    // The first percent sign is followed by "%4", which is not hex, so it is kept and reading goes
    // on one character later. There %41 gives A, hence "%A".
    QTest::newRow("percent then escape") << "%%41" << QByteArray("%A");
    // Characters that are not escaped come out as UTF-8 too: C3 A4 for the letter, then the blank
    // from %20.
    QTest::newRow("non-ASCII kept") << QString::fromUtf8("ä%20") << QByteArray("\xc3\xa4 ");
}

void tst_functions::percentDecode()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, decoded);
    // Compared as bytes, so a wrong byte cannot be hidden by a conversion to text.
    QCOMPARE(::percentDecode(text), decoded);
}

void tst_functions::cleanNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("star");
    QTest::addColumn<bool>("hash");
    QTest::addColumn<QByteArray>("number");
    // Traced: the outer blanks go, "tel:" is cut, the leading plus becomes 00, then blanks,
    // brackets and the hyphen are dropped, which leaves 00 46 8 123 45 67.
    QTest::newRow("formatted tel") << " tel:+46 (8) 123-45 67 " << true << false << QByteArray("004681234567");
    // Trimming comes before the scheme is cut, so here a blank stands in front of the plus. The
    // plus is then not the first character and is dropped instead of becoming 00.
    QTest::newRow("blank after colon") << "tel: +4681" << true << false << QByteArray("4681");
    QTest::newRow("star kept, hash dropped") << "*21#" << true << false << QByteArray("*21");
    QTest::newRow("hash kept") << "*21#" << true << true << QByteArray("*21#");
    QTest::newRow("star dropped") << "*21#" << false << false << QByteArray("21");
    QTest::newRow("bare scheme") << "tel:" << true << false << QByteArray();
    QTest::newRow("empty") << "" << true << false << QByteArray();
    QTest::newRow("upper-case scheme cut") << "TEL:0812345" << true << false << QByteArray("0812345");
    // The scheme goes and the plus becomes 00. The host holds no digits, so 4812 is all that
    // follows.
    QTest::newRow("sip uri") << "sip:+4812@pbx.example" << true << false << QByteArray("004812");
    // The cut ends at the first colon: "1:2" is left, and its colon is dropped like other
    // punctuation.
    QTest::newRow("first colon only") << "a:1:2" << true << false << QByteArray("12");
    QTest::newRow("plus alone") << "+" << true << false << QByteArray("00");
    QTest::newRow("inner plus dropped") << "12+34" << true << false << QByteArray("1234");
    // The first character is a digit to Unicode but not one of 0 to 9. A check with
    // QChar::isDigit() would let it through.
    QTest::newRow("non-ASCII digits dropped") << QString::fromUtf8("٣12") << true << false << QByteArray("12");
    // Tabs and line feeds count as outer blanks, so the plus ends up first and gives 00.
    QTest::newRow("tabs trimmed") << "\t+1\n" << true << false << QByteArray("001");
}

void tst_functions::cleanNumber()
{
    QFETCH(QString, text);
    QFETCH(bool, star);
    QFETCH(bool, hash);
    QFETCH(QByteArray, number);
    QCOMPARE(::cleanNumber(text, star, hash), number);
}

void tst_functions::isDialString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("dial");
    QTest::newRow("plus number") << "+4681234" << true;
    QTest::newRow("service code") << "*21#" << true;
    // No digit is required: a lone hash is accepted, while a lone plus is refused further down.
    QTest::newRow("hash only") << "#" << true;
    // Nothing is cleaned up here: blanks and hyphens that cleanNumber() would drop make the text
    // fail.
    QTest::newRow("inner blank") << "+46 8" << false;
    QTest::newRow("double plus") << "++46" << false;
    QTest::newRow("hyphen") << "46-8" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("plus only") << "+" << false;
    // In a regular expression, $ also matches just before a final line feed. A check anchored that
    // way would accept this text.
    QTest::newRow("trailing line feed") << "123\n" << false;
    QTest::newRow("leading blank") << " 123" << false;
}

void tst_functions::isDialString()
{
    QFETCH(QString, text);
    QFETCH(bool, dial);
    QCOMPARE(::isDialString(text), dial);
}

void tst_functions::isSafeFileId_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("safe");
    // Shows the accepted characters: ASCII letters of both cases, digits, underscore and hyphen.
    QTest::newRow("word") << "abc_DEF-09" << true;
    QTest::newRow("parent") << "../x" << false;
    QTest::newRow("dot dot") << ".." << false;
    QTest::newRow("slash") << "a/b" << false;
    QTest::newRow("backslash") << "a\\b" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blank") << "a b" << false;
    // As for dial strings, a final line feed must not slip past the end of the check.
    QTest::newRow("trailing line feed") << "abc\n" << false;
    QTest::newRow("non-ASCII letter") << QString::fromUtf8("å") << false;
    // The length is given because fromLatin1() would otherwise stop at the NUL and pass on a plain
    // "a", which is a valid id.
    QTest::newRow("nul") << QString::fromLatin1("a\0b", 3) << false;
}

void tst_functions::isSafeFileId()
{
    QFETCH(QString, id);
    QFETCH(bool, safe);
    QCOMPARE(::isSafeFileId(id), safe);
}

void tst_functions::pathSegment_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("segment");
    QTest::newRow("plain") << "42"
                           << "42";
    // An unescaped slash would split the id into two segments of the path.
    QTest::newRow("slash and blank") << "a/b c"
                                     << "a%2Fb%20c";
    // Left as they are, ? would start the query and # the fragment, and the rest of the id would
    // be lost to the path.
    QTest::newRow("query and fragment") << "x?y#z"
                                        << "x%3Fy%23z";
}

void tst_functions::pathSegment()
{
    QFETCH(QString, id);
    QFETCH(QString, segment);
    QCOMPARE(::pathSegment(id), segment);
}

void tst_functions::fileUrlOf()
{
    // A Unix path brings its own leading slash. The drive path in the next line has none, so a
    // third slash must be added.
    QCOMPARE(::fileUrlOf("/home/u/x.svg"), QString("file:///home/u/x.svg"));
    QCOMPARE(::fileUrlOf("C:/Users/u/x.svg"), QString("file:///C:/Users/u/x.svg"));
}

void tst_functions::iconUrl()
{
    const QString data = core::instance()->dataPath();
    // The path is built whether or not the file exists; iconUrl() is the one that looks at the
    // disk.
    QCOMPARE(::iconPath("7"), data + "/data/icon7.svg");
    QCOMPARE(::iconUrl("7"), QString());
    QFile file(::iconPath("7"));
    // Opening for writing creates an empty file, and that is enough: existence counts, not
    // content.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QCOMPARE(::iconUrl("7"), "file://" + data + "/data/icon7.svg");
    QVERIFY(::iconUrl("7").startsWith("file:///"));
    file.remove();
    // The answer follows the disk at each call: once the file is gone, the URL is empty again.
    QCOMPARE(::iconUrl("7"), QString());
}

void tst_functions::avatarUrl()
{
    const QString data = core::instance()->dataPath();
    QVERIFY(QDir().mkpath(data + "/data/u1"));
    QCOMPARE(::avatarUrl("u1", "a9"), QString());
    // The file name is "avatar" and the id run together, without an extension: a9 gives avatara9.
    QFile file(data + "/data/u1/avatara9");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QCOMPARE(::avatarUrl("u1", "a9"), "file://" + data + "/data/u1/avatara9");
    // The avatar id exists, but under u1. User u2 has no such file and gets no URL.
    QCOMPARE(::avatarUrl("u2", "a9"), QString());
}

void tst_functions::unsafeIdsGiveNoUrl_data()
{
    QTest::addColumn<QString>("userId");
    QTest::addColumn<QString>("avatarId");
    QTest::addColumn<QString>("existingFile"); // relative to the data path
    // Joined without a check, this is data/../x/avatar1, which leaves the data subfolder and ends
    // at x/avatar1.
    QTest::newRow("user id climbs out") << "../x"
                                        << "1"
                                        << "x/avatar1";
    // Here the user id is fine and the avatar id climbs: data/u1/avatar/../../y resolves to
    // data/y.
    QTest::newRow("avatar id climbs out") << "u1"
                                          << "/../../y"
                                          << "data/y";
    // A Unix folder name may contain a line feed, so this file can really exist.
    QTest::newRow("user id with line feed") << "u\n"
                                            << "1"
                                            << "data/u\n/avatar1";
}

void tst_functions::unsafeIdsGiveNoUrl()
{
    QFETCH(QString, userId);
    QFETCH(QString, avatarId);
    QFETCH(QString, existingFile);
    // The file the unsafe path points at exists, so only the id check can
    // keep it out.
    const QString data = core::instance()->dataPath();
    const QString target = data + "/" + existingFile;
    // On Unix each folder in front of a ".." must exist for the path to resolve, so data/u1/avatar
    // is made even though the target lies elsewhere.
    QVERIFY(QDir().mkpath(data + "/data/" + userId + "/avatar"));
    QVERIFY(QDir().mkpath(QFileInfo(target).absolutePath()));
    QFile file(target);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // Checks the path joined from the raw ids. Without this, an empty URL could simply mean that
    // the file was not found.
    QVERIFY(QFileInfo::exists(data + "/data/" + userId + "/avatar" + avatarId));
    QCOMPARE(::avatarUrl(userId, avatarId), QString());
    file.remove();
}

void tst_functions::jsonToInt_data()
{
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<int>("number");
    QTest::newRow("string") << QJsonValue("5060") << 5060;
    QTest::newRow("number") << QJsonValue(5060) << 5060;
    QTest::newRow("negative string") << QJsonValue("-7") << -7;
    // The whole string must be a number; the leading 50 is not picked out.
    QTest::newRow("not a number") << QJsonValue("50x") << 0;
    // A fraction gives 0 and is not cut down to 2, whether it comes as a number or as a string.
    QTest::newRow("fraction") << QJsonValue(2.5) << 0;
    QTest::newRow("fraction as string") << QJsonValue("2.5") << 0;
    // A JSON true does not count as 1.
    QTest::newRow("bool") << QJsonValue(true) << 0;
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << 0;
    QTest::newRow("array") << QJsonValue(QJsonArray{1}) << 0;
    QTest::newRow("object") << QJsonValue(QJsonObject{{"a", 1}}) << 0;
}

void tst_functions::jsonToInt()
{
    QFETCH(QJsonValue, value);
    QFETCH(int, number);
    QCOMPARE(::jsonToInt(value), number);
}

void tst_functions::jsonToString_data()
{
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("text");
    // Null gives the text "0" and not an empty string, and so does a bool below.
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << "0";
    QTest::newRow("seven") << QJsonValue(7) << "7";
    QTest::newRow("tenth") << QJsonValue(0.1) << "0.1";
    // Six significant digits are kept, as QString::number() does for a double by default, so
    // larger numbers lose their last digits.
    QTest::newRow("large") << QJsonValue(1234567) << "1.23457e+06";
    QTest::newRow("string") << QJsonValue("abc") << "abc";
    QTest::newRow("bool") << QJsonValue(true) << "0";
    QTest::newRow("negative") << QJsonValue(-3) << "-3";
}

void tst_functions::jsonToString()
{
    QFETCH(QJsonValue, value);
    QFETCH(QString, text);
    QCOMPARE(::jsonToString(value), text);
}

void tst_functions::escapeHtml_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("escaped");
    QTest::newRow("tag") << "<b>x</b>"
                         << "&lt;b&gt;x&lt;/b&gt;";
    QTest::newRow("ampersand") << "a&b"
                               << "a&amp;b";
    // An ampersand is escaped even when it already starts an entity, so the reader sees the text
    // as typed. Escaping twice therefore changes the result.
    QTest::newRow("entity text stays text") << "&lt;"
                                            << "&amp;lt;";
    // Matters because linkify() puts its href value in single quotes.
    QTest::newRow("single quote") << "it's"
                                  << "it&#39;s";
    QTest::newRow("double quote") << "\"q\""
                                  << "&quot;q&quot;";
    // The break is real markup, so it must be put in after < and > are escaped, or in the same
    // pass; otherwise it would be escaped itself.
    QTest::newRow("line feed") << "a\nb"
                               << "a<br/>b";
    QTest::newRow("attribute breakout") << "' onclick='x"
                                        << "&#39; onclick=&#39;x";
}

void tst_functions::escapeHtml()
{
    QFETCH(QString, text);
    QFETCH(QString, escaped);
    QCOMPARE(::escapeHtml(text), escaped);
}

namespace {
// Builds the anchor expected from linkify(), quotes included. The arg() call with two values fills
// both places in one pass, so a percent sequence inside href is not replaced again.
QString link(const QString& href, const QString& text)
{
    return QStringLiteral("<a href='%1' target='_blank'>%2</a>").arg(href, text);
}
} // namespace

void tst_functions::linkify_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    // Punctuation that ends a sentence stays behind the closing tag and out of the href.
    QTest::newRow("full stop outside") << "see http://a.com."
                                       << "see " + link("http://a.com", "http://a.com") + ".";
    QTest::newRow("two addresses") << "https://a.org/x and ftp://b.org/f"
                                   << link("https://a.org/x", "https://a.org/x") + " and " +
                                          link("ftp://b.org/f", "ftp://b.org/f");
    QTest::newRow("mailto") << "mailto:a@b.com" << link("mailto:a@b.com", "mailto:a@b.com");
    // The href gains the scheme, but the visible text stays as written.
    QTest::newRow("address gets mailto") << "write a@b.com"
                                         << "write " + link("mailto:a@b.com", "a@b.com");
    QTest::newRow("javascript") << "javascript:alert(1)"
                                << "javascript:alert(1)";
    // The part after // looks like a mail address, yet nothing inside a javascript: text becomes a
    // link.
    QTest::newRow("javascript with at") << "javascript:alert(1)//a@b.com"
                                        << "javascript:alert(1)//a@b.com";
    QTest::newRow("news") << "news://x.org/a"
                          << "news://x.org/a";
    // Begins like the ftp scheme, which is linked, but the scheme must match as a whole.
    QTest::newRow("ftps") << "ftps://x.org/a"
                          << "ftps://x.org/a";
    // A raw single quote would end the href attribute and let the rest become attributes of the
    // tag, so this text stays unlinked.
    QTest::newRow("raw quote") << "http://a.com/'onmouseover='x"
                               << "http://a.com/'onmouseover='x";
    QTest::newRow("no link") << "plain words"
                             << "plain words";
    // Each occurrence is wrapped once. Replacing by address throughout the text would put a link
    // inside a link.
    QTest::newRow("same address twice") << "http://a.com http://a.com"
                                        << link("http://a.com", "http://a.com") + " " +
                                               link("http://a.com", "http://a.com");
}

void tst_functions::linkify()
{
    QFETCH(QString, text);
    QFETCH(QString, result);
    QCOMPARE(::linkify(text), result);
}

void tst_functions::chatText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("html");
    QTest::newRow("ampersand, line feed, quote") << "a & b\n\"c\""
                                                 << "a &amp; b<br/>&quot;c&quot;";
    // Escaping comes first, so linkify() meets &#39; and must take it as part of the address, with
    // its ampersand, hash and semicolon.
    QTest::newRow("quote in address stays an entity")
        << "http://a.com/x'y" << link("http://a.com/x&#39;y", "http://a.com/x&#39;y");
    QTest::newRow("markup in message") << "<script>x</script>"
                                       << "&lt;script&gt;x&lt;/script&gt;";
    QTest::newRow("javascript in quotes") << "javascript:alert('a@b')"
                                          << "javascript:alert(&#39;a@b&#39;)";
}

void tst_functions::chatText()
{
    QFETCH(QString, text);
    QFETCH(QString, html);
    // The order matters: escaping after linking would turn the anchors themselves into visible
    // text.
    QCOMPARE(::linkify(::escapeHtml(text)), html);
}

void tst_functions::splitCallerId_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("number");
    QTest::newRow("both") << "\"Anna Berg\" <4812>"
                          << "Anna Berg"
                          << "4812";
    // "keep" is the value the outputs hold before the call, so it marks a part that must be left
    // untouched.
    QTest::newRow("no quotes") << "Anna <4812>"
                               << "keep"
                               << "4812";
    QTest::newRow("one quote") << "\"Anna <4812>"
                               << "keep"
                               << "4812";
    QTest::newRow("no brackets") << "\"Anna\" 4812"
                                 << "Anna"
                                 << "keep";
    // The only closing bracket stands before the opening one, so there is no number to take; the
    // quoted name is still found.
    QTest::newRow("closing bracket first") << "> \"A\" <12"
                                           << "A"
                                           << "keep";
    QTest::newRow("empty") << ""
                           << "keep"
                           << "keep";
}

void tst_functions::splitCallerId()
{
    QFETCH(QString, text);
    QFETCH(QString, name);
    QFETCH(QString, number);
    QString gotName = "keep";
    QString gotNumber = "keep";
    // True in all rows, even for an empty text. The result does not say whether a name or number
    // was found; the outputs do.
    QVERIFY(::splitCallerId(text, &gotName, &gotNumber));
    QCOMPARE(gotName, name);
    QCOMPARE(gotNumber, number);
}

void tst_functions::runtimeFilePath_data()
{
    // Folders made under a tree laid out like an installed one: usr/bin
    // holds the program, usr/lib/x/ravu and usr/share/ravu its files.
    QTest::addColumn<QStringList>("made");
    // Relative to the program's folder: usr/bin and ../lib/x/ravu meet at usr/lib/x/ravu.
    QTest::addColumn<QString>("installedFolder");
    QTest::addColumn<QString>("besideProgram");
    QTest::addColumn<QString>("expected"); // relative to the tree
    // Both folders exist and the installed one wins. No library file is created, so the choice
    // rests on the folder alone.
    QTest::newRow("installed maker folder first")
        << QStringList{"usr/lib/x/ravu/jabraSDK", "usr/bin/jabraSDK"} << "../lib/x/ravu"
        << "jabraSDK/libJabraNativeHid.so"
        << "usr/lib/x/ravu/jabraSDK/libJabraNativeHid.so";
    QTest::newRow("build folder: beside the program")
        << QStringList{"usr/bin/jabraSDK"} << "../lib/x/ravu"
        << "jabraSDK/libJabraNativeHid.so"
        << "usr/bin/jabraSDK/libJabraNativeHid.so";
    // The parent usr/lib/x/ravu exists here, but the subfolder named in the request does not, so
    // the path beside the program is returned.
    QTest::newRow("another maker's folder does not count")
        << QStringList{"usr/lib/x/ravu/plantronicsSDK"} << "../lib/x/ravu"
        << "jabraSDK/libJabraNativeHid.so"
        << "usr/bin/jabraSDK/libJabraNativeHid.so";
    // With no folder to find, the path beside the program still comes back, so a result does not
    // prove that the file exists.
    QTest::newRow("nothing anywhere") << QStringList{} << "../lib/x/ravu"
                                      << "plantronicsSDK/Spokes"
                                      << "usr/bin/plantronicsSDK/Spokes";
    // Without a slash in the request, the name itself is the folder looked for.
    QTest::newRow("a folder itself") << QStringList{"usr/share/ravu/tones"} << "../share/ravu"
                                     << "tones"
                                     << "usr/share/ravu/tones";
}

void tst_functions::runtimeFilePath()
{
    QFETCH(QStringList, made);
    QFETCH(QString, installedFolder);
    QFETCH(QString, besideProgram);
    QFETCH(QString, expected);
    QTemporaryDir tree;
    QVERIFY(QDir(tree.path()).mkpath("usr/bin"));
    for (const QString& folder : made)
        QVERIFY(QDir(tree.path()).mkpath(folder));
    // The expected path has no ".." in it, so the joined path must come back in its shortest form.
    QCOMPARE(::runtimeFilePath(tree.path() + "/usr/bin", installedFolder, besideProgram),
             tree.path() + "/" + expected);
}

void tst_functions::connectQml_data()
{
    QTest::addColumn<bool>("withSender");
    QTest::addColumn<QString>("signal");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("warning");

    // The leading 2 and 1 are what the SIGNAL() and SLOT() macros put before a signature; the
    // table holds plain strings, so they are written out. An empty warning stands for success.
    QTest::newRow("both exist") << true << "2clicked(QString)"
                                << "1refresh()" << "";
    QTest::newRow("no such signal") << true << "2pressed(QString)"
                                    << "1refresh()"
                                    << "QML connection missing: \"updateWindow\" (pageObject) has no signal "
                                       "pressed(QString)";
    // The name alone is not enough: the argument types are part of the signature looked up.
    QTest::newRow("signal with other arguments") << true << "2clicked(int)"
                                                 << "1refresh()"
                                                 << "QML connection missing: \"updateWindow\" (pageObject) has no "
                                                    "signal clicked(int)";
    QTest::newRow("no such slot") << true << "2clicked(QString)"
                                  << "1reload()"
                                  << "QML connection missing: \"history\" (pageObject) has no method reload()";
    QTest::newRow("no sender") << false << "2clicked(QString)"
                               << "1refresh()"
                               << "QML connection missing: (no object) signal clicked(QString) to \"history\" "
                                  "(pageObject) method refresh() - an object was not found";
}

void tst_functions::connectQml()
{
    QFETCH(bool, withSender);
    QFETCH(QString, signal);
    QFETCH(QString, method);
    QFETCH(QString, warning);
    pageObject page;
    page.setObjectName("updateWindow");
    pageObject module;
    module.setObjectName("history");

    capturedWarnings.clear();
    // Installed just around the call. A failing QCOMPARE returns from the test at once, so no
    // check may stand between this line and the restoring one.
    const QtMessageHandler previous = qInstallMessageHandler(captureWarning);
    // The temporary byte arrays live until the end of the whole statement, so the pointers stay
    // valid during the call.
    const bool connected = ::connectQml(withSender ? &page : nullptr, signal.toLatin1().constData(), &module,
                                        method.toLatin1().constData());
    qInstallMessageHandler(previous);

    QCOMPARE(connected, warning.isEmpty());
    QCOMPARE(capturedWarnings, warning.isEmpty() ? QStringList() : QStringList{warning});
    // Emitted in all rows. Without a connection the module must stay at 0; with one, the slot has
    // already run when emit returns, as both objects live in this thread.
    emit page.clicked("x");
    QCOMPARE(module.calls, connected ? 1 : 0);
}

// Supplies main() with an application object. The generated file is included after it because
// classes with Q_OBJECT are declared in this source file.
QTEST_MAIN(tst_functions)
#include "tst_functions.moc"
