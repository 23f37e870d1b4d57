import QtQuick 2.15
import "Organizer.js" as Org

// The hour labels beside the day columns; the working day carries a marker.
Item {
    id: timeline

    readonly property QtObject colours: window.currentStyle.organizer

    width: Math.round(60 * window.appScale)

    Repeater {
        model: 24
        delegate: Rectangle {
            objectName: "hour" + index
            readonly property var cell: Org.hourRect(index, timeline.height)
            y: cell.y
            width: timeline.width
            height: cell.height
            color: index % 2 ? timeline.colours.timelineCellBackground2Color : timeline.colours.timelineCellBackground1Color

            Text {
                anchors.fill: parent
                anchors.leftMargin: Math.round(6 * window.appScale)
                verticalAlignment: Text.AlignVCenter
                textFormat: Text.PlainText
                text: Org.pad2(index) + ":00"
                font.family: fontRegular.name
                font.pixelSize: Math.round(11 * window.appFontScale)
                color: window.currentStyle.organizer.schedulerTextColor
            }
            Rectangle {
                objectName: "workMarker"
                visible: index >= 8 && index <= 16
                anchors.right: parent.right
                anchors.rightMargin: 1
                width: 3
                height: parent.height
                color: timeline.colours.schedulerTodayColor
            }
        }
    }
    Rectangle {
        anchors.right: parent.right
        width: 1
        height: parent.height
        color: timeline.colours.schedulerBorderColor
    }
}
