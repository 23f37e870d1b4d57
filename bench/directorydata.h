/*
 * Builds the JSON bytes that the benchmarks feed to the reply slots, plus the profiles those users
 * refer to. A reply function makes one seeded generator and one field-id counter and hands both by
 * reference to its row builder, so a row's values depend on all rows drawn before it. The same
 * seed and row count give the same bytes again. Profiles go straight into core's model and have to
 * be there before a users reply is imported.
 */
#pragma once
// Directory replies as the service sends them, built in the program: users
// with a few numbers and an e-mail, contacts with numbers and e-mails.

#include "benchutil.h"
#include "core.h"
#include "listmodel.h"
#include "profileitem.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace bench {

// Advances the caller's counter, so field ids run on across a whole reply instead of restarting
// with each row: user 1 takes f1 to f3, user 2 starts at f4.
inline QJsonObject fieldObject(int& nextId, const QString& type, const QString& value)
{
    return {{QStringLiteral("id"), QStringLiteral("f") + QString::number(nextId++)},
            {QStringLiteral("type"), type},
            {QStringLiteral("field"), value},
            {QStringLiteral("label"), QString()}};
}

// The four profiles the users point at, so that no user makes a profile
// request.
inline void addProfiles()
{
    listModel* all = core::instance()->allProfilesModel();
    // A second call adds nothing, and neither does a call on a model that already has profiles.
    if (all->size() > 0)
        return;
    const QStringList names{"Available", "Lunch", "Meeting", "Away"};
    for (int i = 0; i < names.size(); ++i) {
        auto* profile = new profileItem(all);
        // Ids 1 to 4 are the range userObject draws with 1 + below(4); the two have to change
        // together.
        profile->setProfileId(QString::number(i + 1));
        profile->setProfileName(names.at(i));
        profile->setProfileColor(QStringLiteral("#4CAF50"));
        all->appendRow(profile);
    }
}

// Takes 20 draws from the generator whatever the id, so with one seed a short reply equals the
// beginning of a longer one.
inline QJsonObject userObject(generator& g, int id, int& fieldId, const QJsonArray& schedule = {})
{
    const QString first = g.firstName();
    const QString last = g.surname();
    QJsonArray fields{fieldObject(fieldId, QStringLiteral("mobile"), g.number("07", 8)),
                      fieldObject(fieldId, QStringLiteral("work"), g.number("08", 7)),
                      fieldObject(fieldId, QStringLiteral("email"),
                                  first.toLower() + QLatin1Char('.') + last.toLower() + QStringLiteral("@firm.example"))};
    if (id % 10 == 0)
        fields.append(fieldObject(fieldId, QStringLiteral("tag"), QStringLiteral("sales")));
    QJsonObject user{{QStringLiteral("id"), QString::number(id)},
                     {QStringLiteral("name"), first},
                     {QStringLiteral("surname"), last},
                     {QStringLiteral("extension"), QString::number(100 + id)},
                     {QStringLiteral("status"), QString::number(g.below(3))},
                     {QStringLiteral("favorite"), id % 20 == 0 ? QStringLiteral("1") : QStringLiteral("0")},
                     {QStringLiteral("pbx_profile_id"), QString::number(1 + g.below(4))},
                     {QStringLiteral("pbx_profile_type"), QStringLiteral("default")},
                     {QStringLiteral("fields"), fields}};
    // Without a schedule the key is left out altogether, not sent as an empty array.
    if (!schedule.isEmpty())
        user.insert(QStringLiteral("schedule_pbx_profile"), schedule);
    return user;
}

// Every third id has a second e-mail, which takes one more draw and one more field id.
inline QJsonObject contactObject(generator& g, int id, int& fieldId)
{
    const QString company = g.surname() + QStringLiteral(" AB");
    QJsonArray fields{fieldObject(fieldId, QStringLiteral("number"), g.number("031", 7)),
                      fieldObject(fieldId, QStringLiteral("mobile"), g.number("07", 8)),
                      fieldObject(fieldId, QStringLiteral("email"), QStringLiteral("info@") + company.left(6).toLower() +
                                                                        QStringLiteral(".example"))};
    if (id % 3 == 0)
        fields.append(fieldObject(fieldId, QStringLiteral("email"), g.firstName().toLower() +
                                                                        QStringLiteral("@customer.example")));
    return {{QStringLiteral("id"), QString::number(id)},
            {QStringLiteral("name"), company},
            {QStringLiteral("pbx_user_id"), QStringLiteral("1")},
            {QStringLiteral("origin"), QStringLiteral("crm")},
            {QStringLiteral("favorite"), id % 25 == 0 ? QStringLiteral("1") : QStringLiteral("0")},
            {QStringLiteral("fields"), fields}};
}

inline QByteArray usersReply(int n, quint32 seed = 1)
{
    generator g(seed);
    int fieldId = 1;
    QJsonArray list;
    for (int i = 1; i <= n; ++i)
        list.append(userObject(g, i, fieldId));
    return QJsonDocument(list).toJson(QJsonDocument::Compact);
}

inline QByteArray contactsReply(int n, quint32 seed = 2)
{
    generator g(seed);
    // Starts far above the user fields: 8,000 users take 24,800 ids, so the two replies share
    // none.
    int fieldId = 1000000;
    QJsonArray list;
    for (int i = 1; i <= n; ++i)
        list.append(contactObject(g, 500 + i, fieldId));
    return QJsonDocument(QJsonObject{{QStringLiteral("contacts"), list}}).toJson(QJsonDocument::Compact);
}

} // namespace bench
