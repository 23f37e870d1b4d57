import QtQuick 2.15
import QtQuick.Controls 1.4 as C1
import QtQuick.Window 2.15
import yod.components 1.0
import "../../components/ui"
import "../../ui/utility.js" as Utility

// The product text and the attribution document, centred on the screen that
// holds the main window's stored position.
YODWindow {
    id: aboutWindow

    property alias root: content
    property var startupScreen: Utility.getStartupScreen(global.mainWindowGeometry, Qt.application.screens)
    readonly property QtObject colours: window.currentStyle.about

    objectName: "aboutWindow"
    title: qsTr("About")
    visible: false
    width: Math.round(700 * window.appScale)
    height: Math.round(400 * window.appScale)
    minimumWidth: Math.round(340 * window.appScale)
    minimumHeight: Math.round(300 * window.appScale)
    x: startupScreen ? startupScreen.virtualX + startupScreen.width / 2 - width / 2 : 0
    y: startupScreen ? startupScreen.virtualY + startupScreen.height / 2 - height / 2 : 0
    color: colours.backgroundColor1

    FileIO {
        id: licenseFile
        source: ":/other/ui/license.txt"
        onError: function (msg) {
            console.log("file error: " + msg);
        }
    }

    Rectangle {
        id: content
        anchors.fill: parent
        color: aboutWindow.colours.backgroundColor1

        Text {
            id: header
            objectName: "header"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: Math.round(10 * window.appScale)
            text: qsTr("ABOUT")
            textFormat: Text.PlainText
            font.family: fontBold.name
            font.bold: true
            font.pixelSize: Math.round(16 * window.appFontScale)
            color: aboutWindow.colours.textColor
        }

        Text {
            id: productText
            objectName: "productText"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: header.bottom
            anchors.margins: Math.round(10 * window.appScale)
            textFormat: Text.RichText
            wrapMode: Text.Wrap
            text: Utility.linkStyle(window.currentStyle.general.linkColor, window.currentStyle.general.linkColorHover)
                  + qsTr("Welcome to Talvora. To find out more visit our <a href='#'>website</a>.")
            font.family: fontSemilight.name
            font.weight: Font.Light
            font.pixelSize: Math.round(16 * window.appFontScale)
            color: aboutWindow.colours.textColor
            onLinkActivated: {
                if (ADMINISTRATION_URL !== "")
                    Qt.openUrlExternally(ADMINISTRATION_URL);
            }

            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.NoButton
                cursorShape: parent.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.ArrowCursor
            }
        }

        Text {
            id: licenceLabel
            anchors.left: parent.left
            anchors.leftMargin: Math.round(13 * window.appScale)
            anchors.top: productText.bottom
            anchors.topMargin: Math.round(20 * window.appScale)
            text: qsTr("Licence details")
            textFormat: Text.PlainText
            font.family: fontRegular.name
            font.pixelSize: Math.round(13 * window.appFontScale)
            color: aboutWindow.colours.textColor
        }

        Rectangle {
            objectName: "licencePanel"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: licenceLabel.bottom
            anchors.bottom: closeButton.top
            anchors.margins: Math.round(8 * window.appScale)
            color: aboutWindow.colours.backgroundColor2
            border.width: 1
            border.color: aboutWindow.colours.borderColor

            C1.ScrollView {
                id: scroll
                anchors.fill: parent
                anchors.margins: 1
                horizontalScrollBarPolicy: Qt.ScrollBarAlwaysOff
                style: ScrollViewStyle {}

                Text {
                    id: licenceText
                    objectName: "licenceText"
                    x: Math.round(10 * window.appScale)
                    width: scroll.viewport.width - 2 * Math.round(10 * window.appScale)
                    topPadding: Math.round(10 * window.appScale)
                    bottomPadding: Math.round(10 * window.appScale)
                    wrapMode: Text.Wrap
                    textFormat: Text.RichText
                    font.family: fontRegular.name
                    font.pixelSize: Math.round(14 * window.appFontScale)
                    color: aboutWindow.colours.textColor
                    // filled once
                    Component.onCompleted: text = licenseFile.read()
                }
            }
        }

        StandardButton {
            id: closeButton
            objectName: "closeButton"
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: Math.round(8 * window.appScale)
            width: Math.round(154 * window.appScale)
            text: qsTr("Close")
            icon: "removeIcon2"
            onClicked: aboutWindow.hide()
        }
    }
}
