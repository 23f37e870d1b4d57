import QtQuick 2.15
import QtQuick.Controls 1.4 as C1

// The combo box of the interface. Rows carry the roles "name" and "yod_index".
// setCurrentText() may be called before the model is filled: the row with that
// name becomes current as soon as it exists.
Item {
    id: dropdown

    property int currentIndex: 0
    property alias currentText: input.text
    readonly property int itemsCount: rows.count
    property bool expanded: false
    property bool restoreByIndex: true
    property var model
    property int visibleItems: 4
    property bool editable: false
    property string fontFamily: fontRegular.name
    property int fontSize: Math.round(14 * window.appFontScale)
    readonly property int droplistHeight: dropFrame.height
    readonly property int contentHeight: Math.min(itemsCount, visibleItems) * height
    property bool dropup: false
    property alias validator: input.validator
    readonly property QtObject colours: window.currentStyle.dropdown

    property bool textPending: false
    property string pendingText: ""

    signal clicked(int index, string text, int yodIndex)
    signal tabPressed()
    signal backtabPressed()
    signal upPressed()
    signal downPressed()
    signal setTextSignal()
    signal settingTextDone(int index, string name)

    function hide() {
        expanded = false;
    }

    function containsPoint(px, py) {
        if (px >= 0 && py >= 0 && px < width && py < height)
            return true;
        return dropFrame.visible && px >= dropFrame.x && px < dropFrame.x + dropFrame.width && py >= dropFrame.y
                && py < dropFrame.y + dropFrame.height;
    }

    function activate() {
        input.forceActiveFocus();
        input.selectAll();
    }

    function setCurrentText(text) {
        pendingText = text;
        textPending = true;
        setTextSignal();
        // the existing rows answer it in their order
        for (var i = 0; i < rows.count && textPending; ++i) {
            var row = rows.objectAt(i);
            if (row)
                takePendingText(i, row.rowName);
        }
    }

    // a row takes a pending text when its name is that text, row 0 an empty one
    function takePendingText(index, name) {
        if (!textPending || !(name === pendingText || (pendingText === "" && index === 0)))
            return;
        currentIndex = index;
        input.text = name;
        textPending = false;
        settingTextDone(index, name);
    }

    implicitHeight: Math.round(34 * window.appScale)
    implicitWidth: Math.round(200 * window.appScale)
    z: expanded ? 1000 : 0

    onCurrentIndexChanged: {
        if (textPending || !restoreByIndex)
            return;
        var row = rows.objectAt(currentIndex);
        if (row)
            input.text = row.rowName;
    }
    onExpandedChanged: {
        if (expanded)
            window.currentItem = dropdown;
    }

    Rectangle {
        id: header
        objectName: "header"
        anchors.fill: parent
        border.width: 1
        border.color: dropdown.colours.borderColor
        color: dropdown.editable ? dropdown.colours.editableBackgroundColor : dropdown.colours.backgroundColor

        TextInput {
            id: input
            objectName: "input"
            anchors.left: parent.left
            anchors.leftMargin: Math.round(8 * window.appScale)
            anchors.right: indicator.left
            anchors.rightMargin: Math.round(4 * window.appScale)
            anchors.verticalCenter: parent.verticalCenter
            readOnly: !dropdown.editable
            selectByMouse: dropdown.editable
            clip: true
            font.family: dropdown.fontFamily
            font.pixelSize: dropdown.fontSize
            color: dropdown.colours.textColor1
            selectionColor: window.currentStyle.general.linkColor

            onTextChanged: {
                if (readOnly)
                    cursorPosition = 0;
            }
            Keys.onUpPressed: {
                event.accepted = false;
                dropdown.upPressed();
            }
            Keys.onDownPressed: {
                event.accepted = false;
                dropdown.downPressed();
            }
            Keys.onTabPressed: {
                event.accepted = true;
                dropdown.tabPressed();
            }
            Keys.onBacktabPressed: {
                event.accepted = true;
                dropdown.backtabPressed();
            }
        }

        MouseArea {
            objectName: "headerArea"
            anchors.fill: parent
            enabled: !dropdown.editable && dropdown.enabled
            cursorShape: Qt.PointingHandCursor
            onClicked: dropdown.expanded = !dropdown.expanded
        }

        Rectangle {
            id: indicator
            objectName: "indicator"
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            anchors.margins: 1
            width: Math.round(22 * window.appScale)
            color: "transparent"

            Rectangle {
                width: 1
                height: parent.height
                color: dropdown.colours.borderColor
            }

            FontImage {
                anchors.centerIn: parent
                image: "dropIndicatorIcon"
                size: Math.round(16 * window.appScale)
                rotation: dropdown.expanded ? 180 : 0
                color: dropdown.enabled ? dropdown.colours.iconHoveredColor : dropdown.colours.iconReleasedColor
            }

            MouseArea {
                anchors.fill: parent
                enabled: dropdown.editable && dropdown.enabled
                cursorShape: Qt.PointingHandCursor
                onClicked: dropdown.expanded = !dropdown.expanded
            }
        }
    }

    // The rows' names, kept while the list is closed; the list itself, with
    // its scroll view and a row item per name, exists only while open.
    Instantiator {
        id: rows
        model: dropdown.model

        delegate: QtObject {
            readonly property var row: (typeof model.modelData === "object" && model.modelData !== null)
                                       ? model.modelData : model
            readonly property string rowName: row.name !== undefined ? row.name : ""
            readonly property int yodIndex: row.yod_index !== undefined ? row.yod_index : 0

            Component.onCompleted: {
                if (dropdown.textPending)
                    dropdown.takePendingText(index, rowName);
                else if (index === dropdown.currentIndex)
                    input.text = rowName;
            }
        }
    }

    Rectangle {
        id: dropFrame
        objectName: "dropList"
        x: 0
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

        Loader {
            x: 1
            y: 1
            active: dropdown.expanded || dropFrame.visible

            sourceComponent: C1.ScrollView {
                id: scroll
                objectName: "scroll"
                width: dropFrame.width - 2
                height: dropdown.contentHeight
                horizontalScrollBarPolicy: Qt.ScrollBarAlwaysOff
                style: ScrollViewStyle {}

                Column {
                    width: scroll.viewport.width

                    Repeater {
                        model: dropdown.model

                        delegate: MouseArea {
                            id: rowItem

                            // the row's names, as the closed box keeps them
                            readonly property QtObject entry: index < rows.count ? rows.objectAt(index) : null
                            readonly property string rowName: entry ? entry.rowName : ""
                            readonly property int yodIndex: entry ? entry.yodIndex : 0

                            width: parent.width
                            height: dropdown.height
                            hoverEnabled: true
                            cursorShape: Qt.PointingHandCursor
                            onClicked: {
                                dropdown.currentIndex = index;
                                input.text = rowName;
                                dropdown.expanded = false;
                                dropdown.clicked(index, rowName, yodIndex);
                            }

                            Text {
                                anchors.fill: parent
                                leftPadding: Math.round(8 * window.appScale)
                                rightPadding: Math.round(8 * window.appScale)
                                verticalAlignment: Text.AlignVCenter
                                elide: Text.ElideRight
                                textFormat: Text.PlainText
                                text: rowItem.rowName
                                font.family: dropdown.fontFamily
                                font.pixelSize: dropdown.fontSize
                                color: index === dropdown.currentIndex || rowItem.containsMouse
                                       ? dropdown.colours.textColor1 : dropdown.colours.textColor2
                            }
                        }
                    }
                }
            }
        }
    }
}
