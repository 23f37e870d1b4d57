import QtQuick 2.15
import QtQuick.Controls 2.15 as C2
import "../../components/ui"
import "../../ui/utility.js" as Utility

// The figures, agents and waiting callers of the queue last clicked.
Rectangle {
    id: detailsPage
    objectName: "queueDetails"

    // 0 normal, 1 warning, 2 error: picks the border colour
    property int status: 0
    readonly property QtObject colours: window.currentStyle.queues

    color: window.currentStyle.moduleView.contentBackgroundColor
    border.width: 1
    border.color: status === 2 ? colours.borderErrorColor
                               : status === 1 ? colours.borderWarningColor : colours.borderNormalColor

    Rectangle {
        id: header
        x: 1
        y: 1
        width: parent.width - 2
        height: Math.round(26 * window.appScale)
        color: window.currentStyle.moduleView.headerBackgroundColor

        Text {
            objectName: "title"
            anchors.left: parent.left
            anchors.leftMargin: Math.round(8 * window.appScale)
            anchors.right: closeButton.left
            anchors.verticalCenter: parent.verticalCenter
            elide: Text.ElideRight
            textFormat: Text.PlainText
            text: global.queueNumber !== "" ? global.queueName + " - " + global.queueNumber : global.queueName
            font.family: fontRegular.name
            font.pixelSize: Math.round(12 * window.appFontScale)
            color: window.currentStyle.moduleView.headerTextColor
        }
        ToolButton {
            id: closeButton
            objectName: "closeButton"
            anchors.right: parent.right
            height: parent.height
            icon: "removeIcon2"
            tip: qsTr("Close queue details module")
            iconNormalColor: window.currentStyle.moduleView.iconReleasedColor
            iconPressedColor: window.currentStyle.moduleView.iconPressedColor
            iconHoveredColor: window.currentStyle.moduleView.iconHoveredColor
            onClicked: rootItem.collapseModule()
        }
    }

    Flickable {
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: Math.round(8 * window.appScale)
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        contentHeight: content.height
        C2.ScrollBar.vertical: StandardScrollBar {}

        Column {
            id: content
            width: parent.width
            spacing: Math.round(8 * window.appScale)

            Grid {
                objectName: "figures"
                columns: 2
                width: parent.width
                rowSpacing: Math.round(8 * window.appScale)

                Repeater {
                    model: [
                        { heading: qsTr("CALLS IN QUEUE"), value: "" + callersList.count, icon: "usersIcon" },
                        { heading: qsTr("LONGEST QUEUE TIME"), value: Utility.secsToTime(global.queueWaitLongest),
                          icon: "clockIcon" },
                        { heading: qsTr("AVAILIBLE / LOGGED IN"),
                          value: qsTr("%1/%2").arg(global.queueMemberAvailable).arg(global.queueMemberTotal),
                          icon: "queueIcon" },
                        { heading: qsTr("AVERAGE QUEUE TIME"), value: Utility.secsToTime(global.queueWaitAverage),
                          icon: "durationIcon" },
                        { heading: qsTr("ANSWERED / TOTAL CALLS"),
                          value: qsTr("%1/%2").arg(global.queueCompleted).arg(global.queueTotal), icon: "phoneIcon1" },
                        { heading: qsTr("SERVICE LEVEL"), value: Math.round(global.queueServiceLevel * 100) + "%",
                          icon: "statisticsIcon" }
                    ]
                    Row {
                        width: content.width / 2
                        height: Math.round(50 * window.appScale)
                        spacing: Math.round(8 * window.appScale)
                        FontImage {
                            anchors.verticalCenter: parent.verticalCenter
                            image: modelData.icon
                            size: Math.round(24 * window.appScale)
                            color: detailsPage.colours.iconColor2
                        }
                        Column {
                            anchors.verticalCenter: parent.verticalCenter
                            Text {
                                textFormat: Text.PlainText
                                text: modelData.heading
                                font.family: fontRegular.name
                                font.pixelSize: Math.round(11 * window.appFontScale)
                                color: detailsPage.colours.iconColor2
                            }
                            Text {
                                objectName: "figure"
                                textFormat: Text.PlainText
                                text: modelData.value
                                font.family: fontBold.name
                                font.pixelSize: Math.round(18 * window.appFontScale)
                                color: detailsPage.colours.textColor
                            }
                        }
                    }
                }
            }

            Text {
                textFormat: Text.PlainText
                text: qsTr("AGENTS")
                font.family: fontSemibold.name
                font.pixelSize: Math.round(12 * window.appFontScale)
                color: detailsPage.colours.iconColor2
            }
            MembersList {
                id: membersList
                width: parent.width
            }
            Text {
                textFormat: Text.PlainText
                text: qsTr("CALLS IN QUEUE")
                font.family: fontSemibold.name
                font.pixelSize: Math.round(12 * window.appFontScale)
                color: detailsPage.colours.iconColor2
            }
            CallsInCueList {
                id: callersList
                width: parent.width
            }
        }
    }
}
