import QtQuick 2.15
import QtQuick.Controls 1.4 as C1

// The drop-down of an audio device list. Rows carry "name" and the device
// index "yod_index"; a row with index -3 is a remembered device that is not
// present now and cannot be chosen. setCurrentText() may come before the list
// is filled: the row with that name becomes current once it exists.
Item {
    id: dropdown

    property int currentIndex: 0
    property string currentText: ""
    readonly property int itemsCount: rows.count
    property bool expanded: false
    property bool restoreByIndex: true
    property var model
    property int visibleItems: 5
    property bool dropup: false
    readonly property int droplistHeight: dropFrame.height
    readonly property int contentHeight: Math.min(itemsCount, visibleItems) * height
    readonly property QtObject colours: window.currentStyle.dropdown

    property bool textPending: false
    property string pendingText: ""

    signal clicked(int index, string text, int yodIndex)
    signal setTextSignal()

    function hide() {
        expanded = false;
    }

    function containsPoint(px, py) {
        if (px >= 0 && py >= 0 && px < width && py < height)
            return true;
        return dropFrame.visible && px >= dropFrame.x && px < dropFrame.x + dropFrame.width && py >= dropFrame.y
                && py < dropFrame.y + dropFrame.height;
    }

    function setCurrentText(text) {
        pendingText = text;
        textPending = true;
        setTextSignal();
    }

    function takePendingText(index, name) {
        if (!textPending || !(name === pendingText || (pendingText === "" && index === 0)))
            return;
        currentIndex = index;
        currentText = name;
        textPending = false;
    }

    implicitHeight: Math.round(34 * window.appScale)
    implicitWidth: Math.round(240 * window.appScale)
    z: expanded ? 1000 : 0

    onCurrentIndexChanged: {
        if (textPending || !restoreByIndex)
            return;
        var row = rows.itemAt(currentIndex);
        if (row)
            currentText = row.rowName;
    }
    onExpandedChanged: {
        if (expanded)
            window.currentItem = dropdown;
    }

    Rectangle {
        objectName: "header"
        anchors.fill: parent
        border.width: 1
        border.color: dropdown.colours.borderColor
        color: dropdown.colours.backgroundColor

        Text {
            objectName: "currentText"
            anchors.left: parent.left
            anchors.leftMargin: Math.round(8 * window.appScale)
            anchors.right: indicator.left
            anchors.rightMargin: Math.round(4 * window.appScale)
            anchors.verticalCenter: parent.verticalCenter
            elide: Text.ElideRight
            textFormat: Text.PlainText
            text: dropdown.currentText
            font.family: fontRegular.name
            font.pixelSize: Math.round(14 * window.appFontScale)
            color: dropdown.colours.textColor1
        }

        Item {
            id: indicator
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            width: Math.round(22 * window.appScale)

            Rectangle {
                width: 1
                height: parent.height
                color: dropdown.colours.borderColor
            }
            FontImage {
                objectName: "indicator"
                anchors.centerIn: parent
                image: "dropIndicatorIcon"
                size: Math.round(16 * window.appScale)
                rotation: dropdown.expanded ? 180 : 0
                color: dropdown.enabled ? dropdown.colours.iconHoveredColor : dropdown.colours.iconReleasedColor
            }
        }

        MouseArea {
            objectName: "headerArea"
            anchors.fill: parent
            enabled: dropdown.enabled
            cursorShape: Qt.PointingHandCursor
            onClicked: dropdown.expanded = !dropdown.expanded
        }
    }

    Rectangle {
        id: dropFrame
        objectName: "dropList"
        y: dropdown.dropup ? -height + 1 : dropdown.height - 1
        width: dropdown.width
        height: dropdown.expanded ? dropdown.contentHeight + 2 : 0
        visible: height > 0
        clip: true
        color: dropdown.colours.backgroundColor
        border.width: 1
        border.color: dropdown.colours.borderColor

        Behavior on height {
            NumberAnimation { duration: 50; easing.type: Easing.InQuad }
        }

        MouseBlocker {}

        C1.ScrollView {
            id: scroll
            x: 1
            y: 1
            width: parent.width - 2
            height: dropdown.contentHeight
            horizontalScrollBarPolicy: Qt.ScrollBarAlwaysOff
            style: ScrollViewStyle {}

            Column {
                width: scroll.viewport.width

                Repeater {
                    id: rows
                    model: dropdown.model

                    delegate: MouseArea {
                        id: rowItem

                        readonly property string rowName: model.name !== undefined ? model.name : ""
                        readonly property int yodIndex: model.yod_index !== undefined ? model.yod_index : 0
                        readonly property bool usable: yodIndex !== -3

                        objectName: "deviceRow"
                        width: parent.width
                        height: dropdown.height
                        hoverEnabled: true
                        enabled: usable
                        cursorShape: usable ? Qt.PointingHandCursor : Qt.ArrowCursor
                        onClicked: {
                            dropdown.currentIndex = index;
                            dropdown.currentText = rowName;
                            dropdown.expanded = false;
                            dropdown.clicked(index, rowName, yodIndex);
                        }
                        Component.onCompleted: {
                            if (dropdown.textPending)
                                dropdown.takePendingText(index, rowName);
                            else if (index === dropdown.currentIndex)
                                dropdown.currentText = rowName;
                        }

                        Connections {
                            target: dropdown
                            function onSetTextSignal() {
                                dropdown.takePendingText(index, rowItem.rowName);
                            }
                        }

                        Text {
                            anchors.fill: parent
                            leftPadding: Math.round(8 * window.appScale)
                            rightPadding: Math.round(8 * window.appScale)
                            verticalAlignment: Text.AlignVCenter
                            elide: Text.ElideRight
                            textFormat: Text.PlainText
                            text: rowItem.rowName
                            font.family: fontRegular.name
                            font.pixelSize: Math.round(14 * window.appFontScale)
                            color: !rowItem.usable && index > 0 ? window.currentStyle.general.errorTextColor
                                   : index === dropdown.currentIndex || rowItem.containsMouse ? dropdown.colours.textColor1
                                                                                              : dropdown.colours.textColor2
                        }
                    }
                }
            }
        }
    }
}
