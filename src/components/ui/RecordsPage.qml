import QtQuick 2.15

// The frame of the history, recordings and voicemail pages: close button,
// search field, "Delete all" with its question, and the area for the list.
Rectangle {
    id: page

    property string searchTip: ""
    property int cleanKey: 0
    property string cleanHeader: ""
    property string cleanContent: ""
    // the list in listArea, told to page in when the page shows
    property Item list
    readonly property alias currentSearch: searchBar.text
    readonly property alias listArea: listArea
    readonly property alias headerBar: headerBar
    readonly property alias searchBar: searchBar
    readonly property QtObject colours: window.currentStyle.moduleView

    signal searchTextChanged(string txt)
    signal removeAll()
    signal shown()

    color: colours.contentBackgroundColor
    border.width: 1
    border.color: colours.borderColor

    onVisibleChanged: {
        if (!visible)
            return;
        shown();
        if (list)
            list.loadNext();
    }

    Connections {
        target: midnightTimer
        function onMidnightStruck() {
            page.searchTextChanged(searchBar.text);
        }
    }

    Connections {
        target: messageBox
        function onOkClicked() {
            if (messageBox.key === page.cleanKey)
                page.removeAll();
        }
    }

    Rectangle {
        id: headerBar
        objectName: "headerBar"
        x: 1
        y: 1
        width: parent.width - 2
        height: Math.round(26 * window.appScale)
        color: page.colours.headerBackgroundColor

        ToolButton {
            objectName: "closeButton"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            height: parent.height
            icon: "removeIcon2"
            tip: qsTr("Close preferences")
            iconNormalColor: page.colours.iconReleasedColor
            iconHoveredColor: page.colours.iconHoveredColor
            iconPressedColor: page.colours.iconPressedColor
            onClicked: rootItem.collapseModule()
        }
    }

    StandardSearchBar {
        id: searchBar
        objectName: "searchBar"
        anchors.top: headerBar.bottom
        anchors.topMargin: Math.round(18 * window.appScale)
        anchors.horizontalCenter: parent.horizontalCenter
        tip: page.searchTip
        placeholder: qsTr("Search")
        onSearchTextChanged: page.searchTextChanged(text)
    }

    StandardButton {
        objectName: "deleteAllButton"
        anchors.right: parent.right
        anchors.rightMargin: Math.round(8 * window.appScale)
        anchors.verticalCenter: searchBar.verticalCenter
        width: preferredWidth + height
        text: qsTr("Delete all")
        icon: "removeIcon3"
        onClicked: {
            messageBox.key = page.cleanKey;
            messageBox.header = page.cleanHeader;
            messageBox.content = page.cleanContent;
            messageBox.okButtonVisible = true;
            messageBox.cancelButtonVisible = true;
            messageBox.show();
        }
    }

    Item {
        id: listArea
        objectName: "listArea"
        anchors.top: searchBar.bottom
        anchors.topMargin: Math.round(18 * window.appScale)
        anchors.left: parent.left
        anchors.leftMargin: Math.round(8 * window.appScale)
        anchors.right: parent.right
        anchors.rightMargin: Math.round(8 * window.appScale)
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 1
    }
}
