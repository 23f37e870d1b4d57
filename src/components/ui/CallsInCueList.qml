import QtQuick 2.15
import "../../ui/utility.js" as Utility
import "../../ui/queuecolours.js" as QueueColours

// The callers waiting in the queue of the detail page, numbered by list order.
Column {
    id: callersList
    objectName: "callersList"

    property alias model: rows.model
    readonly property int count: rows.count
    readonly property QtObject colours: window.currentStyle.queues

    Repeater {
        id: rows
        model: global.callers

        delegate: Item {
            readonly property color levelColour: QueueColours.waitColour(callersList.colours, model.waitColor)

            width: callersList.width
            height: Math.round(30 * window.appScale)

            Row {
                anchors.left: parent.left
                anchors.leftMargin: Math.round(4 * window.appScale)
                anchors.verticalCenter: parent.verticalCenter
                spacing: Math.round(12 * window.appScale)

                Text {
                    objectName: "place"
                    width: Math.round(30 * window.appScale)
                    textFormat: Text.PlainText
                    text: "" + (index + 1)
                    font.family: fontRegular.name
                    font.pixelSize: Math.round(12 * window.appFontScale)
                    color: callersList.colours.textColor
                }
                Text {
                    objectName: "waitTime"
                    width: Math.round(80 * window.appScale)
                    textFormat: Text.PlainText
                    // Ticks every second: a hidden page must not render a frame for it.
                    text: visible ? Utility.secsToTime(model.waitTime) : ""
                    font.family: fontRegular.name
                    font.pixelSize: Math.round(12 * window.appFontScale)
                    color: parent.parent.levelColour
                }
                Text {
                    objectName: "number"
                    textFormat: Text.PlainText
                    text: model.number
                    font.family: fontRegular.name
                    font.pixelSize: Math.round(12 * window.appFontScale)
                    color: parent.parent.levelColour
                }
            }

            ListButton {
                objectName: "pickupButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                image: "pickupCallIcon"
                tip: qsTr("Pickup call")
                onClicked: network.answerCallerRequest(model.queueId, model.identifier)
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
