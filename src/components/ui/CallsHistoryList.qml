import QtQuick 2.15
import QtQuick.Layouts 1.15

// The recent calls under the search bar: a row picks the number, its buttons
// transfer the current call to it or call it.
Rectangle {
    id: list

    property bool expanded: false
    property int itemsCount: repeater.count
    readonly property QtObject colours: window.currentStyle.historyList

    signal transferRequest(string number)
    signal itemClicked(string number)

    function hide() {
        expanded = false;
    }

    function containsPoint(px, py) {
        return px >= 0 && py >= 0 && px <= width && py <= height;
    }

    height: expanded ? column.height + 2 : 0
    visible: height > 0
    clip: true
    color: colours.backgroundColor
    border.width: 1
    border.color: colours.borderColor

    onExpandedChanged: {
        if (expanded)
            window.currentItem = list;
    }

    Column {
        id: column
        x: 1
        y: 1
        width: parent.width - 2

        Repeater {
            id: repeater
            model: global.callsHistory
            delegate: Rectangle {
                id: row
                objectName: "historyRow" + index
                readonly property string number: direction === "IN" ? srcNumber : dstNumber
                readonly property bool pressed: rowArea.pressed || transferButton.pressed || callButton.pressed
                readonly property bool hovered: rowArea.containsMouse || transferButton.containsMouse
                                                || callButton.containsMouse
                width: column.width
                height: Math.round(40 * window.appScale)
                color: hovered || pressed ? list.colours.itemHoveredBackgroundColor
                                          : list.colours.itemReleasedBackgroundColor

                MouseArea {
                    id: rowArea
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: {
                        list.expanded = false;
                        list.itemClicked(row.number);
                    }
                }

                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: Math.round(8 * window.appScale)
                    spacing: 0

                    Text {
                        objectName: "number"
                        Layout.fillWidth: true
                        elide: Text.ElideRight
                        textFormat: Text.PlainText
                        text: row.number
                        font.family: fontRegular.name
                        font.pixelSize: Math.round(19 * window.appFontScale)
                        color: row.hovered || row.pressed ? list.colours.itemHoveredTextColor
                                                          : list.colours.itemReleasedTextColor
                    }
                    ToolButton {
                        id: transferButton
                        objectName: "transferButton"
                        icon: "transferIcon"
                        tip: qsTr("Make a transfer")
                        visible: global.currentChannelId !== ""
                        iconNormalColor: list.colours.itemReleasedIconColor
                        iconHoveredColor: list.colours.itemHoveredIconColor
                        iconPressedColor: list.colours.itemPressedIconColor
                        onClicked: {
                            list.expanded = false;
                            list.transferRequest(row.number);
                        }
                    }
                    ToolButton {
                        id: callButton
                        objectName: "callButton"
                        icon: "phoneIcon1"
                        tip: qsTr("Make a call")
                        iconNormalColor: list.colours.itemReleasedIconColor
                        iconHoveredColor: list.colours.itemHoveredIconColor
                        iconPressedColor: list.colours.itemPressedIconColor
                        onClicked: {
                            list.expanded = false;
                            network.callRequest(row.number);
                        }
                    }
                }
            }
        }
    }
}
