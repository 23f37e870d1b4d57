import QtQuick 2.15
import QtQuick.Window 2.15
import "../../components/ui"
import "../../ui/utility.js" as Utility

// The sign-in window: login and password, or the card of a known login; the
// proxy settings; the language. The sign-in controller reads and writes
// knownLogin, avatarLocation, authFailed, connectionFailed and visible, and connects
// loginClicked() and restartRequest().
Window {
    id: authWindow

    property bool connectionSettings: false
    property bool knownLogin: false
    property string avatarLocation: ""
    property bool authFailed: false
    // the last sign-in got no answer from the server
    property bool connectionFailed: false
    property alias rootItem: background
    property var preloaderWindow: null

    // the proxy test of this window
    property bool proxyTesting: false
    property bool proxyTestPassed: false
    property bool proxyTestFailed: false
    // the shared message window holds this window's language question
    property bool languageQuestionAsked: false

    readonly property bool credentialsShown: !knownLogin && !connectionSettings
    readonly property bool canLogIn: ((loginField.text !== "" && passwordField.text !== "") || knownLogin)
                                     && !network.authWaiting
    property var startupScreen: Utility.getStartupScreen(global.mainWindowGeometry, Qt.application.screens)
    readonly property QtObject colours: window.currentStyle.authWindow
    readonly property int margin: Math.round(6 * window.appScale)

    signal loginClicked()
    signal restartRequest()

    function logIn() {
        if (canLogIn)
            loginClicked();
    }

    function centredX(w) {
        return startupScreen ? startupScreen.virtualX + startupScreen.width / 2 - w / 2 : 0;
    }

    function centredY(h) {
        return startupScreen ? startupScreen.virtualY + startupScreen.height / 2 - h / 2 : 0;
    }

    function openConnectionSettings() {
        hostField.text = global.proxyHost;
        portField.text = global.proxyPort;
        proxyLoginField.text = global.proxyLogin;
        proxyPasswordField.text = global.proxyPassword;
        systemSettingsBox.checked = global.proxyDefaults;
        proxyTestPassed = false;
        proxyTestFailed = false;
        connectionSettings = true;
    }

    function saveConnectionSettings() {
        var host = hostField.text;
        var port = Math.round(Number(portField.text));
        var login = proxyLoginField.text;
        var password = proxyPasswordField.text;
        var defaults = systemSettingsBox.checked;
        global.proxyHost = host;
        global.proxyPort = port;
        global.proxyLogin = login;
        global.proxyPassword = password;
        global.proxyDefaults = defaults;
        connectionSettings = false;
        if (defaults)
            network.setDefaultNetworkProxy();
        else
            network.setNetworkProxy(host, port, login, password);
    }

    function testProxy() {
        proxyTesting = true;
        proxyTestPassed = false;
        network.testProxy(hostField.text, Math.round(Number(portField.text)));
    }

    function askLanguageChange(index) {
        global.currentLanguage = index;
        messageBox.header = qsTr("LANGUAGE CHANGE");
        messageBox.content = qsTr("This action will take effect after program restart. Would you like to do that now?");
        messageBox.key = 1;
        messageBox.okButtonVisible = true;
        messageBox.cancelButtonVisible = true;
        languageQuestionAsked = true;
        messageBox.show();
    }

    objectName: "authorisationWindow"
    title: extAppVersion
    flags: Qt.Window | Qt.WindowTitleHint | Qt.WindowSystemMenuHint | Qt.WindowMinimizeButtonHint
           | Qt.WindowCloseButtonHint
    width: Math.round(328 * window.appScale)
    height: body.y + body.height
    minimumWidth: width
    maximumWidth: width
    minimumHeight: height
    maximumHeight: height
    x: centredX(width)
    y: centredY(height)
    color: colours.backgroundColor1

    Component.onCompleted: {
        var component = Qt.createComponent("qrc:///modules/ui/PreloaderWindow.qml");
        if (component.status === Component.Ready) {
            preloaderWindow = component.createObject(null);
            preloaderWindow.x = Qt.binding(function () { return authWindow.centredX(preloaderWindow.width); });
            preloaderWindow.y = Qt.binding(function () { return authWindow.centredY(preloaderWindow.height); });
        } else {
            console.warn("preloader window:", component.errorString());
        }
        visible = !global.loginAutomaticallyChecked;
        // last: the sign-in controller takes the window up from here
        window.authorisationWindow = authWindow;
    }
    Component.onDestruction: {
        if (preloaderWindow)
            preloaderWindow.destroy();
    }

    onVisibleChanged: {
        if (!visible) {
            // closed before signing in: the program ends
            if (!global.authorised)
                global.quit();
            return;
        }
        visible = Qt.binding(function () { return !global.authorised; });
        window.hide();
        raise();
        if (credentialsShown)
            loginField.forceActiveFocus();
    }

    Connections {
        target: global
        function onAuthorisationError() {
            if (!authWindow.visible)
                authWindow.show();
            authWindow.knownLogin = false;
        }
    }

    Connections {
        target: network
        ignoreUnknownSignals: true
        function onProxySocketConnected() {
            if (!authWindow.proxyTesting)
                return;
            authWindow.proxyTesting = false;
            authWindow.proxyTestFailed = false;
            authWindow.proxyTestPassed = true;
        }
        function onProxySocketFailed() {
            if (!authWindow.proxyTesting)
                return;
            authWindow.proxyTesting = false;
            authWindow.proxyTestPassed = false;
            authWindow.proxyTestFailed = true;
            proxyErrorTimer.restart();
        }
    }

    Connections {
        target: messageBox
        function onOkClicked() {
            var mine = authWindow.languageQuestionAsked && messageBox.key === 1;
            authWindow.languageQuestionAsked = false;
            if (mine)
                authWindow.restartRequest();
        }
        function onCancelClicked() {
            authWindow.languageQuestionAsked = false;
        }
    }

    Timer {
        id: proxyErrorTimer
        objectName: "proxyErrorTimer"
        interval: 5000
        onTriggered: authWindow.proxyTestFailed = false
    }

    component FieldMark: FontImage {
        anchors.right: parent.right
        anchors.rightMargin: Math.round(8 * window.appScale)
        anchors.verticalCenter: parent.verticalCenter
        image: "okIcon2"
        size: Math.round(14 * window.appFontScale)
        color: authWindow.colours.iconColor1
    }

    component EyeButton: ToolButton {
        property var field

        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        icon: "eyeIcon"
        iconNormalColor: authWindow.colours.buttonIconReleasedColor
        iconHoveredColor: authWindow.colours.buttonIconHoveredColor
        iconPressedColor: authWindow.colours.buttonIconPressedColor
        onClicked: field.echoMode = field.echoMode === TextInput.Password ? TextInput.Normal : TextInput.Password
    }

    component ErrorHeader: HeaderText2 {
        width: parent.width
        Behavior on color {
            ColorAnimation { duration: 1000 }
        }
    }

    Rectangle {
        id: background
        anchors.fill: parent
        color: authWindow.colours.backgroundColor1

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
            objectName: "body"
            y: Math.round(74 * window.appScale)
            width: parent.width
            height: column.height + 2 * authWindow.margin
            color: authWindow.colours.backgroundColor2

            Rectangle {
                width: parent.width
                height: 1
                color: authWindow.colours.borderColor1
            }

            Column {
                id: column
                x: authWindow.margin
                y: authWindow.margin
                width: parent.width - 2 * authWindow.margin
                spacing: Math.round(10 * window.appScale)

                // The known login: the user signs in again with the saved token.
                Rectangle {
                    id: knownLoginCard
                    objectName: "knownLoginCard"
                    width: parent.width
                    height: Math.round(80 * window.appScale)
                    visible: authWindow.knownLogin && !authWindow.connectionSettings
                    color: authWindow.colours.backgroundColor3
                    border.width: 1
                    border.color: authWindow.colours.borderColor2

                    Avatar {
                        id: avatar
                        objectName: "avatar"
                        x: Math.round(8 * window.appScale)
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.round(64 * window.appScale)
                        height: width
                        source: authWindow.avatarLocation
                    }
                    Column {
                        anchors.left: avatar.right
                        anchors.leftMargin: Math.round(10 * window.appScale)
                        anchors.right: removeKnownLogin.left
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: Math.round(4 * window.appScale)

                        Text {
                            objectName: "knownName"
                            width: parent.width
                            text: global.ownProfileName + " " + global.ownProfileSurname
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font.family: fontBold.name
                            font.bold: true
                            font.capitalization: Font.AllUppercase
                            font.pixelSize: Math.round(14 * window.appFontScale)
                            color: window.currentStyle.general.textColor1
                        }
                        Text {
                            objectName: "knownNote"
                            width: parent.width
                            text: global.ownProfileTextNote
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font.family: fontRegular.name
                            font.pixelSize: Math.round(12 * window.appFontScale)
                            color: window.currentStyle.general.textColor2
                        }
                    }
                    ToolButton {
                        id: removeKnownLogin
                        objectName: "removeKnownLogin"
                        anchors.right: parent.right
                        anchors.top: parent.top
                        icon: "removeIcon2"
                        iconNormalColor: authWindow.colours.buttonIconReleasedColor
                        iconHoveredColor: authWindow.colours.buttonIconHoveredColor
                        iconPressedColor: authWindow.colours.buttonIconPressedColor
                        onClicked: authWindow.knownLogin = false
                    }
                }

                // Proxy settings.
                Column {
                    objectName: "proxySettings"
                    width: parent.width
                    visible: authWindow.connectionSettings
                    spacing: Math.round(4 * window.appScale)

                    ErrorHeader {
                        objectName: "hostHeader"
                        text: qsTr("HOST")
                        error: authWindow.proxyTestFailed
                    }
                    LineEdit {
                        id: hostField
                        objectName: "hostField"
                        width: parent.width
                        enabled: !systemSettingsBox.checked

                        FieldMark {
                            objectName: "hostMark"
                            visible: authWindow.proxyTestPassed
                        }
                    }
                    ErrorHeader {
                        objectName: "portHeader"
                        text: qsTr("PORT")
                        error: authWindow.proxyTestFailed
                    }
                    Item {
                        width: parent.width
                        height: portField.height

                        LineEdit {
                            id: portField
                            objectName: "portField"
                            anchors.left: parent.left
                            anchors.right: testButton.left
                            anchors.rightMargin: Math.round(6 * window.appScale)
                            enabled: !systemSettingsBox.checked
                            validator: IntValidator {
                                bottom: 0
                                top: 65535
                            }

                            FieldMark {
                                objectName: "portMark"
                                visible: authWindow.proxyTestPassed
                            }
                        }
                        AnimatedButton {
                            id: testButton
                            objectName: "testButton"
                            anchors.right: parent.right
                            width: Math.round(120 * window.appScale)
                            height: portField.height
                            enabled: !authWindow.proxyTesting
                            animationRunning: authWindow.proxyTesting
                            text: authWindow.proxyTesting ? qsTr("Testing...") : qsTr("Test")
                            icon: "refreshIcon"
                            onClicked: authWindow.testProxy()
                        }
                    }
                    HeaderText2 {
                        width: parent.width
                        text: qsTr("LOGIN")
                    }
                    LineEdit {
                        id: proxyLoginField
                        objectName: "proxyLoginField"
                        width: parent.width
                        enabled: !systemSettingsBox.checked
                        placeholderText: qsTr("Optional...")
                    }
                    HeaderText2 {
                        width: parent.width
                        text: qsTr("PASSWORD")
                    }
                    LineEdit {
                        id: proxyPasswordField
                        objectName: "proxyPasswordField"
                        width: parent.width
                        enabled: !systemSettingsBox.checked
                        echoMode: TextInput.Password
                        placeholderText: qsTr("Optional...")
                    }
                    Item {
                        width: parent.width
                        height: systemSettingsBox.height + Math.round(8 * window.appScale)

                        CheckBox {
                            id: systemSettingsBox
                            objectName: "systemSettingsBox"
                            anchors.bottom: parent.bottom
                            text: qsTr("System settings")
                        }
                    }
                }

                // Login and password.
                Column {
                    objectName: "credentials"
                    width: parent.width
                    visible: authWindow.credentialsShown
                    spacing: Math.round(4 * window.appScale)

                    HeaderText2 {
                        objectName: "loginHeader"
                        width: parent.width
                        text: authWindow.authFailed ? qsTr("WRONG USERNAME OR PASSWORD") : qsTr("LOGIN")
                        error: authWindow.authFailed
                    }
                    LineEdit {
                        id: loginField
                        objectName: "loginField"
                        width: parent.width
                        focus: true
                        Component.onCompleted: text = global.login
                        onTextChanged: {
                            if (text === global.login)
                                return;
                            authWindow.authFailed = false;
                            global.login = text;
                        }
                        onModified: authWindow.logIn()
                    }
                    HeaderText2 {
                        objectName: "passwordHeader"
                        width: parent.width
                        text: authWindow.authFailed ? qsTr("WRONG USERNAME OR PASSWORD") : qsTr("PASSWORD")
                        error: authWindow.authFailed
                    }
                    LineEdit {
                        id: passwordField
                        objectName: "passwordField"
                        width: parent.width
                        echoMode: TextInput.Password
                        Component.onCompleted: text = global.password
                        onTextChanged: {
                            if (text === global.password)
                                return;
                            authWindow.authFailed = false;
                            global.password = text;
                        }
                        onModified: authWindow.logIn()

                        EyeButton {
                            objectName: "passwordEye"
                            field: passwordField
                        }
                    }
                }

                // Shown with the known login card too.
                Text {
                    objectName: "connectionFailedText"
                    width: parent.width
                    visible: authWindow.connectionFailed
                    text: qsTr("Cannot reach the server")
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    font.family: fontRegular.name
                    font.pixelSize: Math.round(12 * window.appFontScale)
                    color: window.currentStyle.general.textColor2
                }

                Column {
                    width: parent.width
                    visible: authWindow.credentialsShown
                    spacing: Math.round(6 * window.appScale)

                    CheckBox {
                        id: savePasswordBox
                        objectName: "savePasswordBox"
                        text: qsTr("Save encrypted password")
                        checked: global.savePasswordChecked
                        onClicked: {
                            var value = checked;
                            global.savePasswordChecked = value;
                            if (!value)
                                global.loginAutomaticallyChecked = false;
                            checked = Qt.binding(function () { return global.savePasswordChecked; });
                        }
                    }
                    CheckBox {
                        id: loginAutomaticallyBox
                        objectName: "loginAutomaticallyBox"
                        text: qsTr("Login automatically")
                        checked: global.loginAutomaticallyChecked
                        onClicked: {
                            var value = checked;
                            global.loginAutomaticallyChecked = value;
                            if (value)
                                global.savePasswordChecked = true;
                            checked = Qt.binding(function () { return global.loginAutomaticallyChecked; });
                        }
                    }
                    // the link to the proxy settings
                    Item {
                        objectName: "proxySettingsLink"
                        width: linkRow.width
                        height: Math.round(24 * window.appScale)

                        Row {
                            id: linkRow
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: Math.round(6 * window.appScale)

                            FontImage {
                                anchors.verticalCenter: parent.verticalCenter
                                image: "connectionIcon"
                                size: Math.round(14 * window.appFontScale)
                                color: linkMouse.containsMouse ? window.currentStyle.general.linkColorHover
                                                               : window.currentStyle.general.linkColor
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: qsTr("Proxy settings")
                                textFormat: Text.PlainText
                                font.family: fontRegular.name
                                font.pixelSize: Math.round(12 * window.appFontScale)
                                color: linkMouse.containsMouse ? window.currentStyle.general.linkColorHover
                                                               : window.currentStyle.general.linkColor
                            }
                        }
                        MouseArea {
                            id: linkMouse
                            anchors.fill: parent
                            hoverEnabled: true
                            cursorShape: Qt.PointingHandCursor
                            onClicked: authWindow.openConnectionSettings()
                        }
                    }
                }

                // Buttons of the proxy settings.
                Item {
                    width: parent.width
                    height: proxyCancelButton.height
                    visible: authWindow.connectionSettings

                    StandardButton {
                        id: proxyCancelButton
                        objectName: "proxyCancelButton"
                        anchors.left: parent.left
                        width: (parent.width - authWindow.margin) / 2
                        text: qsTr("Cancel")
                        icon: "removeIcon3"
                        onClicked: authWindow.connectionSettings = false
                    }
                    StandardButton {
                        objectName: "proxySaveButton"
                        anchors.right: parent.right
                        width: (parent.width - authWindow.margin) / 2
                        theme: window.currentStyle.buttonStyle3
                        text: qsTr("Save")
                        icon: "okIcon3"
                        onClicked: authWindow.saveConnectionSettings()
                    }
                }

                // Signing in, and the language.
                Item {
                    width: parent.width
                    height: logInButton.height
                    visible: !authWindow.connectionSettings
                    z: 1

                    StandardButton {
                        id: logInButton
                        objectName: "logInButton"
                        anchors.left: parent.left
                        width: Math.round(115 * window.appScale)
                        theme: window.currentStyle.buttonStyle3
                        text: qsTr("Log in")
                        icon: "okIcon1"
                        enabled: authWindow.canLogIn
                        onClicked: authWindow.loginClicked()
                    }
                    StandardDropdown {
                        id: languageDropdown
                        objectName: "languageDropdown"
                        anchors.left: logInButton.right
                        anchors.leftMargin: authWindow.margin
                        anchors.right: parent.right
                        height: logInButton.height
                        dropup: true
                        visibleItems: 3
                        model: global.languages
                        currentIndex: global.currentLanguage
                        onClicked: function (index) {
                            authWindow.askLanguageChange(index);
                        }
                    }
                }
            }
        }
    }
}
