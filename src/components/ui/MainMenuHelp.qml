import QtQuick 2.15

// HELP: the brand's links, each only when the brand gives it, and About.
MainMenuPanel {
    id: menu
    objectName: "helpMenu"

    MenuText {
        objectName: "administrationEntry"
        width: parent.width
        visible: ADMINISTRATION_URL !== ""
        text: qsTr("Administration")
        onClicked: {
            menu.done();
            Qt.openUrlExternally(ADMINISTRATION_URL);
        }
    }
    MenuText {
        objectName: "manualsEntry"
        width: parent.width
        visible: MANUALS_URL !== ""
        text: qsTr("Manuals")
        onClicked: {
            menu.done();
            Qt.openUrlExternally(MANUALS_URL);
        }
    }
    MenuText {
        objectName: "supportEntry"
        width: parent.width
        visible: SUPPORT_URL !== ""
        text: qsTr("Support")
        onClicked: {
            menu.done();
            Qt.openUrlExternally(SUPPORT_URL);
        }
    }
    MenuText {
        objectName: "aboutEntry"
        width: parent.width
        text: qsTr("About")
        onClicked: {
            menu.done();
            aboutWindow.show();
            aboutWindow.raise();
        }
    }
}
