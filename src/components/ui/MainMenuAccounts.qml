import QtQuick 2.15

// ACCOUNTS: the phone account that calls are placed with.
MainMenuPanel {
    id: menu
    objectName: "accountsMenu"

    MenuHeader {
        width: parent.width
        text: qsTr("Call with")
    }
    Repeater {
        model: global.callModes

        delegate: Item {
            objectName: "account_" + model.identifier
            width: menu.width - 2
            height: radio.height

            RadioButton {
                id: radio
                objectName: "radio"
                width: parent.width - statusIcon.width
                padding: Math.round(10 * window.appScale)
                text: model.label
                checked: global.defaultAccountId === model.identifier
                onClicked: {
                    global.defaultAccountId = model.identifier;
                    menu.done();
                }
            }
            Item {
                id: statusIcon
                anchors.right: parent.right
                anchors.rightMargin: Math.round(4 * window.appScale)
                anchors.verticalCenter: parent.verticalCenter
                width: Math.round(18 * window.appScale)
                height: width

                FontImage {
                    objectName: "status"
                    anchors.centerIn: parent
                    size: Math.round(13 * window.appFontScale)
                    color: window.currentStyle.menuBar.iconColor
                    visible: image !== ""
                    image: model.status < 0 || model.status === 100 ? "exclamationMarkIcon"
                                                                    : model.status === 4 ? "lightningIcon" : ""
                }
            }
        }
    }
}
