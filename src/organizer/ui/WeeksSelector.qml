import QtQuick 2.15
import QtQuick.Layouts 1.15
import "qrc:/components/ui"

// The navigation bar of a calendar view: previous, a title, next; anything
// placed inside goes between the previous button and the title.
Rectangle {
    id: bar

    property string title: ""
    default property alias extra: extraRow.data
    readonly property QtObject colours: window.currentStyle.organizer

    signal previous()
    signal next()

    height: Math.round(30 * window.appScale)
    color: window.currentStyle.moduleView.headerBackgroundColor

    RowLayout {
        anchors.fill: parent
        spacing: Math.round(6 * window.appScale)
        ToolButton {
            objectName: "previousButton"
            icon: "prevIcon"
            iconNormalColor: bar.colours.schedulerButtonReleasedColor
            iconHoveredColor: bar.colours.schedulerButtonHoveredColor
            iconPressedColor: bar.colours.schedulerButtonPressedColor
            onClicked: bar.previous()
        }
        Row {
            id: extraRow
            Layout.alignment: Qt.AlignVCenter
            spacing: Math.round(6 * window.appScale)
        }
        Text {
            objectName: "title"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            textFormat: Text.PlainText
            text: bar.title
            font.family: fontSemibold.name
            font.pixelSize: Math.round(13 * window.appFontScale)
            color: bar.colours.schedulerTextColor
        }
        ToolButton {
            objectName: "nextButton"
            icon: "nextIcon"
            iconNormalColor: bar.colours.schedulerButtonReleasedColor
            iconHoveredColor: bar.colours.schedulerButtonHoveredColor
            iconPressedColor: bar.colours.schedulerButtonPressedColor
            onClicked: bar.next()
        }
    }
}
