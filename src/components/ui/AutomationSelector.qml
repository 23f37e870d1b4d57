import QtQuick 2.15

// The automations that may be run by hand on a call: only those marked for
// the call tab are listed, and a click reports the row's place in the whole
// automation list.
Rectangle {
    id: selector

    property bool expanded: false
    readonly property QtObject colours: window.currentStyle.deviceSelector

    signal clicked(int automationItemIndex)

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

    Behavior on height {
        NumberAnimation { duration: 50 }
    }

    onExpandedChanged: {
        if (expanded)
            window.currentItem = selector;
    }

    Column {
        id: column
        x: 1
        y: 1
        width: parent.width - 2

        Repeater {
            model: global.automationList
            delegate: Item {
                id: row
                objectName: "automationRow" + index
                // the separator goes before every shown row but the first one shown
                readonly property bool firstShown: {
                    for (var i = 0; i < index; ++i) {
                        var item = column.children[i];
                        if (item && item.visible)
                            return false;
                    }
                    return true;
                }
                width: column.width
                height: visible ? Math.round(30 * window.appScale) : 0
                visible: viewOnCallTab

                Rectangle {
                    width: parent.width
                    height: 1
                    visible: !row.firstShown
                    color: selector.colours.borderColor
                }

                Text {
                    anchors.fill: parent
                    anchors.leftMargin: Math.round(8 * window.appScale)
                    anchors.rightMargin: Math.round(8 * window.appScale)
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                    text: name
                    font.family: fontRegular.name
                    font.pixelSize: Math.round(14 * window.appFontScale)
                    color: area.pressed ? selector.colours.textPressedColor
                                        : area.containsMouse ? selector.colours.textHoveredColor
                                                             : selector.colours.textReleasedColor
                }

                MouseArea {
                    id: area
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: {
                        selector.expanded = false;
                        selector.clicked(index);
                    }
                }
            }
        }
    }
}
