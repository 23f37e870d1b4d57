import QtQuick 2.15
import QtQuick.Window 2.15
import "../../components/ui"

// Asks for a new password when the user's one has expired. The password is
// tested first; the window closes only once the service has taken the new
// one, and shows why when it did not.
Window {
    id: passwordWindow

    property alias root: background
    // test or change sent, answer pending
    property bool busy: false
    property string pendingPassword: ""
    property string errorText: ""
    readonly property bool canSave: !busy && passwordField.text !== "" && passwordField.text === retypeField.text
    readonly property QtObject colours: window.currentStyle.authWindow
    readonly property int margin: Math.round(6 * window.appScale)

    // The body of a password-test reply as UTF-8 text.
    function replyText(reply) {
        if (typeof reply === "string")
            return reply;
        var bytes = new Uint8Array(reply);
        var text = "";
        for (var i = 0; i < bytes.length; ++i)
            text += "%" + (bytes[i] < 16 ? "0" : "") + bytes[i].toString(16);
        try {
            return decodeURIComponent(text);
        } catch (e) {
            return "";
        }
    }

    function save() {
        if (!canSave)
            return;
        errorText = "";
        busy = true;
        pendingPassword = passwordField.text;
        network.testPassword(pendingPassword);
    }

    function reset() {
        busy = false;
        pendingPassword = "";
        errorText = "";
        passwordField.text = "";
        retypeField.text = "";
    }

    objectName: "changePasswordWindow"
    title: qsTr("Change password")
    flags: Qt.Window | Qt.WindowTitleHint | Qt.WindowSystemMenuHint | Qt.WindowCloseButtonHint
    visible: false
    width: Math.round(328 * window.appScale)
    height: body.y + body.height
    minimumWidth: width
    maximumWidth: width
    minimumHeight: height
    maximumHeight: height
    color: colours.backgroundColor1

    onVisibleChanged: {
        if (visible) {
            reset();
            passwordField.forceActiveFocus();
        }
    }

    Connections {
        target: network
        ignoreUnknownSignals: true
        function onTestPasswordFinished(reply) {
            if (!passwordWindow.busy || passwordWindow.pendingPassword === "")
                return;
            var answer;
            try {
                answer = JSON.parse(passwordWindow.replyText(reply));
            } catch (e) {
                // not an answer: nothing changes, the user may try again
                passwordWindow.busy = false;
                return;
            }
            if (answer !== null && typeof answer === "object" && answer.result === true) {
                passwordWindow.busy = false;
                passwordWindow.errorText = qsTr("Password is to simple. Don't use only digits, minium 6 characters");
                return;
            }
            passwordWindow.errorText = "";
            network.changePasswordRequest(passwordWindow.pendingPassword);
        }
        function onChangePasswordFinished() {
            if (!passwordWindow.busy)
                return;
            passwordWindow.reset();
            passwordWindow.hide();
        }
        function onPasswordRequestFailed(message) {
            if (!passwordWindow.busy)
                return;
            passwordWindow.busy = false;
            passwordWindow.errorText = message;
        }
    }

    component EyeButton: ToolButton {
        property var field

        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        icon: "eyeIcon"
        iconNormalColor: passwordWindow.colours.buttonIconReleasedColor
        iconHoveredColor: passwordWindow.colours.buttonIconHoveredColor
        iconPressedColor: passwordWindow.colours.buttonIconPressedColor
        onClicked: field.echoMode = field.echoMode === TextInput.Password ? TextInput.Normal : TextInput.Password
    }

    Rectangle {
        id: background
        anchors.fill: parent
        color: passwordWindow.colours.backgroundColor1

        Image {
            objectName: "logo"
            anchors.left: parent.left
            anchors.leftMargin: Math.round(8 * window.appScale)
            anchors.bottom: body.top
            anchors.bottomMargin: Math.round(8 * window.appScale)
            width: Math.round(window.currentStyle.general.logoWidth * window.appScale)
            height: Math.round(window.currentStyle.general.logoHeight * window.appScale)
            source: "qrc:///ui/" + BRANDING + "/logo.png"
            fillMode: Image.PreserveAspectFit
            smooth: true
            mipmap: true
        }

        Rectangle {
            id: body
            y: Math.round(74 * window.appScale)
            width: parent.width
            height: column.height + 2 * passwordWindow.margin
            color: passwordWindow.colours.backgroundColor2

            Rectangle {
                width: parent.width
                height: 1
                color: passwordWindow.colours.borderColor1
            }

            Column {
                id: column
                x: passwordWindow.margin
                y: passwordWindow.margin
                width: parent.width - 2 * passwordWindow.margin
                spacing: Math.round(4 * window.appScale)

                Text {
                    objectName: "errorLine"
                    width: parent.width
                    visible: passwordWindow.errorText !== ""
                    text: passwordWindow.errorText
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.family: fontRegular.name
                    font.pixelSize: Math.round(13 * window.appFontScale)
                    color: window.currentStyle.general.errorTextColor
                }
                HeaderText2 {
                    width: parent.width
                    text: qsTr("PASSWORD")
                }
                LineEdit {
                    id: passwordField
                    objectName: "passwordField"
                    width: parent.width
                    echoMode: TextInput.Password
                    enabled: !passwordWindow.busy
                    onModified: passwordWindow.save()

                    EyeButton {
                        objectName: "passwordEye"
                        field: passwordField
                    }
                }
                HeaderText2 {
                    width: parent.width
                    text: qsTr("RETYPE PASSWORD")
                }
                LineEdit {
                    id: retypeField
                    objectName: "retypeField"
                    width: parent.width
                    echoMode: TextInput.Password
                    enabled: !passwordWindow.busy
                    onModified: passwordWindow.save()

                    EyeButton {
                        objectName: "retypeEye"
                        field: retypeField
                    }
                }
                Item {
                    width: parent.width
                    height: saveButton.height + Math.round(10 * window.appScale)

                    StandardButton {
                        id: saveButton
                        objectName: "saveButton"
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        width: (parent.width - passwordWindow.margin) / 2
                        theme: window.currentStyle.buttonStyle3
                        text: qsTr("Save")
                        icon: "okIcon3"
                        enabled: passwordWindow.canSave
                        onClicked: passwordWindow.save()
                    }
                }
            }
        }
    }
}
