import QtQuick 2.15
import "../../ui/utility.js" as Utility
import "../../ui/queuecolours.js" as QueueColours

// The callers waiting in every queue, under a header row.
Column {
    id: callersList
    objectName: "callersList"

    property alias model: rows.model
    readonly property int count: rows.count
    readonly property QtObject colours: window.currentStyle.queues
    readonly property var columnWidths: [Math.round(200 * window.appScale), Math.round(150 * window.appScale),
        Math.round(120 * window.appScale)]

    Item {
        width: callersList.width
        height: Math.round(30 * window.appScale)
        Row {
            anchors.fill: parent
            anchors.leftMargin: Math.round(4 * window.appScale)
            Repeater {
                model: [qsTr("QUEUE NAME"), qsTr("NUMBER"), qsTr("QUEUE TIME"), qsTr("ACTIONS")]
                Text {
                    width: index < 3 ? callersList.columnWidths[index] : Math.round(80 * window.appScale)
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: modelData
                    font.family: fontSemibold.name
                    font.pixelSize: Math.round(12 * window.appFontScale)
                    color: callersList.colours.iconColor2
                }
            }
        }
    }

    Repeater {
        id: rows
        model: global.allCallers

        delegate: Item {
            id: row
            readonly property color levelColour: QueueColours.waitColour(callersList.colours, model.waitColor)

            width: callersList.width
            height: Math.round(30 * window.appScale)

            Row {
                anchors.fill: parent
                anchors.leftMargin: Math.round(4 * window.appScale)

                Text {
                    objectName: "queueName"
                    width: callersList.columnWidths[0]
                    anchors.verticalCenter: parent.verticalCenter
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                    text: model.name
                    font.family: fontRegular.name
                    font.pixelSize: Math.round(12 * window.appFontScale)
                    color: callersList.colours.textColor
                }
                Text {
                    objectName: "number"
                    width: callersList.columnWidths[1]
                    anchors.verticalCenter: parent.verticalCenter
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                    text: model.number
                    font.family: fontRegular.name
                    font.pixelSize: Math.round(12 * window.appFontScale)
                    color: row.levelColour
                }
                Text {
                    objectName: "waitTime"
                    width: callersList.columnWidths[2]
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    // Ticks every second: a hidden page must not render a frame for it.
                    text: visible ? Utility.secsToTime(model.waitTime) : ""
                    font.family: fontRegular.name
                    font.pixelSize: Math.round(12 * window.appFontScale)
                    color: row.levelColour
                }
                ListButton {
                    objectName: "pickupButton"
                    leftBorderLineVisible: false
                    image: "pickupCallIcon"
                    tip: qsTr("Pickup call")
                    onClicked: network.answerCallerRequest(model.queueId, model.identifier)
                }
            }

            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: window.currentStyle.moduleView.borderColor
            }
        }
    }
}
