import QtQuick 2.15
import QtQuick.Controls 2.15 as C2
import "../../components/ui"

// The callers waiting in all queues.
Rectangle {
    id: overviewPage
    objectName: "queuesCallersOverview"

    color: window.currentStyle.moduleView.contentBackgroundColor
    border.width: 1
    border.color: window.currentStyle.moduleView.borderColor

    Rectangle {
        id: header
        x: 1
        y: 1
        width: parent.width - 2
        height: Math.round(26 * window.appScale)
        color: window.currentStyle.moduleView.headerBackgroundColor

        Text {
            anchors.left: parent.left
            anchors.leftMargin: Math.round(8 * window.appScale)
            anchors.right: closeButton.left
            anchors.verticalCenter: parent.verticalCenter
            elide: Text.ElideRight
            textFormat: Text.PlainText
            text: qsTr("Incoming queue calls")
            font.family: fontRegular.name
            font.pixelSize: Math.round(12 * window.appFontScale)
            color: window.currentStyle.moduleView.headerTextColor
        }
        ToolButton {
            id: closeButton
            objectName: "closeButton"
            anchors.right: parent.right
            height: parent.height
            icon: "removeIcon2"
            tip: qsTr("Close preferences")
            iconNormalColor: window.currentStyle.moduleView.iconReleasedColor
            iconPressedColor: window.currentStyle.moduleView.iconPressedColor
            iconHoveredColor: window.currentStyle.moduleView.iconHoveredColor
            onClicked: rootItem.collapseModule()
        }
    }

    Flickable {
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: Math.round(8 * window.appScale)
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        contentHeight: allCallers.height
        C2.ScrollBar.vertical: StandardScrollBar {}

        AllCallersList {
            id: allCallers
            width: parent.width
        }
    }
}
