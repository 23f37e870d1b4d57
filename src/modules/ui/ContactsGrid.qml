import QtQuick 2.15
import QtQuick.Controls 2.15 as C2
import QtQuick.Layouts 1.15
import yod.types 1.0
import "../../components/ui"

// The directory as a grid over the wide module area, with the folder column
// at its left.
Rectangle {
    id: contactsGridPage
    objectName: "contactsGrid"

    readonly property QtObject colours: window.currentStyle.moduleView
    property alias gridView: grid
    property alias foldersList: folders

    signal removeFromFavouritesClicked(string identifier)
    signal removeFromListClicked(string identifier)
    signal addToFavouritesClicked(string identifier)
    signal waitForIdleClicked(string identifier, bool toggled)
    signal callRequest(string userId, string fieldId)
    signal callNumberRequest(string number)
    signal updateScheduleEvents(string identifier)
    signal addToQueueRequest(string identifier)
    signal requestProfileDetails(string identifier)
    signal gridContentYChanged(int y, int cellHeight, int listHeight)
    signal scrollToFolderRequest(string folderId, int cellHeight)

    function scrollToY(posY) {
        scrollAnimation.stop();
        scrollAnimation.to = posY + grid.originY;
        scrollAnimation.start();
    }

    function cellHeightFor(mode) {
        if (mode === YODTypes.ExtendedContactsList)
            return Math.round(74 * window.appScale);
        if (mode === YODTypes.SlimContactsList)
            return Math.round(30 * window.appScale);
        console.warn("undefined contact list view mode");
        return 0;
    }

    function reportContentY() {
        if (!scrollAnimation.running)
            gridContentYChanged(grid.contentY - grid.originY, grid.cellHeight, grid.height);
    }

    color: colours.contentBackgroundColor
    border.width: 1
    border.color: colours.borderColor

    Connections {
        target: messageBox
        function onOkClicked() {
            if (messageBox.key === 2 && contactsGridPage.visible)
                contactsGridPage.removeFromListClicked(messageBox.userData1);
        }
    }

    Rectangle {
        id: header
        objectName: "header"
        x: 1
        y: 1
        width: parent.width - 2
        height: Math.round(26 * window.appScale)
        color: contactsGridPage.colours.headerBackgroundColor

        RowLayout {
            anchors.fill: parent
            spacing: 0

            ToolButton {
                objectName: "foldersButton"
                Layout.fillHeight: true
                Layout.preferredWidth: folders.width
                icon: folders.expanded ? "collapseFoldersIcon" : "expandFoldersIcon"
                tip: qsTr("Expand folders list")
                iconNormalColor: contactsGridPage.colours.iconReleasedColor
                iconPressedColor: contactsGridPage.colours.iconPressedColor
                iconHoveredColor: contactsGridPage.colours.iconHoveredColor
                onClicked: folders.expanded = !folders.expanded
            }
            ColumnsSwitcher {
                objectName: "columnsSwitcher"
                Layout.preferredWidth: Math.round(74 * window.appScale)
                Layout.fillHeight: true
            }
            Item {
                Layout.fillWidth: true
            }
            ContactsViewButtons {
                Layout.fillHeight: true
            }
            ToolButton {
                objectName: "hideGridButton"
                Layout.fillHeight: true
                Layout.preferredWidth: Math.round(26 * window.appScale)
                icon: "removeIcon2"
                tip: qsTr("Hide extended contact grid")
                iconNormalColor: contactsGridPage.colours.iconReleasedColor
                iconPressedColor: contactsGridPage.colours.iconPressedColor
                iconHoveredColor: contactsGridPage.colours.iconHoveredColor
                onClicked: rootItem.collapseModule()
            }
        }
    }

    ContactsFoldersList {
        id: folders
        objectName: "contactsFolders"
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.leftMargin: 1
        anchors.bottomMargin: 1
        onClicked: contactsGridPage.scrollToFolderRequest(folderId, grid.cellHeight)
    }

    GridView {
        id: grid
        objectName: "contactsGridView"
        anchors.top: header.bottom
        anchors.left: folders.right
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: 1
        anchors.bottomMargin: 1
        clip: true
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds
        model: global.contactsListExpanded ? global.contacts : 0
        cellWidth: Math.floor(width / Math.max(1, global.contactsListColumnsCount))
        cellHeight: contactsGridPage.cellHeightFor(global.contactsListViewMode)
        currentIndex: -1

        onContentYChanged: contactsGridPage.reportContentY()
        onHeightChanged: contactsGridPage.reportContentY()

        C2.ScrollBar.vertical: StandardScrollBar {}

        NumberAnimation {
            id: scrollAnimation
            target: grid
            property: "contentY"
            duration: 150
            easing.type: Easing.InOutQuad
        }

        delegate: ContactDelegate {
            width: grid.cellWidth
            host: contactsGridPage
            gridMode: true
            onMakeCurrent: grid.currentIndex = index
        }
    }
}
