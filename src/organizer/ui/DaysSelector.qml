import QtQuick 2.15
import "Organizer.js" as Org

// The week's header: seven day cells, Monday first, today marked.
Item {
    id: header

    property date monday: Org.weekStart(new Date())
    property date today: new Date()
    property int leftMargin: 0
    readonly property var names: [qsTr("Mon"), qsTr("Tue"), qsTr("Wed"), qsTr("Thu"), qsTr("Fri"), qsTr("Sat"), qsTr("Sun")]
    readonly property QtObject colours: window.currentStyle.organizer

    height: Math.round(40 * window.appScale)

    Repeater {
        model: 7
        delegate: Item {
            readonly property date cellDay: Org.addDays(header.monday, index)
            readonly property bool isToday: Org.sameDay(cellDay, header.today)
            readonly property var cell: Org.cellRectAt(index, 7, 1, header.width - header.leftMargin, 1, 0)
            objectName: "day" + index
            x: header.leftMargin + cell.x
            width: cell.width
            height: header.height

            Column {
                anchors.centerIn: parent
                Text {
                    objectName: "number"
                    anchors.horizontalCenter: parent.horizontalCenter
                    textFormat: Text.PlainText
                    text: cellDay.getDate()
                    font.family: fontBold.name
                    font.bold: true
                    font.pixelSize: Math.round(13 * window.appFontScale)
                    color: isToday ? header.colours.schedulerTodayColor : header.colours.schedulerDayNumberTextColor
                }
                Text {
                    objectName: "name"
                    anchors.horizontalCenter: parent.horizontalCenter
                    textFormat: Text.PlainText
                    text: header.names[index]
                    font.family: fontRegular.name
                    font.pixelSize: Math.round(11 * window.appFontScale)
                    color: isToday ? header.colours.schedulerTodayColor : header.colours.schedulerDayNameTextColor
                }
            }
            Rectangle {
                objectName: "todayBar"
                visible: isToday
                anchors.bottom: parent.bottom
                width: parent.width
                height: 3
                color: header.colours.schedulerTodayColor
            }
        }
    }
}
