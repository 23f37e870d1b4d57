import QtQuick 2.15

// A contact's numbers, each folding open to its transfer options; a single
// number shows its options at once.
Rectangle {
    id: accordions

    property var model
    property int count: repeater.count
    property bool flip: false
    property int expandedIndex: -1
    property var dropdown: null
    readonly property int headerHeight: Math.round(24 * window.appScale)
    readonly property int expandedHeight: count * headerHeight + Math.round(48 * window.appScale)
    readonly property QtObject colours: window.currentStyle.transferAccordions
    // Rows fold open and shut animated, but not while they are being made:
    // the count, and with it a single row's height, is still settling then.
    property bool settled: false

    function closeAccordions() {
        expandedIndex = -1;
    }

    width: Math.round(150 * window.appScale)
    height: column.height + 2
    color: colours.transfersBackground
    border.width: 1
    border.color: colours.borderColor
    Component.onCompleted: settled = true

    Column {
        id: column
        x: 1
        y: 1
        width: parent.width - 2

        Repeater {
            id: repeater
            model: accordions.model
            delegate: Item {
                id: row
                objectName: "accordion" + index
                readonly property bool single: accordions.count === 1
                readonly property bool open: single || accordions.expandedIndex === index
                width: column.width
                height: single ? Math.round(48 * window.appScale)
                               : open ? Math.round(72 * window.appScale) : accordions.headerHeight
                clip: true

                Behavior on height {
                    enabled: !row.single && accordions.settled
                    NumberAnimation { duration: 150 }
                }

                Rectangle {
                    objectName: "header"
                    width: parent.width
                    height: accordions.headerHeight
                    visible: !row.single
                    color: headerArea.pressed ? accordions.colours.numberBackgroundPressedColor
                                              : headerArea.containsMouse ? accordions.colours.numberBackgroundHoveredColor
                                                                         : accordions.colours.numberBackgroundReleasedColor

                    Text {
                        anchors.fill: parent
                        anchors.leftMargin: Math.round(8 * window.appScale)
                        verticalAlignment: Text.AlignVCenter
                        elide: Text.ElideRight
                        textFormat: Text.PlainText
                        text: field
                        font.family: fontRegular.name
                        font.pixelSize: Math.round(12 * window.appFontScale)
                        color: headerArea.pressed ? accordions.colours.numberTextPressedColor
                                                  : headerArea.containsMouse ? accordions.colours.numberTextHoveredColor
                                                                             : accordions.colours.numberTextReleasedColor
                    }

                    MouseArea {
                        id: headerArea
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: accordions.expandedIndex = accordions.expandedIndex === index ? -1 : index
                    }
                }

                TransferOptions {
                    objectName: "options"
                    y: row.single ? 0 : accordions.headerHeight
                    width: parent.width
                    visible: row.open
                    currentNumber: field
                    dropdown: accordions.dropdown
                }
            }
        }
    }
}
