// Directory search per keystroke: the search text changes on core, which
// rebuilds the displayed model from the 5000 loaded rows.
#include "benchutil.h"
#include "core.h"
#include "directorydata.h"
#include "listmodel.h"
#include "modules/contacts.h"
#include "yodtypes.h"

#include <QGuiApplication>

int main(int argc, char** argv)
{
    bench::prepareEnvironment();
    QGuiApplication app(argc, argv);
    bench::quietMessages();
    bench::addProfiles();
    core* c = core::instance();
    contacts module(nullptr, nullptr);
    const int half = 2500;
    module.browseUsersFinished(bench::usersReply(half));
    module.browseContactsFinished(bench::contactsReply(half));
    const int rows = c->allContacts().size();
    c->setContactsListSortBy(YODTypes::SortByFirstName);
    c->setContactsListExpanded(false);

    struct keystroke {
        const char* name;
        QString before;
        QString after;
    };
    const QList<keystroke> strokes{
        {"one letter", QString(), QStringLiteral("a")},
        {"two words", QStringLiteral("anna 0"), QStringLiteral("anna 07")},
        {"no match", QStringLiteral("qz"), QStringLiteral("qzx")},
        {"search cleared", QStringLiteral("a"), QString()},
    };

    bench::table out(QStringLiteral("Directory search, one keystroke (the last character typed)"));
    for (const bool grouped : {false, true}) {
        c->setContactsListGroupChecked(grouped ? 1 : 0);
        for (const keystroke& k : strokes) {
            const auto times = bench::timeRuns([&] { c->setContactsListFilter(k.after); },
                                               [&] { c->setContactsListFilter(k.before); }, {}, 5, 15);
            out.row(QStringLiteral("%1, %2 \"%3\"")
                        .arg(grouped ? QStringLiteral("grouped") : QStringLiteral("flat"),
                             QString::fromLatin1(k.name), k.after),
                    rows, times, QStringLiteral("shown rows %1").arg(c->contactsModel()->size()));
        }
    }
    return 0;
}
