import QtQuick 2.15

// Chooses one presence profile: a header with the current profile and a drop
// list of all of them.
Item {
    id: dropdown

    property alias dataModel: rows.model
    property int currentIndex: 0
    property string firstApiCalendarId: ""
    property bool expanded: false
    property string currentName: ""
    property string currentIcon: ""
    property string currentColor: "transparent"
    readonly property QtObject colours: window.currentStyle.dropdown
    readonly property int headerHeight: Math.round(36 * window.appScale)
    readonly property int rowHeight: Math.round(34 * window.appScale)

    signal currentIdChanged(string pid)

    function setCurrentProfileId(pid) {
        currentIdChanged(pid);
    }

    function hide() {
        expanded = false;
    }

    function containsPoint(px, py) {
        if (px < 0 || px >= width || py < 0)
            return false;
        return py < headerHeight + (listFrame.visible ? listFrame.height : 0);
    }

    // The header shows the row at index.
    function takeRow(index) {
        var row = rows.itemAt(index);
        if (!row)
            return;
        currentName = row.rowName;
        currentColor = row.rowColor;
        currentIcon = "";
        currentIcon = row.rowIcon;
        firstApiCalendarId = row.rowCalendarId;
    }

    width: Math.round(200 * window.appScale)
    height: headerHeight
    z: expanded ? 1000 : 0

    onCurrentIndexChanged: takeRow(currentIndex)
    onCurrentIdChanged: {
        for (var i = 0; i < rows.count; ++i) {
            var row = rows.itemAt(i);
            if (row && row.rowId === pid) {
                if (currentIndex === i)
                    takeRow(i);
                else
                    currentIndex = i;
                return;
            }
        }
    }
    onExpandedChanged: {
        if (expanded)
            window.currentItem = dropdown;
    }

    Rectangle {
        id: header
        objectName: "header"
        width: parent.width
        height: dropdown.headerHeight
        color: dropdown.colours.backgroundColor
        border.width: 1
        border.color: dropdown.colours.borderColor

        ProfileIcon {
            id: headerIcon
            objectName: "headerIcon"
            anchors.left: parent.left
            anchors.leftMargin: Math.round(8 * window.appScale)
            anchors.verticalCenter: parent.verticalCenter
            color: dropdown.currentColor
            source: dropdown.currentIcon
            onClicked: headerArea.toggle()
        }

        Text {
            objectName: "headerName"
            anchors.left: headerIcon.right
            anchors.leftMargin: Math.round(8 * window.appScale)
            anchors.right: indicator.left
            anchors.verticalCenter: parent.verticalCenter
            text: dropdown.currentName
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.family: fontRegular.name
            font.pixelSize: Math.round(14 * window.appFontScale)
            color: dropdown.colours.textColor1
        }

        FontImage {
            id: indicator
            objectName: "indicator"
            anchors.right: parent.right
            anchors.rightMargin: Math.round(8 * window.appScale)
            anchors.verticalCenter: parent.verticalCenter
            visible: dropdown.enabled
            image: "dropIndicatorIcon"
            size: Math.round(10 * window.appScale)
            color: headerArea.containsMouse ? dropdown.colours.iconHoveredColor : dropdown.colours.iconReleasedColor
        }

        MouseArea {
            id: headerArea
            objectName: "headerArea"
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor

            function toggle() {
                if (dropdown.enabled)
                    dropdown.expanded = !dropdown.expanded;
            }

            onClicked: toggle()
        }
    }

    Rectangle {
        id: listFrame
        objectName: "list"
        y: dropdown.headerHeight
        width: parent.width
        height: dropdown.expanded ? column.height + 2 : 0
        visible: height > 0
        clip: true
        color: dropdown.colours.backgroundColor
        border.width: 1
        border.color: dropdown.colours.borderColor

        Behavior on height {
            NumberAnimation { duration: 50; easing.type: Easing.InQuad }
        }

        Column {
            id: column
            x: 1
            y: 1
            width: parent.width - 2

            Repeater {
                id: rows
                model: global.userProfiles

                delegate: Item {
                    readonly property string rowId: model.profileId
                    readonly property string rowName: model.profileName
                    readonly property string rowIcon: model.profileIcon
                    readonly property string rowColor: model.profileColor
                    readonly property string rowCalendarId: model.profileFirstApiCalendarId
                    objectName: "row" + index
                    width: column.width
                    height: dropdown.rowHeight

                    Component.onCompleted: {
                        if (index === dropdown.currentIndex)
                            dropdown.takeRow(index);
                    }

                    ProfileIcon {
                        id: rowIcon
                        width: dropdown.rowHeight
                        height: dropdown.rowHeight
                        color: model.profileColor
                        source: model.profileIcon
                        onClicked: rowArea.choose()
                        // The header shows the image again once it has loaded.
                        onStatusChanged: {
                            if (index === dropdown.currentIndex && status === Image.Ready)
                                dropdown.takeRow(index);
                        }
                    }

                    Text {
                        anchors.left: rowIcon.right
                        anchors.leftMargin: Math.round(8 * window.appScale)
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        text: model.profileName
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.family: fontRegular.name
                        font.pixelSize: Math.round(14 * window.appFontScale)
                        color: rowArea.containsMouse || index === dropdown.currentIndex ? dropdown.colours.textColor1
                                                                                         : dropdown.colours.textColor2
                    }

                    Rectangle {
                        visible: index < rows.count - 1
                        anchors.bottom: parent.bottom
                        width: parent.width
                        height: 1
                        color: dropdown.colours.borderColor
                    }

                    MouseArea {
                        id: rowArea
                        anchors.fill: parent
                        anchors.leftMargin: rowIcon.width
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor

                        function choose() {
                            if (dropdown.currentIndex === index)
                                dropdown.takeRow(index);
                            else
                                dropdown.currentIndex = index;
                            dropdown.hide();
                        }

                        onClicked: choose()
                    }
                }
            }
        }
    }
}
