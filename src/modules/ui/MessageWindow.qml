import QtQuick 2.15
import QtQuick.Window 2.15
import "../../components/ui"
import "../../ui/utility.js" as Utility

// The one question window. The asking view sets key, userData1/2, the texts
// and the buttons, shows it, and acts on okClicked() only when key is its own.
// Key -1 is a plain message with only OK, which nobody acts on.
Window {
    id: messageWindow

    property int key: 0
    property var userData1
    property var userData2
    property string header: ""
    property string content: ""
    property string okButtonText: qsTr("OK")
    property string cancelButtonText: qsTr("Cancel")
    property bool okButtonVisible: true
    property bool cancelButtonVisible: true
    property alias rootItem: background
    // The window the question belongs to, set by the asking view before
    // show(); the main window when none is given. Forgotten on hiding.
    property var parentWindow: null
    readonly property QtObject colours: window.currentStyle.messageBox
    readonly property int gap: Math.round(8 * window.appFontScale)

    signal okClicked()
    signal cancelClicked()

    objectName: "messageBoxWindow"
    title: header
    modality: Qt.ApplicationModal
    flags: Qt.Dialog | Qt.WindowTitleHint | Qt.WindowCloseButtonHint
    visible: false
    width: Math.round(328 * window.appScale)
    height: body.y + body.height
    minimumWidth: width
    maximumWidth: width
    minimumHeight: height
    maximumHeight: height
    color: colours.backgroundColor1

    // Centred on the asking window (the main window, else the screen that
    // holds the main window's stored position), kept on that screen.
    function placement() {
        var over = parentWindow && parentWindow.visible ? parentWindow : window.visible ? window : null;
        var area = over ? Qt.rect(over.x, over.y, over.width, over.height) : null;
        var screen = Utility.getStartupScreen(over ? area : global.mainWindowGeometry, Qt.application.screens);
        if (!area && screen)
            area = Qt.rect(screen.virtualX, screen.virtualY, screen.width, screen.height);
        if (!area)
            return Qt.point(0, 0);
        var px = Math.round(area.x + (area.width - width) / 2);
        var py = Math.round(area.y + (area.height - height) / 2);
        if (screen) {
            px = Math.max(screen.virtualX, Math.min(px, screen.virtualX + screen.width - width));
            py = Math.max(screen.virtualY, Math.min(py, screen.virtualY + screen.height - height));
        }
        return Qt.point(px, py);
    }

    x: placement().x
    y: placement().y
    onVisibleChanged: {
        // The declared value follows show() and hide(): it is what the window
        // takes again when the main window, its transient parent, first shows.
        visible = visible;
        if (!visible)
            parentWindow = null;
    }

    Rectangle {
        id: background
        anchors.fill: parent
        color: messageWindow.colours.backgroundColor1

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
            height: buttons.y + buttons.height + messageWindow.gap
            color: messageWindow.colours.backgroundColor2

            Rectangle {
                width: parent.width
                height: 1
                color: messageWindow.colours.borderColor
            }

            Column {
                id: texts
                x: messageWindow.gap
                y: messageWindow.gap
                width: parent.width - 2 * messageWindow.gap
                spacing: messageWindow.gap

                Text {
                    objectName: "header"
                    width: parent.width
                    text: messageWindow.header
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.family: fontBold.name
                    font.bold: true
                    font.pixelSize: Math.round(16 * window.appFontScale)
                    font.letterSpacing: -1
                    font.capitalization: Font.AllUppercase
                    color: messageWindow.colours.headerTextColor
                }
                Text {
                    objectName: "content"
                    width: parent.width
                    text: messageWindow.content
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.family: fontRegular.name
                    font.pixelSize: Math.round(14 * window.appFontScale)
                    color: messageWindow.colours.footerTextColor
                }
            }

            // Equal halves, refusing on the left and confirming on the right,
            // whether or not the other one is shown.
            Item {
                id: buttons
                x: messageWindow.gap
                y: texts.y + texts.height + Math.round(20 * window.appFontScale)
                width: parent.width - 2 * messageWindow.gap
                height: cancelButton.height

                StandardButton {
                    id: cancelButton
                    objectName: "cancelButton"
                    anchors.left: parent.left
                    width: (parent.width - messageWindow.gap) / 2
                    // key -1 is a plain message: OK alone
                    visible: messageWindow.cancelButtonVisible && messageWindow.key !== -1
                    text: messageWindow.cancelButtonText
                    icon: "removeIcon2"
                    onClicked: {
                        messageWindow.hide();
                        messageWindow.cancelClicked();
                    }
                }
                StandardButton {
                    id: okButton
                    objectName: "okButton"
                    anchors.right: parent.right
                    width: (parent.width - messageWindow.gap) / 2
                    visible: messageWindow.okButtonVisible
                    theme: window.currentStyle.buttonStyle3
                    text: messageWindow.okButtonText
                    icon: "okIcon3"
                    onClicked: {
                        messageWindow.hide();
                        messageWindow.okClicked();
                    }
                }
            }
        }
    }
}
