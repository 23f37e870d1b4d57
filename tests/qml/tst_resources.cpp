// The resources built into the program: compiled translations, brand
// catalogues, certificates, the attribution text, the chat sound and the
// splash picture.
#include "deployment.h"

#include <QCoreApplication>
#include <QFile>
#include <QSslCertificate>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtEndian>
#include <QtTest>

namespace {

// brandCatalogues_data() crosses these five brands with the three languages below, giving 15 rows.
// Only "marovel" is expected to carry manuals and support links, so a brand added here is tested
// as one without them.
const char* const kBrands[] = {"marovel", "kestrova", "lumadin", "pernolt", "ostavik"};
const char* const kLanguages[] = {"English", "Polish", "Swedish"};

// An unset variable gives an empty string, so the catalogue path starts at "/src/languages/" and
// messagesOf() most likely returns nothing. visibleTextsAreTranslated() turns that empty list into
// a failure.
QString sourceDir()
{
    return qEnvironmentVariable("RAVU_TEST_SOURCE_DIR");
}

// (context, source) of every message of a catalogue's source.
QList<QPair<QString, QString>> messagesOf(const QString& tsFile)
{
    QList<QPair<QString, QString>> messages;
    QFile file(tsFile);
    if (!file.open(QIODevice::ReadOnly))
        return messages;
    QXmlStreamReader xml(&file);
    QString context;
    QString source;
    // readNextStartElement() also returns false at each closing tag, so a false result means "go
    // on", not "finished". Malformed XML makes atEnd() true as well, which ends the loop with the
    // messages gathered so far.
    while (!xml.atEnd()) {
        if (!xml.readNextStartElement())
            continue;
        if (xml.name() == QLatin1String("name")) {
            // The context name stands once before its messages, so it is kept and paired with each
            // source until the next name element replaces it.
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            // A message is recorded at its translation element and not at its source, since only
            // here does the type tell whether it is still in use. A missing type or "unfinished"
            // is kept, so a text nobody has translated yet still reaches the check.
            const QStringRef type = xml.attributes().value(QLatin1String("type"));
            if (type != QLatin1String("vanished") && type != QLatin1String("obsolete"))
                messages.append({context, source});
            // Moves past the whole translation, including nested plural forms, so that the loop
            // resumes after its closing tag.
            xml.skipCurrentElement();
        }
    }
    return messages;
}

} // namespace

// Qt Test runs the private slots in order and calls a slot's _data partner first to fill its rows.
// The class has no fields: each test loads its own QTranslator or file and never installs the
// translator in the application.
class tst_resources : public QObject {
    Q_OBJECT
private slots:
    void polishTextOfTheSignInWindow_data();
    void polishTextOfTheSignInWindow();
    void visibleTextsAreTranslated_data();
    void visibleTextsAreTranslated();
    void brandCatalogues_data();
    void brandCatalogues();
    void mainCataloguesCarryTheBrandLinks_data();
    void mainCataloguesCarryTheBrandLinks();
    void certificates();
    void attributionNamesTheLinkedComponents();
    void chatSound();
    void splashPicture();
};

// Despite the name, the rows cover Swedish and English too. Context is part of the lookup key, so
// "PASSWORD" is looked up as the text of ChangePasswordWindow and not of the sign-in window.
void tst_resources::polishTextOfTheSignInWindow_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("expected");
    QTest::newRow("pl sign-in failure") << "Polish"
                                        << "AuthorisationWindow"
                                        << "WRONG USERNAME OR PASSWORD" << QStringLiteral("BŁĘDNY LOGIN LUB HASŁO");
    QTest::newRow("pl log in") << "Polish"
                               << "AuthorisationWindow"
                               << "Log in"
                               << "Zaloguj";
    QTest::newRow("pl menu") << "Polish"
                             << "MainMenuBar"
                             << "OPTIONS"
                             << "OPCJE";
    QTest::newRow("pl question") << "Polish"
                                 << "MessageWindow"
                                 << "Cancel"
                                 << "Anuluj";
    QTest::newRow("sv sign-in failure") << "Swedish"
                                        << "AuthorisationWindow"
                                        << "WRONG USERNAME OR PASSWORD"
                                        << QStringLiteral("FEL ANVÄNDARNAMN ELLER LÖSENORD");
    QTest::newRow("sv menu") << "Swedish"
                             << "MainMenuOptions"
                             << "Logout"
                             << "Logga ut";
    // the same text in another context is that context's own
    QTest::newRow("pl context") << "Polish"
                                << "ChangePasswordWindow"
                                << "PASSWORD" << QStringLiteral("HASŁO");
    // The English catalogue has no entry for this text, and translate() then returns a null
    // string, which compares equal to the empty one expected here.
    QTest::newRow("en untouched") << "English"
                                  << "AuthorisationWindow"
                                  << "Log in"
                                  << "";
}

