import QtQuick 2.15
import QtQuick.Controls 2.15 as C2
import QtQuick.Layouts 1.15
import yod.types 1.0
import "../../components/ui"

// The directory as a narrow column beside the calls; hidden while the grid
// shows it instead.
Rectangle {
    id: contactsListPage
    objectName: "contactsList"

    readonly property QtObject colours: window.currentStyle.moduleView
    property alias listView: list

    signal removeFromFavouritesClicked(string identifier)
    signal removeFromListClicked(string identifier)
    signal addToFavouritesClicked(string identifier)
    signal waitForIdleClicked(string identifier, bool toggled)
    signal callRequest(string userId, string fieldId)
    signal expandFolder(string folderId, bool expand)
    signal callNumberRequest(string number)
    signal updateScheduleEvents(string identifier)
    signal addToQueueRequest(string identifier)
    signal requestProfileDetails(string identifier)

    function filterContactsFinished() {
        list.contentY = list.originY;
    }

    Layout.fillWidth: true
    color: colours.contentBackgroundColor
    border.width: 1
    border.color: colours.borderColor

    Connections {
        target: messageBox
        function onOkClicked() {
            if (messageBox.key === 2 && contactsListPage.visible)
                contactsListPage.removeFromListClicked(messageBox.userData1);
        }
    }

    Rectangle {
        id: header
        objectName: "header"
        x: 1
        y: 1
        width: parent.width - 2
        height: Math.round(26 * window.appScale)
        color: contactsListPage.colours.headerBackgroundColor

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: Math.round(8 * window.appScale)
            spacing: 0

            Text {
                Layout.fillWidth: true
                elide: Text.ElideRight
                textFormat: Text.PlainText
                text: qsTr("Contacts")
                font.family: fontRegular.name
                font.pixelSize: Math.round(12 * window.appFontScale)
                color: contactsListPage.colours.headerTextColor
            }
            ContactsViewButtons {
                Layout.fillHeight: true
            }
            ToolButton {
                objectName: "gridButton"
                Layout.fillHeight: true
                Layout.preferredWidth: Math.round(26 * window.appScale)
                icon: "expandModule"
                tip: qsTr("Show contacts in grid")
                iconNormalColor: contactsListPage.colours.iconReleasedColor
                iconPressedColor: contactsListPage.colours.iconPressedColor
                iconHoveredColor: contactsListPage.colours.iconHoveredColor
                onClicked: rootItem.showModule(contactsGrid)
            }
        }
    }

    ListView {
        id: list
        objectName: "contactsListView"
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 1
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: global.contactsListExpanded ? 0 : global.contacts
        currentIndex: -1

        C2.ScrollBar.vertical: StandardScrollBar {}

        delegate: ContactDelegate {
            width: list.width
            host: contactsListPage
            gridMode: false
            lastRow: index === list.count - 1
            onMakeCurrent: list.currentIndex = index
        }
    }
}
