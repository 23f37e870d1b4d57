import QtQuick 2.15

// The footer of the paged record lists: whether more rows are on their way.
Item {
    id: footer

    property bool end: false
    property bool blocked: false
    property color textColor: window.currentStyle.history.loadingTextColor
    property color iconColor: window.currentStyle.history.loadingIconColor

    height: Math.round(30 * window.appScale)

    Row {
        anchors.centerIn: parent
        spacing: Math.round(6 * window.appScale)

        FontImage {
            objectName: "loadingIcon"
            anchors.verticalCenter: parent.verticalCenter
            visible: !footer.end
            image: "loadingIcon"
            size: Math.round(9 * window.appScale)
            color: footer.iconColor
        }

        Text {
            objectName: "footerText"
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: footer.blocked ? qsTr("Search mode") : footer.end ? qsTr("No more data") : qsTr("Loading data...")
            font.family: fontRegular.name
            font.pixelSize: Math.round(12 * window.appFontScale)
            color: footer.textColor
        }
    }
}
