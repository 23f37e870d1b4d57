import QtQuick 2.15

// The pull-down list of the own presence profiles under the own tab, with a
// last row that opens the schedule editor.
Rectangle {
    id: selector

    property bool expanded: false
    property var model: global.userProfiles
    readonly property QtObject colours: window.currentStyle.profileSelector
    readonly property int rowHeight: Math.round(26 * window.appScale)

    signal profileSelected(string profileId, string profileFirstApiCalendarId, string profileName)

    function hide() {
        expanded = false;
    }

    // The tab row that opens it lies above it.
    function containsPoint(px, py) {
        return px >= 0 && px < width && py >= -Math.round(27 * window.appScale) && py < height;
    }

    height: expanded ? content.height + 2 : 0
    visible: height > 0
    clip: true
    color: colours.backgroundColor
    border.width: 1
    border.color: colours.borderColor

    Behavior on height {
        NumberAnimation { duration: 50; easing.type: Easing.OutQuad }
    }

    // the strip's tabs wait while the list is open
    onExpandedChanged: {
        tabView.blocked = expanded;
        if (expanded)
            window.currentItem = selector;
    }

    Column {
        id: content
        x: 1
        y: 1
        width: parent.width - 2

        Repeater {
            model: selector.model

            delegate: Item {
                objectName: "profileRow" + index
                width: content.width
                height: selector.rowHeight

                Rectangle {
                    visible: index > 0
                    width: parent.width
                    height: 1
                    color: selector.colours.borderColor
                }

                ProfileIcon {
                    id: rowIcon
                    width: selector.rowHeight
                    height: selector.rowHeight
                    color: model.profileColor
                    source: model.profileIcon
                    onClicked: rowArea.choose()
                }

                Text {
                    objectName: "name"
                    anchors.left: rowIcon.right
                    anchors.leftMargin: Math.round(8 * window.appScale)
                    anchors.right: parent.right
                    anchors.rightMargin: Math.round(8 * window.appScale)
                    anchors.verticalCenter: parent.verticalCenter
                    text: model.profileName
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.family: fontRegular.name
                    font.pixelSize: Math.round(13 * window.appFontScale)
                    color: rowArea.pressed ? selector.colours.textPressedColor
                                           : rowArea.containsMouse ? selector.colours.textHoveredColor
                                                                   : selector.colours.textReleasedColor
                }

                MouseArea {
                    id: rowArea
                    anchors.fill: parent
                    anchors.leftMargin: rowIcon.width
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor

                    function choose() {
                        selector.profileSelected(model.profileId, model.profileFirstApiCalendarId, model.profileName);
                        selector.hide();
                    }

                    onClicked: choose()
                }
            }
        }

        Item {
            objectName: "schedulerRow"
            width: content.width
            height: selector.rowHeight

            Rectangle {
                visible: selector.model && selector.model.count > 0
                width: parent.width
                height: 1
                color: selector.colours.borderColor
            }

            FontImage {
                id: schedulerGlyph
                width: selector.rowHeight
                height: selector.rowHeight
                image: "schedulerIcon"
                size: Math.round(14 * window.appScale)
                color: selector.colours.schedulerIconColor
            }

            Text {
                anchors.left: schedulerGlyph.right
                anchors.leftMargin: Math.round(8 * window.appScale)
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Go to scheduler")
                font.family: fontRegular.name
                font.pixelSize: Math.round(13 * window.appFontScale)
                color: schedulerArea.pressed ? selector.colours.textPressedColor
                                             : schedulerArea.containsMouse ? selector.colours.textHoveredColor
                                                                           : selector.colours.textReleasedColor
            }

            MouseArea {
                id: schedulerArea
                objectName: "schedulerArea"
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: {
                    var now = new Date();
                    if (typeof rootItem !== "undefined" && rootItem)
                        rootItem.schedulerInitRequest(now, now);
                    selector.hide();
                }
            }
        }
    }
}
