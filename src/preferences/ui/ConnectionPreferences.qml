import QtQuick 2.15
import "../../components/ui"

// The network proxy: every edit is stored and applied at once; "Test" tries a
// connection through the proxy in the fields.
Item {
    id: page
    objectName: "connectionPreferences"

    readonly property int gap: Math.round(8 * window.appScale)
    property bool loaded: false
    property bool testing: false
    property bool testPassed: false
    property bool testFailed: false

    function applyProxy() {
        if (global.proxyDefaults)
            network.setDefaultNetworkProxy();
        else
            network.setNetworkProxy(global.proxyHost, global.proxyPort, global.proxyLogin, global.proxyPassword);
    }

    function testProxy() {
        testing = true;
        testPassed = false;
        network.testProxy(hostField.text, Math.round(Number(portField.text)));
    }

    component ErrorHeader: HeaderText2 {
        Behavior on color {
            ColorAnimation { duration: 1000 }
        }
    }
    component FieldMark: FontImage {
        anchors.right: parent.right
        anchors.rightMargin: Math.round(8 * window.appScale)
        anchors.verticalCenter: parent.verticalCenter
        image: "okIcon2"
        size: Math.round(12 * window.appScale)
        color: window.currentStyle.general.iconColor
    }

    Component.onCompleted: {
        hostField.text = global.proxyHost;
        portField.text = global.proxyPort;
        loginField.text = global.proxyLogin;
        passwordField.text = global.proxyPassword;
        loaded = true;
    }

    Connections {
        target: network
        function onProxySocketConnected() {
            if (!page.testing)
                return;
            page.testing = false;
            page.testFailed = false;
            page.testPassed = true;
        }
        function onProxySocketFailed() {
            if (!page.testing)
                return;
            page.testing = false;
            page.testPassed = false;
            page.testFailed = true;
            errorTimer.restart();
        }
    }

    Timer {
        id: errorTimer
        objectName: "proxyErrorTimer"
        interval: 5000
        onTriggered: page.testFailed = false
    }

    HeaderText1 {
        id: heading
        text: qsTr("Proxy settings")
    }

    Column {
        anchors.top: heading.bottom
        anchors.topMargin: page.gap
        width: Math.min(parent.width, Math.round(400 * window.appScale))
        spacing: Math.round(4 * window.appScale)

        ErrorHeader {
            objectName: "hostHeader"
            text: qsTr("HOST")
            error: page.testFailed
        }
        LineEdit {
            id: hostField
            objectName: "hostField"
            width: parent.width
            enabled: !systemSettingsBox.checked
            onTextChanged: {
                if (!page.loaded)
                    return;
                global.proxyHost = text;
                page.applyProxy();
            }
            FieldMark {
                objectName: "hostMark"
                visible: page.testPassed
            }
        }
        ErrorHeader {
            objectName: "portHeader"
            text: qsTr("PORT")
            error: page.testFailed
        }
        Row {
            spacing: page.gap
            LineEdit {
                id: portField
                objectName: "portField"
                width: Math.round(60 * window.appScale)
                enabled: !systemSettingsBox.checked
                validator: IntValidator {
                    bottom: 0
                    top: 65535
                }
                onTextChanged: {
                    if (!page.loaded)
                        return;
                    global.proxyPort = text === "" ? 0 : Math.round(Number(text));
                    page.applyProxy();
                }
                FieldMark {
                    objectName: "portMark"
                    visible: page.testPassed
                }
            }
            AnimatedButton {
                objectName: "testButton"
                width: Math.round(120 * window.appScale)
                height: portField.height
                enabled: !page.testing
                animationRunning: page.testing
                text: page.testing ? qsTr("Testing...") : qsTr("Test")
                icon: "refreshIcon"
                onClicked: page.testProxy()
            }
        }
        HeaderText2 {
            text: qsTr("LOGIN")
        }
        LineEdit {
            id: loginField
            objectName: "loginField"
            width: parent.width
            enabled: !systemSettingsBox.checked
            placeholderText: qsTr("Optional")
            onTextChanged: {
                if (!page.loaded)
                    return;
                global.proxyLogin = text;
                page.applyProxy();
            }
        }
        HeaderText2 {
            text: qsTr("PASSWORD")
        }
        LineEdit {
            id: passwordField
            objectName: "passwordField"
            width: parent.width
            enabled: !systemSettingsBox.checked
            echoMode: TextInput.Password
            placeholderText: qsTr("Optional")
            onTextChanged: {
                if (!page.loaded)
                    return;
                global.proxyPassword = text;
                page.applyProxy();
            }
        }
        Item {
            width: parent.width
            height: systemSettingsBox.height + page.gap

            CheckBox {
                id: systemSettingsBox
                objectName: "systemSettingsBox"
                anchors.bottom: parent.bottom
                text: qsTr("System settings")
                checked: global.proxyDefaults
                onClicked: {
                    global.proxyDefaults = checked;
                    page.applyProxy();
                }
            }
        }
    }
}