// Asks the compiled catalogue directly through translate(), so the result does not depend on the
// language of the machine. Context and source go in as UTF-8 bytes because that is how the
// catalogue stores its keys.
void tst_resources::polishTextOfTheSignInWindow()
{
    QFETCH(QString, language);
    QFETCH(QString, context);
    QFETCH(QString, source);
    QFETCH(QString, expected);
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(":/languages/languages/") + language + QStringLiteral(".qm")));
    QCOMPARE(translator.translate(context.toUtf8().constData(), source.toUtf8().constData()), expected);
}

// English is left out because its catalogue may lack a text, as the "en untouched" row above
// shows, while this test demands a translation for each one.
void tst_resources::visibleTextsAreTranslated_data()
{
    QTest::addColumn<QString>("language");
    for (const char* language : {"Polish", "Swedish"})
        QTest::newRow(language) << QString::fromLatin1(language);
}

// Every text of the sign-in, password, message, About and update windows, the
// menus, the top bar and the reconnect bar is translated in the compiled catalogue.
void tst_resources::visibleTextsAreTranslated()
{
    QFETCH(QString, language);
    const auto messages =
        messagesOf(sourceDir() + QStringLiteral("/src/languages/") + language + QStringLiteral(".ts"));
    // Without this check a missing source file would only show up as a count of 0 at the end of
    // the test.
    QVERIFY(!messages.isEmpty());
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(":/languages/languages/") + language + QStringLiteral(".qm")));
    const QStringList contexts{QStringLiteral("AuthorisationWindow"),
                               QStringLiteral("ChangePasswordWindow"),
                               QStringLiteral("MessageWindow"),
                               QStringLiteral("AboutWindow"),
                               QStringLiteral("UpdateWindow"),
                               QStringLiteral("DownloadProgressWindow"),
                               QStringLiteral("ReconnectBar"),
                               QStringLiteral("TopMenuBar"),
                               QStringLiteral("main")};
    int checked = 0;
    for (const auto& message : messages) {
        // Menu contexts are matched by prefix, so MainMenuBar, MainMenuOptions and any later
        // MainMenu context are covered without being listed.
        if (!contexts.contains(message.first) && !message.first.startsWith(QLatin1String("MainMenu")))
            continue;
        const QString text =
            translator.translate(message.first.toUtf8().constData(), message.second.toUtf8().constData());
        QVERIFY2(!text.isEmpty(), qPrintable(message.first + QStringLiteral(": ") + message.second));
        ++checked;
    }
    // Guards against a check that passes by checking nothing: if the contexts were renamed, the
    // loop would skip them all. 51 checked texts pass, 50 fail.
    QVERIFY(checked > 50);
}

void tst_resources::brandCatalogues_data()
{
    QTest::addColumn<QString>("brand");
    QTest::addColumn<QString>("language");
    // Tags read like "marovel/English". The temporary QByteArray behind a tag lives until the end
    // of the statement, and newRow() keeps its own copy.
    for (const char* brand : kBrands)
        for (const char* language : kLanguages)
            QTest::newRow(QByteArray(brand).append('/').append(language).constData())
                << QString::fromLatin1(brand) << QString::fromLatin1(language);
}

void tst_resources::brandCatalogues()
{
    QFETCH(QString, brand);
    QFETCH(QString, language);
    QTranslator translator;
    // Brand catalogues sit one folder below the main ones, for example
    // ":/languages/languages/kestrova/Polish.qm".
    QVERIFY(translator.load(QStringLiteral(":/languages/languages/%1/%2.qm").arg(brand, language)));
    const QString administration = translator.translate("BRANDING", "$ADMINISTRATION_URL");
    QVERIFY(administration.startsWith(QLatin1String("https://")));
    const bool ownBrand = brand == QLatin1String("marovel");
    QCOMPARE(translator.translate("BRANDING", "$MANUALS_URL").startsWith(QLatin1String("https://")), ownBrand);
    QCOMPARE(translator.translate("BRANDING", "$SUPPORT_URL").startsWith(QLatin1String("https://")), ownBrand);
    if (!ownBrand) {
        QCOMPARE(translator.translate("BRANDING", "$MANUALS_URL"), QString());
        QCOMPARE(translator.translate("BRANDING", "$SUPPORT_URL"), QString());
    }
    // nothing but the links
    QCOMPARE(translator.translate("AuthorisationWindow", "Log in"), QString());
}

