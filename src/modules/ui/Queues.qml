import QtQuick 2.15
import QtQuick.Controls 2.15 as C2
import "../../components/ui"
import "../../ui/utility.js" as Utility
import "../../ui/queuecolours.js" as QueueColours

// The call queues of the main column, with the user's own agent controls.
Rectangle {
    id: queuesPage
    objectName: "queues"

    // the queue whose detail page was opened last
    property string clickedIdentifier: ""
    readonly property QtObject colours: window.currentStyle.queues

    signal queueClicked(string identifier)
    signal removeMe(string queueId)
    signal addMe(string queueId)
    signal pauseMe(string queueId, bool paused)

    function rowClicked(identifier) {
        if (identifier === clickedIdentifier && rootItem.isModuleExpanded(queueDetails)) {
            rootItem.collapseModule();
        } else {
            queueClicked(identifier);
            rootItem.showModule(queueDetails);
        }
        clickedIdentifier = identifier;
    }

    color: colours.backgroundColor1
    border.width: 1
    border.color: window.currentStyle.moduleView.borderColor

    Connections {
        target: midnightTimer
        function onMidnightStruck() {
            network.browseQueuesRequest();
        }
    }

    Rectangle {
        id: header
        objectName: "header"
        x: 1
        y: 1
        width: parent.width - 2
        height: Math.round(26 * window.appScale)
        color: window.currentStyle.moduleView.headerBackgroundColor

        Text {
            anchors.left: parent.left
            anchors.leftMargin: Math.round(8 * window.appScale)
            anchors.right: overviewButton.left
            anchors.verticalCenter: parent.verticalCenter
            elide: Text.ElideRight
            textFormat: Text.PlainText
            text: qsTr("Queues")
            font.family: fontRegular.name
            font.pixelSize: Math.round(12 * window.appFontScale)
            color: window.currentStyle.moduleView.headerTextColor
        }
        ToolButton {
            id: overviewButton
            objectName: "overviewButton"
            anchors.right: parent.right
            height: parent.height
            width: Math.round(26 * window.appScale)
            icon: "expandModule"
            tip: qsTr("Global queues overview")
            iconNormalColor: window.currentStyle.moduleView.iconReleasedColor
            iconPressedColor: window.currentStyle.moduleView.iconPressedColor
            iconHoveredColor: window.currentStyle.moduleView.iconHoveredColor
            onClicked: rootItem.toggleModule(queuesCallersOverview)
        }
    }

    ListView {
        id: list
        objectName: "queuesListView"
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 1
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: global.queues

        C2.ScrollBar.vertical: StandardScrollBar {}

        delegate: MouseArea {
            id: row

            readonly property bool chooserOpen: queueDeviceSelector.expanded
                                                && queueDeviceSelector.currentNumber === model.queueNumber
            readonly property bool active: containsMouse || chooserOpen

            width: list.width
            height: Math.round(28 * window.appScale)
            hoverEnabled: true
            onClicked: queuesPage.rowClicked(model.identifier)

            Rectangle {
                anchors.fill: parent
                color: index % 2 ? queuesPage.colours.backgroundColor2 : queuesPage.colours.backgroundColor1
            }

            Text {
                id: title
                objectName: "title"
                anchors.left: parent.left
                anchors.leftMargin: Math.round(8 * window.appScale)
                anchors.right: row.active ? buttons.left : counters.left
                anchors.verticalCenter: parent.verticalCenter
                elide: Text.ElideRight
                textFormat: Text.PlainText
                text: row.active ? model.queueNumber : model.name
                font.family: fontBold.name
                font.pixelSize: Math.round(14 * window.appFontScale)
                color: row.active ? queuesPage.colours.textColor
                                  : QueueColours.waitColour(queuesPage.colours, model.waitColor)
            }

            Row {
                id: counters
                objectName: "counters"
                anchors.right: parent.right
                anchors.rightMargin: Math.round(14 * window.appScale)
                anchors.verticalCenter: parent.verticalCenter
                spacing: Math.round(4 * window.appScale)
                visible: !row.active

                Repeater {
                    model: [
                        { icon: "usersIcon", text: "" + row.waitingCount },
                        { icon: "clockIcon", text: Utility.secsToTime(row.longest) },
                        { icon: "queueIcon", text: qsTr("%1/%2").arg(row.available).arg(row.total) }
                    ]
                    Row {
                        spacing: Math.round(2 * window.appScale)
                        FontImage {
                            anchors.verticalCenter: parent.verticalCenter
                            image: modelData.icon
                            size: Math.round(12 * window.appScale)
                            color: row.currentColour
                        }
                        Text {
                            objectName: "counter"
                            anchors.verticalCenter: parent.verticalCenter
                            textFormat: Text.PlainText
                            text: modelData.text
                            font.family: fontRegular.name
                            font.pixelSize: Math.round(12 * window.appFontScale)
                            color: queuesPage.colours.textColor
                        }
                    }
                }
            }

            // role values for the counters above, which sit in their own model
            readonly property int waitingCount: model.waiting
            readonly property int longest: model.waitLongest
            readonly property int available: model.memberAvailable
            readonly property int total: model.memberTotal
            readonly property color currentColour: model.currentColor !== "" ? model.currentColor
                                                                             : queuesPage.colours.iconColor2

            Row {
                id: buttons
                objectName: "buttons"
                anchors.right: parent.right
                anchors.rightMargin: Math.round(8 * window.appScale)
                anchors.verticalCenter: parent.verticalCenter
                visible: row.active

                ListButton {
                    objectName: "pauseButton"
                    visible: model.isLoggedIn
                    image: model.paused ? "playIcon" : "pauseIcon"
                    tip: model.paused ? qsTr("Resume") : qsTr("Pause")
                    onClicked: queuesPage.pauseMe(model.identifier, !model.paused)
                }
                ListButton {
                    objectName: "loginButton"
                    image: model.isLoggedIn ? "exitIcon" : "enterQueueIcon"
                    tip: model.isLoggedIn ? qsTr("Log out") : qsTr("Log in")
                    onClicked: {
                        if (model.isLoggedIn)
                            queuesPage.removeMe(model.identifier);
                        else
                            queuesPage.addMe(model.identifier);
                    }
                }
                ListButton {
                    objectName: "callButton"
                    image: "phoneIcon1"
                    tip: qsTr("Call")
                    onClicked: network.callRequest(global.defaultAccountId, model.queueNumber)
                }
                ListButton {
                    id: deviceButton
                    objectName: "deviceButton"
                    visible: queueDeviceSelector.devicesCount > 0
                    image: "pcIcon"
                    tip: qsTr("Call from device")
                    onClicked: {
                        queueDeviceSelector.currentNumber = model.queueNumber;
                        var p = deviceButton.mapToItem(queueDeviceSelector.parent, 0, deviceButton.height);
                        queueDeviceSelector.y = p.y;
                        queueDeviceSelector.expanded = !queueDeviceSelector.expanded;
                    }
                }
                ListButton {
                    objectName: "transferButton"
                    visible: global.currentChannelId !== ""
                    image: "transferIcon"
                    tip: qsTr("Transfer")
                    onClicked: network.blindTransferRequest(global.currentChannelId, model.queueNumber)
                }
            }
        }
    }
}
