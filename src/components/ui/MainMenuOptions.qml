import QtQuick 2.15

// OPTIONS: the preferences page, signing out or reconnecting, and quitting.
MainMenuPanel {
    id: menu
    objectName: "optionsMenu"

    MenuText {
        objectName: "preferencesEntry"
        width: parent.width
        text: qsTr("Preferences")
        onClicked: {
            menu.done();
            rootItem.showModule(preferences);
        }
    }
    MenuText {
        objectName: "logoutEntry"
        width: parent.width
        visible: window.connected
        text: qsTr("Logout")
        onClicked: {
            menu.done();
            window.logout();
        }
    }
    MenuText {
        objectName: "connectEntry"
        width: parent.width
        visible: !window.connected
        text: qsTr("Connect")
        onClicked: {
            menu.done();
            window.reconnect();
        }
    }
    MenuText {
        objectName: "quitEntry"
        width: parent.width
        text: qsTr("Quit")
        onClicked: {
            menu.done();
            tipReceiver.show(qsTr("Closing application..."));
            global.quit();
        }
    }
}
