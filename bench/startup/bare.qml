import QtQuick 2.15
import QtQuick.Controls 1.4
import QtQuick.Window 2.15

ApplicationWindow {
    width: 320
    height: 480
    visible: true
    title: "Bare window"

    Column {
        anchors.centerIn: parent
        spacing: 8
        Label { text: "A bare Qt Quick Controls 1 window" }
        TextField { width: 200; placeholderText: "login" }
        TextField { width: 200; echoMode: TextInput.Password }
        Button { text: "Log in" }
    }
}
