// Call history: the view (day headers and entries, newest first) rebuilt on
// each keystroke of the search field.
#include "benchutil.h"
#include "accessmanager.h"
#include "core.h"
#include "directorydata.h"
#include "listmodel.h"
#include "modules/contacts.h"
#include "modules/history.h"

#include <QGuiApplication>

namespace {

// A history page as the service sends it: n calls over the last weeks, in
// and out, to and from users of the directory and outside numbers.
QByteArray historyReply(int n)
{
    // The fixed seed repeats peers, numbers and outcomes on every run; just the dates move with
    // the clock.
    bench::generator g(21);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QJsonArray calls;
    for (int i = 0; i < n; ++i) {
        const bool out = g.below(2) == 0;
        const bool internal = g.below(3) == 0;
        // Stays within the 200 users that main loads, so an internal call has a directory user to
        // match. It is drawn for outside calls too, where it goes unused.
        const QString peer = QString::number(1 + g.below(200));
        // Uses the extension rule of userObject, 100 + id: peer 7 is called on 107, and the own
        // user 1 on 101.
        const QString number = internal ? QString::number(100 + peer.toInt()) : g.number("07", 8);
        // Each call lies in a half-hour slot of its own, which keeps the page newest first: call 0
        // is 0 to 1799 seconds old, call 1 is 1800 to 3599. The last of 2000 calls is about 41
        // days back.
        calls.append(QJsonObject{
            {QStringLiteral("id"), QStringLiteral("cdr") + QString::number(i)},
            {QStringLiteral("calldate"), now.addSecs(-qint64(i) * 1800 - g.below(1800)).toString(Qt::ISODateWithMs)},
            {QStringLiteral("direction"), out ? QStringLiteral("OUT") : QStringLiteral("IN")},
            {QStringLiteral("disposition"), g.below(4) == 0 ? QStringLiteral("NO ANSWER") : QStringLiteral("ANSWER")},
            {QStringLiteral("src"), out ? QStringLiteral("101") : number},
            {QStringLiteral("dst"), out ? number : QStringLiteral("101")},
            {QStringLiteral("src_pbx_user_id"), out ? QStringLiteral("1") : (internal ? peer : QString())},
            {QStringLiteral("dst_pbx_user_id"), out ? (internal ? peer : QString()) : QStringLiteral("1")},
            {QStringLiteral("billsec"), QString::number(g.below(600))}});
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("calls"), calls}, {QStringLiteral("count"), QString::number(n)}})
        .toJson(QJsonDocument::Compact);
}

void type(history& module, const QString& text)
{
    // The direct connection runs the method before this returns, so its work falls inside the
    // timed body. The name is looked up at run time and has to match the module's method exactly.
    QMetaObject::invokeMethod(&module, "searchTextChanged", Qt::DirectConnection, Q_ARG(QString, text));
}

} // namespace

int main(int argc, char** argv)
{
    bench::prepareEnvironment();
    QGuiApplication app(argc, argv);
    bench::quietMessages();
    bench::addProfiles();
    core* c = core::instance();
    // Matches the id and extension 101 that historyReply puts on the own side of every call.
    c->setOwnUserId(QStringLiteral("1"));
    // A directory of 200 users, so that internal calls carry names.
    contacts directory(nullptr, nullptr);
    directory.browseUsersFinished(bench::usersReply(200));
    directory.browseContactsFinished(bench::contactsReply(0));

    // The setup enters before, untimed; the timed body then enters after, so one step of typing is
    // measured.
    struct keystroke {
        const char* name;
        QString before;
        QString after;
    };
    const QList<keystroke> strokes{
        {"name, first letter", QString(), QStringLiteral("a")},
        {"name, fourth letter", QStringLiteral("ann"), QStringLiteral("anna")},
        {"number digits", QStringLiteral("070"), QStringLiteral("0701")},
        {"no match", QStringLiteral("qz"), QStringLiteral("qzx")},
        {"search cleared", QStringLiteral("a"), QString()},
    };

    bench::table out(QStringLiteral("Call history view rebuilt per search keystroke, n entries"));
    for (const int n : {20, 200, 2000}) {
        history module(nullptr, nullptr);
        // The REST client's reply signal, as a loaded page arrives.
        const QByteArray page = historyReply(n);
        // Nothing here connects the module to the signal, so the load relies on the module's own
        // connection. Cleaning in the setup starts each run empty and leaves the last page loaded
        // for the keystroke cases below.
        const auto loaded = bench::timeRuns([&] { emit accessManager::instance()->browseHistoryFinished(page); },
                                            [&] { module.clean(); });
        out.row(QStringLiteral("page reply, empty history"), n, loaded,
                QStringLiteral("view rows %1").arg(module.view()->size()));
        for (const keystroke& k : strokes) {
            const auto times =
                bench::timeRuns([&] { type(module, k.after); }, [&] { type(module, k.before); }, {}, 5, 15);
            // The body runs last, so the row count belongs to the text after the keystroke.
            out.row(QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(k.name), k.after), n, times,
                    QStringLiteral("view rows %1").arg(module.view()->size()));
        }
        module.clean();
    }
    return 0;
}
