import QtQuick 2.15

// NUMBERS: the number the called party sees. Choosing the chosen one again
// clears the choice ("0").
MainMenuPanel {
    id: menu
    objectName: "numbersMenu"

    MenuHeader {
        width: parent.width
        text: qsTr("Outgoing number")
    }
    Repeater {
        model: global.cid

        delegate: RadioButton {
            objectName: "cid_" + model.identifier
            width: menu.width - 2
            padding: Math.round(10 * window.appScale)
            text: model.name
            checked: model.radioChecked
            onClicked: {
                network.setCidRequest(checked ? "0" : model.identifier);
                menu.done();
            }
        }
    }
}