void tst_resources::mainCataloguesCarryTheBrandLinks_data()
{
    QTest::addColumn<QString>("language");
    for (const char* language : kLanguages)
        QTest::newRow(language) << QString::fromLatin1(language);
}

void tst_resources::mainCataloguesCarryTheBrandLinks()
{
    QFETCH(QString, language);
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(":/languages/languages/") + language + QStringLiteral(".qm")));
    // The keys are message sources in the context "BRANDING", the same ones the brand catalogues
    // use. The key doubles as the failure text, so the log names the missing link.
    for (const char* key : {"$ADMINISTRATION_URL", "$MANUALS_URL", "$SUPPORT_URL"})
        QVERIFY2(translator.translate("BRANDING", key).startsWith(QLatin1String("https://")), key);
}

// The five certificates come from the deployment's CA files only: PEM
// certificates, or empty where the deployment has no file for them.
void tst_resources::certificates()
{
    initBuiltInDeploymentResources();
    const QStringList names{QStringLiteral("AddTrustExternalCARoot"), QStringLiteral("AddTrustExternalCARoot_2015"),
                            QStringLiteral("COMODOHigh-AssuranceSecureServerCA"),
                            QStringLiteral("COMODOHigh-AssuranceSecureServerCA_2015"),
                            QStringLiteral("ComodoRSADomainValidationSecureServerCA_2015")};
    for (const QString& name : names) {
        QFile file(QStringLiteral(":/certificate/certificate/") + name + QStringLiteral(".crt"));
        // The resource must exist under each name even when the deployment has no certificate for
        // it; only its content may be empty.
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(name));
        const QByteArray pem = file.readAll();
        // Trimming makes a file of blanks or line breaks count as empty. Otherwise at least one
        // certificate must parse, since fromData() returns an empty list when it finds none.
        if (!pem.trimmed().isEmpty())
            QVERIFY2(!QSslCertificate::fromData(pem, QSsl::Pem).isEmpty(), qPrintable(name));
    }
}

void tst_resources::attributionNamesTheLinkedComponents()
{
    QFile file(QStringLiteral(":/other/ui/license.txt"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // A case-sensitive substring search, so the attribution has to spell each component and
    // licence exactly as listed here.
    for (const char* name : {"Qt 5", "LGPL-3.0", "liblinphone", "GPL-3.0-or-later", "OpenSSL", "QtKeychain",
                             "Fork Awesome", "SIL Open Font License", "Roboto", "Apache License"})
        QVERIFY2(text.contains(QLatin1String(name)), name);
}

void tst_resources::chatSound()
{
    QFile file(QStringLiteral(":/other/ui/chat.wav"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray wav = file.readAll();
    // 44 bytes is the plain WAVE header. Being longer means there is sample data, and it keeps the
    // fixed offsets read below inside the array.
    QVERIFY(wav.size() > 44);
    QCOMPARE(wav.left(4), QByteArray("RIFF"));
    QCOMPARE(wav.mid(8, 4), QByteArray("WAVE"));
    // WAVE numbers are little-endian whatever the host: the sample rate stands at byte 24 and the
    // bits per sample at byte 34.
    const quint32 rate = qFromLittleEndian<quint32>(wav.constData() + 24);
    const quint16 bits = qFromLittleEndian<quint16>(wav.constData() + 34);
    QCOMPARE(bits, quint16(16));
    // a short sound: between a tenth of a second and a second
    const double seconds = double(wav.size() - 44) / (rate * 2);
    QVERIFY2(seconds > 0.1 && seconds < 1.0, qPrintable(QString::number(seconds)));
}

void tst_resources::splashPicture()
{
    QImage splash(QStringLiteral(":/ui/marovel/splashscreen.png"));
    QVERIFY(!splash.isNull());
    QVERIFY(splash.hasAlphaChannel());
    // An alpha channel only says that the format can be transparent. The corner pixel shows that
    // the picture really is, at least outside its shape.
    QCOMPARE(splash.pixelColor(0, 0).alpha(), 0);
}

QTEST_MAIN(tst_resources)
#include "tst_resources.moc"
