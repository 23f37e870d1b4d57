import QtQuick 2.15
import QtQuick.Layouts 1.15

// The brand logo and the buttons that open and close the record, chat,
// scheduler and contact-grid pages, with badges for new entries.
RowLayout {
    id: topBar

    readonly property QtObject colours: window.currentStyle.menuBar

    component PageButton: ToolButton {
        id: button

        property var page
        property int badge: 0
        readonly property bool open: rootItem.isModuleExpanded(page)

        Layout.alignment: Qt.AlignBottom
        iconNormalColor: open ? topBar.colours.menuPressedTextColor : topBar.colours.menuReleasedTextColor
        iconHoveredColor: open ? topBar.colours.menuPressedTextColor : topBar.colours.menuHoveredTextColor
        iconPressedColor: topBar.colours.menuPressedTextColor
        iconDisabledColor: topBar.colours.menuDisabledTextColor
        onClicked: rootItem.toggleModule(page)

        Counter {
            objectName: "badge"
            anchors.right: parent.right
            y: -6
            count: button.badge
            visible: button.badge > 0
        }
    }

    objectName: "topMenuBar"
    spacing: 0
    implicitHeight: Math.round(42 * window.appScale)

    Image {
        objectName: "logo"
        Layout.leftMargin: Math.round(8 * window.appScale)
        Layout.bottomMargin: Math.round(8 * window.appScale)
        Layout.alignment: Qt.AlignBottom | Qt.AlignLeft
        Layout.preferredWidth: Math.round(window.currentStyle.general.logoWidth * window.appScale)
        Layout.preferredHeight: Math.round(window.currentStyle.general.logoHeight * window.appScale)
        source: "qrc:///ui/" + BRANDING + "/logo.png"
        fillMode: Image.PreserveAspectFit
        smooth: true
        mipmap: true
    }

    Spacer {}

    PageButton {
        objectName: "chatButton"
        tip: qsTr("Toggle chat")
        icon: "chatIcon"
        page: chat
        // ToolButton is enabled while visible; the chat button also needs a room
        enabled: visible && chat.tabsCount > 0
    }
    PageButton {
        objectName: "recordingsButton"
        tip: qsTr("Toggle recordings")
        icon: "voiceMailIcon"
        page: recordings
        badge: global.recordingNewEntries
    }
    PageButton {
        objectName: "voicemailsButton"
        tip: qsTr("Toggle voicemails")
        icon: "recordingsIcon"
        page: voicemails
        badge: global.voicemailNewEntries
    }
    PageButton {
        objectName: "historyButton"
        tip: qsTr("Toggle call history")
        icon: "clockIcon"
        page: history
        badge: global.historyNewEntries
    }
    PageButton {
        objectName: "schedulerButton"
        tip: qsTr("Toggle scheduler")
        icon: "schedulerIcon"
        page: scheduler
    }
    PageButton {
        objectName: "contactsGridButton"
        tip: qsTr("Toggle contact grid")
        icon: "usersIcon"
        page: contactsGrid
        Layout.rightMargin: Math.round(4 * window.appScale)
    }
}
