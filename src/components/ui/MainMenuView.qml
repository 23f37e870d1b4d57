import QtQuick 2.15
import QtQuick.Window 2.15
import yod.types 1.0

// VIEW: how the contact list is sorted, grouped and drawn, and full screen.
MainMenuPanel {
    id: menu
    objectName: "viewMenu"

    readonly property int entryPadding: Math.round(10 * window.appScale)

    MenuHeader {
        width: parent.width
        text: qsTr("Sort contact list by")
    }
    RadioButton {
        objectName: "sortByFirstName"
        padding: menu.entryPadding
        text: qsTr("First name")
        checked: global.contactsListSortBy === YODTypes.SortByFirstName
        onClicked: {
            global.contactsListSortBy = YODTypes.SortByFirstName;
            menu.done();
        }
    }
    RadioButton {
        objectName: "sortByLastName"
        padding: menu.entryPadding
        text: qsTr("Last name")
        checked: global.contactsListSortBy === YODTypes.SortByLastName
        onClicked: {
            global.contactsListSortBy = YODTypes.SortByLastName;
            menu.done();
        }
    }
    MenuHeader {
        width: parent.width
        text: qsTr("Group contacts")
    }
    RadioButton {
        objectName: "groupYes"
        padding: menu.entryPadding
        text: qsTr("Yes")
        checked: global.contactsListGroupChecked !== 0
        onClicked: {
            global.contactsListGroupChecked = 1;
            menu.done();
        }
    }
    RadioButton {
        objectName: "groupNo"
        padding: menu.entryPadding
        text: qsTr("No")
        checked: global.contactsListGroupChecked === 0
        onClicked: {
            global.contactsListGroupChecked = 0;
            menu.done();
        }
    }
    MenuHeader {
        width: parent.width
        text: qsTr("Display contacts in")
    }
    RadioButton {
        objectName: "slimMode"
        padding: menu.entryPadding
        text: qsTr("Slim mode")
        checked: global.contactsListViewMode === YODTypes.SlimContactsList
        onClicked: {
            global.contactsListViewMode = YODTypes.SlimContactsList;
            menu.done();
        }
    }
    RadioButton {
        objectName: "standardMode"
        padding: menu.entryPadding
        text: qsTr("Standard mode")
        checked: global.contactsListViewMode === YODTypes.ExtendedContactsList
        onClicked: {
            global.contactsListViewMode = YODTypes.ExtendedContactsList;
            menu.done();
        }
    }
    MenuHeader {
        width: parent.width
        text: qsTr("Window options")
    }
    CheckBox {
        id: fullScreenBox
        objectName: "fullScreenBox"
        padding: menu.entryPadding
        text: qsTr("Full screen")
        checked: window.visibility === Window.FullScreen
        onClicked: {
            menu.done();
            window.fullScreen();
            // the box follows the window, whichever way it went
            checked = Qt.binding(function () { return window.visibility === Window.FullScreen; });
        }
    }
}
