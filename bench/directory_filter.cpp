// Directory search per keystroke at company size: the search text changes on
// core, which rebuilds the displayed model from the 8,000 loaded rows; then
// the same with a list view on the displayed model, laid out after each
// keystroke as the window does before its next frame (the delegate stands in
// for the real row: the same roles, texts and shapes, no pictures to load).
#include "benchutil.h"
#include "core.h"
#include "directorydata.h"
#include "listmodel.h"
#include "modules/contacts.h"
#include "yodtypes.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace {
const char* const listQml = R"(
import QtQuick 2.15
ListView {
    width: 360
    height: 900
    clip: true
    delegate: Item {
        width: ListView.view.width
        height: model.isGroup ? 30 : 64
        Text {
            visible: model.isGroup
            text: model.isGroup ? model.folderName : ""
            font.pixelSize: 12
        }
        Item {
            anchors.fill: parent
            visible: !model.isGroup
            Rectangle { x: 4; y: 4; width: 54; height: 54; radius: 27; color: "#8090a0" }
            Rectangle {
                x: 46; y: 46; width: 12; height: 12; radius: 6
                color: model.userStatus === 0 ? "green" : model.userStatus === 1 ? "red" : "grey"
            }
            Text {
                x: 64; y: 6
                width: parent.width - 68
                elide: Text.ElideRight
                text: model.contactName + " " + model.contactSurname
                font.pixelSize: 14
            }
            Text {
                x: 64; y: 30
                width: parent.width - 68
                elide: Text.ElideRight
                text: model.extensionNumber !== "" ? model.extensionNumber : model.textNote
                font.pixelSize: 12
            }
        }
    }
}
)";
} // namespace

int main(int argc, char** argv)
{
    bench::prepareEnvironment();
    QGuiApplication app(argc, argv);
    bench::quietMessages();
    bench::addProfiles();
    core* c = core::instance();
    contacts module(nullptr, nullptr);
    const int half = 4000;
    module.browseUsersFinished(bench::usersReply(half));
    module.browseContactsFinished(bench::contactsReply(half));
    const int rows = c->allContacts().size();
    // In the program a view always listens to the displayed model, which then
    // follows its rows' changes; the C++-only cases pay for that as well.
    QObject::connect(c->contactsModel(), &QAbstractItemModel::dataChanged, [] {});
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

    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(listQml, QUrl(QStringLiteral("file:///bench/list.qml")));
    QQuickWindow window;
    auto* view = qobject_cast<QQuickItem*>(component.create());
    if (!view) {
        std::printf("the list view did not load: %s\n", qPrintable(component.errorString()));
        return 1;
    }
    view->setParentItem(window.contentItem());

    // The view follows the displayed model only in its own cases.
    const auto attach = [&](bool on) {
        view->setProperty("model", on ? QVariant::fromValue<QObject*>(c->contactsModel()) : QVariant());
        QMetaObject::invokeMethod(view, "forceLayout");
    };
    const auto layout = [&] { QMetaObject::invokeMethod(view, "forceLayout"); };

    bench::table out(QStringLiteral("Directory search, one keystroke (the last character typed; goal <= 8 ms, "
                                    "<= 16 ms with the list view)"));
    for (const bool withView : {false, true}) {
        attach(withView);
        for (const bool grouped : {false, true}) {
            c->setContactsListGroupChecked(grouped ? 1 : 0);
            layout();
            for (const keystroke& k : strokes) {
                const auto times = bench::timeRuns(
                    [&] {
                        c->setContactsListFilter(k.after);
                        if (withView)
                            layout();
                    },
                    [&] {
                        c->setContactsListFilter(k.before);
                        if (withView)
                            layout();
                    },
                    {}, 5, 15);
                out.row(QStringLiteral("%1%2, %3 \"%4\"")
                            .arg(grouped ? QStringLiteral("grouped") : QStringLiteral("flat"),
                                 withView ? QStringLiteral(" + view") : QString(), QString::fromLatin1(k.name),
                                 k.after),
                        rows, times,
                        QStringLiteral("shown rows %1").arg(c->contactsModel()->size()) +
                            (withView ? QStringLiteral(", delegates %1").arg(view->property("contentItem")
                                                                                 .value<QQuickItem*>()
                                                                                 ->childItems()
                                                                                 .size())
                                      : QString()));
            }
        }
    }
    attach(false);
    delete view;
    return 0;
}
